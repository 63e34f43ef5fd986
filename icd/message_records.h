#pragma once

// Records shared by several command messages.

#include "scalarS.h"

// One serial port's line settings, 4 bytes. The constructor takes the defaults
// as (baud rate, data/stop bits, parity, flow control); the wire order differs.
class CCom_port : public CComposite_item
{
public:
    CCom_port(CComposite_item* parent, const char* name, unsigned char a = 0xFF,
              unsigned char b = 0xFF, unsigned char c = 0xFF, unsigned char d = 0xFF)
        : CComposite_item(parent, name), Baud_rate(this, "Baud Rate", a), Parity(this, "Parity", c),
          Data_stop_bits(this, "Data/Stop Bits", b), Flow_control(this, "Flow Control", d)
    {
    }

    TScalar<unsigned char> Baud_rate;
    TScalar<unsigned char> Parity;
    TScalar<unsigned char> Data_stop_bits;
    TScalar<unsigned char> Flow_control;
};

// One port of message 34, 8 bytes.
class CCom_port_data : public CComposite_item
{
public:
    CCom_port_data(CComposite_item* parent = nullptr, const char* name = "")
        : CComposite_item(parent, name)
    {
    }

    CCom_port Protocol{this, "Protocol", 2, 2, 0, 0};
    TScalar<unsigned short> Input_selection{this, "Input Selection", 0};
    TScalar<unsigned short> Output_selection{this, "Output Selection", 0};
};

// One output port assignment of messages 35 and 36, 6 bytes.
class COutputPort : public CComposite_item
{
public:
    COutputPort(CComposite_item* parent = nullptr, const char* name = "")
        : CComposite_item(parent, name)
    {
    }

    TScalar<unsigned char> Assigned_port_number{this, "Assigned port number", 0};
    TScalar<unsigned long> Output_selection{this, "Output Selection", 0};
    TScalar<unsigned char> Update_rate_selection{this, "Update Rate Selection", 0};
};
