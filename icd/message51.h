#pragma once

#include "icd_base.h"
#include "item_arrayS.h"

// Groups on the display port: up to 120 group numbers, governed by "Number of
// Groups for Display". A new message selects groups 1, 2, 3 and 10.
class CMessage51 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 51;
    static constexpr unsigned MAXIMUM_GROUPS = 120;

    explicit CMessage51(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Writes the count, lays the message out, writes the byte count, the
    // footer and a zero "Reserved Field". The caller then fills the numbers.
    void Set_counts(unsigned numGroups);
    // Lays the message out by its received count (clamped to the capacity),
    // zeroes "Reserved Field" and returns the count used.
    int Apply_counts() override;

    TScalar<unsigned short> Number_of_groups_for_display{&Message_data,
                                                         "Number of Groups for Display"};
    TItem_array<TScalar<unsigned short>> Display_port_groups{&Message_data, "Display Port Groups",
                                                             MAXIMUM_GROUPS};
    TScalar<unsigned short> Reserved_field{&Message_data, "Reserved Field", 0};
};
