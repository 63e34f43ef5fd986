#pragma once

#include "icd_base.h"
#include "item_arrayS.h"

// Group selection and rate of a data port (messages 52, 61 and 62): up to 120
// group numbers, governed by "Number of Groups for Data". A new message has no
// groups and its declared output rate.
class CData_port_groups : public CMessage_base
{
public:
    static constexpr unsigned MAXIMUM_GROUPS = 120;

    CData_port_groups(const char* name, unsigned short number, unsigned char* buffer,
                      unsigned short allocatedSize);

    // Writes the count, lays the message out, writes the byte count and the
    // footer. "Data Port Output Rate" then reads whatever lies at its new
    // place: the caller sets it, and the group numbers, afterwards.
    void Set_counts(unsigned numGroups);
    // Lays the message out by its received count (clamped to the capacity)
    // and returns the count used.
    int Apply_counts() override;

    TScalar<unsigned short> Number_of_groups_for_data{&Message_data, "Number of Groups for Data"};
    TItem_array<TScalar<unsigned short>> Data_port_groups{&Message_data, "Data Port Groups",
                                                          MAXIMUM_GROUPS};
    TScalar<unsigned short> Data_port_output_rate{&Message_data, "Data Port Output Rate", 1};
};

// Real-time output port 1.
class CMessage52 : public CData_port_groups
{
public:
    static constexpr unsigned short kNumber = 52;
    explicit CMessage52(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CData_port_groups("Message 52", kNumber, buffer, size)
    {
    }
};

// Logging data port.
class CMessage61 : public CData_port_groups
{
public:
    static constexpr unsigned short kNumber = 61;
    explicit CMessage61(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CData_port_groups("Message 61", kNumber, buffer, size)
    {
    }
};

// Real-time output port 2.
class CMessage62 : public CData_port_groups
{
public:
    static constexpr unsigned short kNumber = 62;
    explicit CMessage62(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CData_port_groups("Message 62", kNumber, buffer, size)
    {
    }
};
