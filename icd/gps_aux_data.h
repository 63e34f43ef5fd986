#pragma once

#include "icd_base.h"
#include "item_arrayS.h"
#include "sv_record.h"

// Auxiliary GNSS data (groups 12 and 13): the satellite array governed by
// "Number of SV Visible", then the solution figures and the NMEA status. A new
// object holds the full 60 records; a received group is laid out by
// Apply_counts().
class CGps_aux_data : public CGroup_base
{
public:
    static constexpr unsigned MAX_SV = 60;

    CGps_aux_data(const char* name, unsigned short number, unsigned char* buffer,
                  unsigned short allocatedSize);

    // Lays the group out by its received satellite count (clamped to the
    // capacity) and returns the count used.
    int Apply_counts() override;
    // Builds a group with numSv satellite records: count, layout, byte count
    // and footer.
    void Set_counts(unsigned numSv);

    TScalar<unsigned char> GPS_mode{&Group_data, "GPS Mode"};
    TScalar<unsigned char> Number_of_SV_visible{&Group_data, "Number of SV Visible", 0};
    TScalar<unsigned short> Variable_section_byte_count{&Group_data, "Variable Section Byte Count",
                                                        20};
    TItem_array<CSv_record> SV_record{&Group_data, "SV Record", MAX_SV};
    TScalar<float> HDOP{&Group_data, "HDOP"};
    TScalar<float> VDOP{&Group_data, "VDOP"};
    TScalar<float> DGPS_correction_latency{&Group_data, "DGPS Correction Latency"};
    TScalar<unsigned short> DGPS_reference_station_ID{&Group_data, "DGPS Reference Station ID"};
    TScalar<unsigned long> GPS_week_number{&Group_data, "GPS Week Number"};
    TScalar<double> GPS_time_offset{&Group_data, "GPS Time Offset"};
    TScalar<float> GPS_nav_message_latency{&Group_data, "GPS Nav Message Latency"};
    TScalar<float> Geoidal_separation{&Group_data, "Geoidal Separation"};
    TBit_field<unsigned short> NMEA_messages_received{&Group_data, "NMEA Messages Received", 0};
    TScalar<unsigned char> Aux_in_use{&Group_data, "Aux in Use", 0};
};

class CGroup12 : public CGps_aux_data
{
public:
    static constexpr unsigned short kNumber = 12;
    explicit CGroup12(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGps_aux_data("Group 12", kNumber, buffer, size)
    {
    }
};

class CGroup13 : public CGps_aux_data
{
public:
    static constexpr unsigned short kNumber = 13;
    explicit CGroup13(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGps_aux_data("Group 13", kNumber, buffer, size)
    {
    }
};
