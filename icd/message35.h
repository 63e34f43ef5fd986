#pragma once

#include "icd_base.h"
#include "item_arrayS.h"
#include "message_records.h"

// NMEA output set-up: up to 10 assigned ports, governed by "Number of NMEA
// ports". A new message holds all 10 elements while its count is 0.
class CMessage35 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 35;
    static constexpr unsigned MAX_PORTS = 10;

    explicit CMessage35(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Writes the count; when the layout changes, also the ports' defaults,
    // the byte count and the footer.
    void Set_counts(unsigned numPorts);
    // Lays the message out by its received count (clamped to the capacity)
    // and returns the count used.
    int Apply_counts() override;

    TScalar<char*> Reserved_field{&Message_data, "Reserved Field", 3};
    TScalar<unsigned short> Update_rate{&Message_data, "Update Rate", 1};
    TBit_field<unsigned long> Message_select{&Message_data, "Message Select", 0};
    TScalar<unsigned char> Talker_ID_select{&Message_data, "talker ID Select", 0};
    TScalar<unsigned char> Number_of_NMEA_ports{&Message_data, "Number of NMEA ports", 0};
    TItem_array<COutputPort> Assigned_NMEA_ports{&Message_data, "Assigned NMEA ports", MAX_PORTS};
};
