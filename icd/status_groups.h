/*
 * Declares fixed-layout status records by group number, each a CGroup_base whose fields take its
 * Group_data as they are constructed. Members are constructed in declaration order, so the order
 * of the field declarations is the order in which they reach the group. Each constructor calls
 * Finish in its body, which runs only after every member field exists. Groups 21 and 22 share one
 * field list through CModem_status and differ only in name and number.
 */
#pragma once

// Status groups of fixed length: logging, faults, modems, correction service,
// IMU health, versions.

#include "icd_base.h"

// Logging on ZEL's removable media.
class CGroup8 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 8;
    // The buffer and size go straight to CGroup_base; both may be left at their null and zero
    // defaults.
    explicit CGroup8(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 8", kNumber, buffer, size)
    {
        // Finish runs after all five fields below are constructed, because a constructor body
        // starts only once every member initialiser has run.
        Finish();
    }

    TScalar<unsigned long> Disk_kbytes_remaining{&Group_data, "Disk: KBytes Remaining"};
    TScalar<unsigned long> Disk_kbytes_logged{&Group_data, "Disk: KBytes Logged"};
    TScalar<float> Disk_time_remaining{&Group_data, "Disk: Time Remaining"};
    TScalar<unsigned long> Disk_kbytes_total{&Group_data, "Disk: KBytes Total"};
    TScalar<unsigned char> Logging_state{&Group_data, "Logging State"};
};

// General status and fault detection: bit fields that the status, fault and
// message-log windows interpret.
class CGroup10 : public CGroup_base
{
public:
    // CGroup_fdir has no number of its own and reports this one, since its constructor goes
    // through this class's.
    static constexpr unsigned short kNumber = 10;
    explicit CGroup10(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 10", kNumber, buffer, size)
    {
        Finish();
    }

    // Reordering or retyping any of these ten fields alters this group's lines in
    // DescribeWireContract, which is where such a change shows up.
    TBit_field<unsigned long> General_status_A{&Group_data, "General Status A", 0};
    TBit_field<unsigned long> General_status_B{&Group_data, "General Status B", 0};
    TBit_field<unsigned long> General_status_C{&Group_data, "General Status C", 0};
    TBit_field<unsigned long> FDIR_level_1_status{&Group_data, "FDIR Level 1 Status", 0};
    TScalar<unsigned short> FDIR_level_1_IMU_failures{&Group_data, "FDIR Level 1 IMU Failures", 0};
    TBit_field<unsigned short> FDIR_level_2_status{&Group_data, "FDIR Level 2 Status", 0};
    TBit_field<unsigned short> FDIR_level_3_status{&Group_data, "FDIR Level 3 Status", 0};
    TBit_field<unsigned short> FDIR_level_4_status{&Group_data, "FDIR Level 4 Status", 0};
    TBit_field<unsigned short> FDIR_level_5_status{&Group_data, "FDIR Level 5 Status", 0};
    TBit_field<unsigned long> Extension_status{&Group_data, "Extension Status", 0};
};

// Group 10 as the vehicle summary registers it; the layout is the same, so a
// later request for CGroup10 finds this object.
class CGroup_fdir : public CGroup10
{
public:
    // Adds no fields: any field declared here would be constructed only after CGroup10's
    // constructor had already called Finish.
    explicit CGroup_fdir(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup10(buffer, size)
    {
    }
};

// Modem status of base receivers 1 and 2 (groups 21 and 22).
class CModem_status : public CGroup_base
{
public:
    // Takes the name and number from CGroup21 or CGroup22, so one field list serves both base
    // receivers.
    CModem_status(const char* name, unsigned short number, unsigned char* buffer,
                  unsigned short allocatedSize)
        : CGroup_base(name, number, buffer, allocatedSize)
    {
        // Called here rather than in the subclasses, so a field declared in CGroup21 or CGroup22
        // would be constructed only after Finish.
        Finish();
    }

    TScalar<char*> Modem_response{&Group_data, "Modem Response", 16};
    TScalar<char*> Connection_status{&Group_data, "Connection Status", 48};
    TScalar<unsigned long> No_of_redial_disconnect{&Group_data, "No. of Redial/Disconnect", 0};
    TScalar<unsigned long> Max_no_of_redials_disconnect{&Group_data,
                                                        "Max No. of Redials/Disconnect", 0};
    TScalar<unsigned long> No_of_disconnects{&Group_data, "No. of Disconnects", 0};
    TScalar<unsigned long> Data_gap_length{&Group_data, "Data Gap Length", 0};
    TScalar<unsigned long> Max_data_gap_length{&Group_data, "Max Data Gap Length", 0};
};

class CGroup21 : public CModem_status
{
public:
    static constexpr unsigned short kNumber = 21;
    // Only the name and number differ from CGroup22; the whole layout comes from CModem_status.
    explicit CGroup21(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CModem_status("Group 21", kNumber, buffer, size)
    {
    }
};

class CGroup22 : public CModem_status
{
public:
    static constexpr unsigned short kNumber = 22;
    explicit CGroup22(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CModem_status("Group 22", kNumber, buffer, size)
    {
    }
};

// Satellite correction service status. The 8 reserved bytes are two runs of
// (uint16, uint8, uint8).
class CGroup29 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 29;
    explicit CGroup29(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 29", kNumber, buffer, size)
    {
        Finish();
    }

    // Satellite_ID, Satellite_frequency, Bit_rate and OmniSTAR_operation_mode pass non-zero third
    // arguments to TScalar, where the other fields of this group pass zero.
    TScalar<unsigned char> OmniSTAR_status{&Group_data, "OmniSTAR Status", 0};
    TScalar<unsigned char> Satellite_ID{&Group_data, "Satellite ID", 25};
    TScalar<unsigned long> Satellite_frequency{&Group_data, "Satellite Frequency", 1557845000};
    TScalar<unsigned short> Bit_rate{&Group_data, "Bit Rate", 1200};
    TScalar<unsigned char> Active_flag{&Group_data, "Active Flag", 0};
    TScalar<unsigned char> Engine_mode_used_by_library{&Group_data, "Engine Mode used by Library",
                                                       0};
    // Reserved1 to Reserved3 form the first run and Reserved4 to Reserved6 the second: 2+1+1+2+1+1
    // gives the 8 bytes.
    TScalar<unsigned short> Reserved1{&Group_data, "reserved1", 0};
    TScalar<unsigned char> Reserved2{&Group_data, "reserved2", 0};
    TScalar<unsigned char> Reserved3{&Group_data, "reserved3", 0};
    TScalar<unsigned short> Reserved4{&Group_data, "reserved4", 0};
    TScalar<unsigned char> Reserved5{&Group_data, "reserved5", 0};
    TScalar<unsigned char> Reserved6{&Group_data, "reserved6", 0};
    TScalar<unsigned char> Engine_mode{&Group_data, "Engine Mode", 0};
    TScalar<float> Horizontal_3_sigma_precision_threshold{
        &Group_data, "Horizontal 3-Sigma precision Threshold", 0};
    TScalar<float> Vertical_3_sigma_precision_threshold{&Group_data,
                                                        "Vertical 3-Sigma precision Threshold", 0};
    TScalar<unsigned char> Receiver_operation_mode{&Group_data, "Receiver Operation Mode", 0};
    TScalar<unsigned char> OmniSTAR_operation_mode{&Group_data, "OmniSTAR Operation Mode", 2};
    TScalar<unsigned char> Seeding_at_start_up{&Group_data, "Seeding at Start up", 0};
    TScalar<unsigned char> Dynamic_seeding{&Group_data, "Dynamic Seeding", 0};
    TScalar<unsigned char> Seed_quality{&Group_data, "Seed Quality", 0};
};

// IMU fault status and temperature. The field names are spelled as ZEL sends
// them.
class CGroup44 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 44;
    explicit CGroup44(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 44", kNumber, buffer, size)
    {
        // As in every group here, Finish follows the fields, so all four of them, Reserved
        // included, exist when it runs.
        Finish();
    }

    TBit_field<unsigned long> Imu_fault_status{&Group_data, "imu fault status", 0};
    TBit_field<unsigned short> IMU_OP_status{&Group_data, "IMU OP Status", 0};
    TScalar<short> IMU_temperature{&Group_data, "IMU Temperature", 0};
    TScalar<unsigned long> Reserved{&Group_data, "reserved", 0};
};

// Software versions and run statistics.
class CGroup99 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 99;
    explicit CGroup99(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 99", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<char*> System_version_and_options{&Group_data, "System Version and Options", 120};
    TScalar<char*> Pri_gps_version{&Group_data, "Pri Gps Version", 80};
    TScalar<char*> Sec_gps_version{&Group_data, "Sec Gps Version", 80};
    // Unlike the text fields above, these run statistics pass no third argument and take TScalar's
    // default.
    TScalar<float> Total_hours{&Group_data, "Total Hours"};
    TScalar<unsigned long> Number_of_runs{&Group_data, "Number Of Runs"};
    TScalar<float> Average_length{&Group_data, "Average Length"};
    TScalar<float> Longest_run{&Group_data, "Longest Run"};
    TScalar<float> Current_run{&Group_data, "Current Run"};
};
