/*
 * Declares one layout of correction-port counters used under group numbers 20021 and 20030, whose
 * classes differ only in title and number. The protected constructor means the layout is built
 * through a numbered subclass, which passes a buffer to view or null for a buffer of its own.
 * Fields attach to Group_data in declaration order. Most counters pass an explicit default of 0,
 * and the rest fall back on the default of TScalar's constructor.
 */
#pragma once

#include "icd_base.h"

// Base station correction ports.

// Correction input port of base 1 (20021) and base 2 (20030).
class CBase_gps_status : public CGroup_base
{
protected:
    // Callable only from subclasses; its body finishes the layout after the fields below have been
    // constructed.
    CBase_gps_status(const char* name, unsigned short number, unsigned char* buffer,
                     unsigned short size);

public:
    // Zero is passed explicitly here and on most counters. The two baud rates and Wait_time omit a
    // third argument, and the char* fields pass 18 or 22 instead.
    TScalar<unsigned long> No_of_processor_calls{&Group_data, "No. of Processor Calls", 0};
    TScalar<char*> Input_hardware_port{&Group_data, "Input Hardware Port", 18};
    TScalar<unsigned long> Input_baud_rate{&Group_data, "Input Baud Rate"};
    TScalar<char*> Output_hardware_port{&Group_data, "Output Hardware Port", 18};
    TScalar<unsigned long> Output_baud_rate{&Group_data, "Output Baud Rate"};
    // An unsigned short among unsigned long counters, as Antenna_ID is further down.
    TScalar<unsigned short> No_of_bytes_received{&Group_data, "No. of Bytes Received", 0};
    TScalar<unsigned long> No_rtcm_type_01_recd{&Group_data, "No. Rtcm Type 01 Rec'd", 0};
    TScalar<unsigned long> No_rtcm_type_03_recd{&Group_data, "No. Rtcm Type 03 Rec'd", 0};
    TScalar<unsigned long> No_rtcm_type_09_recd{&Group_data, "No. Rtcm Type 09 Rec'd", 0};
    TScalar<unsigned long> No_rtcm_type_18L1_recd{&Group_data, "No. Rtcm Type 18L1 Rec'd", 0};
    TScalar<unsigned long> No_rtcm_type_18L2_recd{&Group_data, "No. Rtcm Type 18L2 Rec'd", 0};
    TScalar<unsigned long> No_rtcm_type_19_recd{&Group_data, "No. Rtcm Type 19 Rec'd", 0};
    TScalar<unsigned long> No_rtcm_type_20L1_recd{&Group_data, "No. Rtcm Type 20L1 Rec'd", 0};
    TScalar<unsigned long> No_rtcm_type_20L2_recd{&Group_data, "No. Rtcm Type 20L2 Rec'd", 0};
    TScalar<unsigned long> No_rtcm_type_21_recd{&Group_data, "No. Rtcm Type 21 Rec'd", 0};
    TScalar<unsigned long> No_rtcm_type_23_recd{&Group_data, "No. Rtcm Type 23 Rec'd", 0};
    TScalar<unsigned long> No_rtcm_type_24_recd{&Group_data, "No. Rtcm Type 24 Rec'd", 0};
    TScalar<unsigned long> No_rtcm_type_59_recd{&Group_data, "No. Rtcm Type 59 Rec'd", 0};
    TScalar<unsigned long> No_of_cmr_type_0_recd{&Group_data, "No. of Cmr Type 0 Rec'd", 0};
    TScalar<unsigned long> No_of_cmr_type_1_recd{&Group_data, "No. of Cmr Type 1 Rec'd", 0};
    TScalar<unsigned long> No_of_cmr_type_2_recd{&Group_data, "No. of Cmr Type 2 Rec'd", 0};
    TScalar<unsigned long> No_of_cmr_type_94_recd{&Group_data, "No. of Cmr Type 94 Rec'd", 0};
    TScalar<unsigned long> No_of_rtca_scat_1_recd{&Group_data, "No. of Rtca Scat-1 Rec'd", 0};
    TScalar<unsigned long> No_other_recd{&Group_data, "No. Other Rec'd", 0};
    TScalar<unsigned long> No_bad_parity{&Group_data, "No. Bad Parity", 0};
    TScalar<unsigned long> No_bad_data{&Group_data, "No. Bad Data", 0};
    TScalar<unsigned long> No_bad_checksum{&Group_data, "No. Bad Checksum", 0};
    // The only float field; Baseline_length at the end is the only double, with default 0.0.
    TScalar<float> Wait_time{&Group_data, "Wait Time"};
    TScalar<unsigned long> No_of_timeouts{&Group_data, "No. of Timeouts", 0};
    TScalar<unsigned long> No_of_raw_groups_posted{&Group_data, "No. of Raw Groups Posted", 0};
    TScalar<unsigned short> Antenna_ID{&Group_data, "Antenna ID", 0};
    TScalar<char*> Antenna_descriptor{&Group_data, "Antenna Descriptor", 22};
    // Three one-byte unsigned char fields in a row, each defaulting to 0.
    TScalar<unsigned char> Posted_base_position_type{&Group_data, "Posted Base Position Type", 0};
    TScalar<unsigned char> Used_phase_type{&Group_data, "Used Phase Type", 0};
    TScalar<unsigned char> Used_pseudorange_type{&Group_data, "Used Pseudorange Type", 0};
    TScalar<double> Baseline_length{&Group_data, "Baseline Length", 0.0};
};

// Group 20021, listed as "Base 1 Port Status" in the extended-group catalogue.
class CGroup20021 : public CBase_gps_status
{
public:
    static constexpr unsigned short kNumber = 20021;
    explicit CGroup20021(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CBase_gps_status("Group 20021", kNumber, buffer, size)
    {
    }
};

// Group 20030, listed as "Base 2 Port Status"; same layout as 20021 under another number.
class CGroup20030 : public CBase_gps_status
{
public:
    static constexpr unsigned short kNumber = 20030;
    explicit CGroup20030(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CBase_gps_status("Group 20030", kNumber, buffer, size)
    {
    }
};
