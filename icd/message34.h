#pragma once

#include "icd_base.h"
#include "item_arrayS.h"
#include "message_records.h"

// COM port set-up: up to 10 ports, governed by "Number of Ports". A new
// message has no ports.
class CMessage34 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 34;
    static constexpr unsigned MAX_PORTS = 10;

    explicit CMessage34(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Writes the count; when the layout changes, also the ports' and the
    // mask's defaults, the byte count and the footer.
    void Set_counts(unsigned numPorts);
    // Lays the message out by its received count (clamped to the capacity)
    // and returns the count used.
    int Apply_counts() override;

    TScalar<unsigned short> Number_of_ports{&Message_data, "Number of Ports"};
    TItem_array<CCom_port_data> Port_parameters{&Message_data, "Port Parameters", MAX_PORTS};
    TBit_field<unsigned short> Port_mask{&Message_data, "Port Mask", 0};
};
