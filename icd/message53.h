#pragma once

#include "icd_base.h"
#include "item_arrayS.h"

// Logging on ZEL's removable media: up to 120 group numbers, governed by
// "Number of Logging Groups", then the rate, logging switches and file name.
// A new message has no groups.
class CMessage53 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 53;
    static constexpr unsigned MAXIMUM_GROUPS = 120;

    explicit CMessage53(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Writes the count and lays the message out, keeping every field behind
    // the array (rate, switches, file name, reserved bytes); writes the byte
    // count, the footer and a valid checksum.
    void Set_counts(unsigned numGroups);
    // Lays the message out by its received count (clamped to the capacity)
    // and returns the count used.
    int Apply_counts() override;

    TScalar<unsigned short> Number_of_logging_groups{&Message_data, "Number of Logging Groups"};
    TItem_array<TScalar<unsigned short>> Logging_port_groups{&Message_data, "Logging Port Groups",
                                                             MAXIMUM_GROUPS};
    TScalar<unsigned short> Logging_port_output_rate{&Message_data, "Logging Port Output Rate", 1};
    TScalar<unsigned char> AutoLog_select{&Message_data, "AutoLog Select", 0};
    TScalar<unsigned char> Disk_logging_control{&Message_data, "Disk Logging Control", 0};
    TScalar<char*> File_name_base{&Message_data, "File Name Base", 32, "default"};
    TScalar<char*> Reserved_field{&Message_data, "Reserved Field", 32};
};
