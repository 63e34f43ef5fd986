/*
 * Declares the fixed-length control messages, each a CMessage_base subclass whose constructor
 * forwards a display name, its kNumber and the caller's buffer and size to the base, then calls
 * Finish. Each field is a data member given &Message_data as parent. C++ builds members in
 * declaration order and before the constructor body, so every field exists, in the order written,
 * when Finish runs. The number after a numeric field's name is its default, as with the CCom_port
 * members in the records header; a field written without one gets whatever TScalar's constructor
 * supplies. Reordering members or changing a field's type therefore changes the message, not just
 * the class.
 */
#pragma once

// Control messages of fixed length: mode, settings storage, time, initial
// data, calibration, position fix, vehicle mode, event output, resets,
// navigator configuration.

#include "fixed_composites.h"
#include "icd_base.h"

// Standby (1) or Navigate (2).
class CMessage50 : public CMessage_base
{
public:
    // kNumber is what the constructor hands to CMessage_base as the message number; being static
    // constexpr, it can also be read as CMessage50::kNumber, 50 here, without building a message.
    static constexpr unsigned short kNumber = 50;
    explicit CMessage50(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 50", kNumber, buffer, size)
    {
        Finish();
    }

    // Navigation_mode starts at 0, which is neither Standby (1) nor Navigate (2), so a fresh
    // message requests neither mode until the caller sets one.
    TScalar<unsigned char> Navigation_mode{&Message_data, "Navigation Mode", 0};
};

// Save (1), restore user (2) or restore factory (3) settings.
class CMessage54 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 54;
    explicit CMessage54(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 54", kNumber, buffer, size)
    {
        Finish();
    }

    // Control starts at 0, outside the three actions 1 to 3 listed above, so one of them has to be
    // set explicitly.
    TScalar<unsigned char> Control{&Message_data, "Control", 0};
};

// User time synchronisation.
class CMessage55 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 55;
    explicit CMessage55(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 55", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<double> User_PPS_time{&Message_data, "User PPS Time", 0};
    // The conversion factor defaults to 1 while the PPS time defaults to 0; both are doubles,
    // eight bytes each.
    TScalar<double> User_time_conversion_factor{&Message_data, "User Time Conversion Factor", 1};
};

// Initialisation data: time, date, position, attitude.
class CMessage56 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 56;
    explicit CMessage56(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 56", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned char> Time_of_day_hours{&Message_data, "Time of Day: Hours", 0};
    TScalar<unsigned char> Time_of_day_minutes{&Message_data, "Time of Day: Minutes", 0};
    TScalar<unsigned char> Time_of_day_seconds{&Message_data, "Time of Day: Seconds", 0};
    // Month and day default to 1 rather than 0, so an untouched message carries the first day of
    // the first month; the hours, minutes and seconds before them start at 0.
    TScalar<unsigned char> Date_month{&Message_data, "Date: Month", 1};
    TScalar<unsigned char> Date_day_date{&Message_data, "Date: Day Date", 1};
    // Date_year is an unsigned short, the only two-byte field in the time and date block, and it
    // defaults to 0.
    TScalar<unsigned short> Date_year{&Message_data, "Date: Year", 0};
    // Initial_status is the only field in this message whose default is neither 0 nor 1: it starts
    // at 6.
    TScalar<unsigned char> Initial_status{&Message_data, "Initial Status", 6};
    TScalar<double> Initial_latitude{&Message_data, "Initial Latitude", 0};
    TScalar<double> Initial_longitude{&Message_data, "Initial Longitude", 0};
    TScalar<double> Initial_altitude{&Message_data, "Initial Altitude", 0};
    // The CEP and the altitude uncertainty are floats set between double fields; changing either
    // to double would make it four bytes longer and move every later field.
    TScalar<float> Initial_horizontal_position_CEP{&Message_data, "Initial Horizontal Position CEP",
                                                   0};
    TScalar<float> Initial_altitude_RMS_uncertainty{&Message_data,
                                                    "Initial Altitude RMS Uncertainty", 0};
    TScalar<double> Initial_distance{&Message_data, "Initial Distance", 0};
    TScalar<double> Initial_roll{&Message_data, "Initial Roll", 0};
    TScalar<double> Initial_pitch{&Message_data, "Initial Pitch", 0};
    TScalar<double> Initial_heading{&Message_data, "Initial Heading", 0};
};

// Calibration of installation parameters.
class CMessage57 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 57;
    explicit CMessage57(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 57", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned char> Calibration_action{&Message_data, "Calibration Action", 0};
    // Calibration_select is a TBit_field over one byte and starts with all eight bits clear.
    TBit_field<unsigned char> Calibration_select{&Message_data, "Calibration Select", 0};
};

// Dual-antenna calibration: Stop (0), Start (1), Suspend (2), Force (3).
class CMessage58 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 58;
    explicit CMessage58(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 58", kNumber, buffer, size)
    {
        Finish();
    }

    // The default 0 is Stop in the list above.
    TScalar<unsigned char> Calibration_control{&Message_data, "Calibration Control", 0};
};

// Position fix.
class CMessage60 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 60;
    explicit CMessage60(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 60", kNumber, buffer, size)
    {
        Finish();
    }

    // Control and format are both unsigned short, two bytes each, not single bytes as in most
    // control fields.
    TScalar<unsigned short> Position_fix_control{&Message_data, "Position Fix Control", 0};
    TScalar<unsigned short> Position_format{&Message_data, "Position Format", 0};
    TScalar<double> Latitude_northing{&Message_data, "Latitude Northing", 0};
    TScalar<double> Longitude_easting{&Message_data, "Longitude Easting", 0};
    TScalar<double> Altitude_of_height{&Message_data, "Altitude of Height", 0};
    // Lever_arm is a TXyz of floats whose three components all start at 0.
    TXyz<float> Lever_arm{&Message_data, "Lever Arm", 0, 0, 0};
    TScalar<float> North_standard_deviation{&Message_data, "North Standard Deviation", 0};
    TScalar<float> East_standard_deviation{&Message_data, "East Standard Deviation", 0};
    TScalar<float> Down_standard_deviation{&Message_data, "Down Standard Deviation", 0};
    // Position_fix_name is the only text field here; the 40 goes in the slot where numeric fields
    // take their default.
    TScalar<char*> Position_fix_name{&Message_data, "Position Fix Name", 40};
};

// Vehicle operation mode. The field names are spelled as ZEL expects them.
class CMessage65 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 65;
    explicit CMessage65(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 65", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned char> Desired_mode_select{&Message_data, "desired Mode Select", 0};
    TScalar<unsigned char> Gear_select{&Message_data, "gear Select", 0};
    TScalar<unsigned char> Vehicle_dynamic_action{&Message_data, "vehicle Dynamic Action", 0};
    TScalar<unsigned char> Load_status{&Message_data, "load Status", 0};
    // The reserved fields are typed like real ones: three bytes, four floats and four doubles
    // after the four selections. Deleting or retyping one would change the message length.
    TScalar<unsigned char> Reserved2{&Message_data, "reserved2", 0};
    TScalar<unsigned char> Reserved3{&Message_data, "reserved3", 0};
    TScalar<unsigned char> Reserved4{&Message_data, "reserved4", 0};
    TScalar<float> Reserved5{&Message_data, "reserved5", 0};
    TScalar<float> Reserved6{&Message_data, "reserved6", 0};
    TScalar<float> Reserved7{&Message_data, "reserved7", 0};
    TScalar<float> Reserved8{&Message_data, "reserved8", 0};
    TScalar<double> Reserved9{&Message_data, "reserved9", 0};
    TScalar<double> Reserved10{&Message_data, "reserved10", 0};
    TScalar<double> Reserved11{&Message_data, "reserved11", 0};
    TScalar<double> Reserved12{&Message_data, "reserved12", 0};
};

// Event output pulses.
class CMessage66 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 66;
    explicit CMessage66(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 66", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned char> Pulse_trigger_type{&Message_data, "Pulse Trigger Type", 0};
    // Both intervals default to 1 rather than 0, so a fresh message starts with non-zero
    // intervals.
    TScalar<float> Distance_interval{&Message_data, "Distance Interval", 1};
    TScalar<float> Time_interval{&Message_data, "Time Interval", 1};
    TScalar<unsigned char> Pulse_polarity{&Message_data, "Pulse Polarity", 0};
    // Pulse width defaults to 5 and the output channel to 2, the only defaults above 1 in this
    // message.
    TScalar<unsigned char> Pulse_width{&Message_data, "Pulse Width", 5};
    TScalar<unsigned char> Out_channel_id{&Message_data, "Out Channel Id", 2};
    TScalar<unsigned char> Reserved1{&Message_data, "Reserved1", 0};
    TScalar<unsigned char> Reserved2{&Message_data, "Reserved2", 0};
};

// Session control (0, 1), reset DAHS (100), reset ZEL (101), shut down (102).
class CMessage90 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 90;
    explicit CMessage90(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 90", kNumber, buffer, size)
    {
        Finish();
    }

    // Control is given no default, so its starting value is whatever TScalar's two-argument
    // constructor supplies, unlike most fields in this header.
    TScalar<unsigned short> Control{&Message_data, "Control"};
};

// GNSS receiver: configure (0) or reset (1).
class CMessage91 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 91;
    explicit CMessage91(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 91", kNumber, buffer, size)
    {
        Finish();
    }

    // As in message 90, Control has no default, but here it is a single byte rather than an
    // unsigned short.
    TScalar<unsigned char> Control{&Message_data, "Control"};
};

// Navigator output frame.
class CMessage92 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 92;
    explicit CMessage92(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 92", kNumber, buffer, size)
    {
        Finish();
    }

    // Output_data_control starts at 2; the three user angles after it start at 0.
    TScalar<unsigned char> Output_data_control{&Message_data, "Output Data Control", 2};
    TScalar<float> User_roll{&Message_data, "User Roll", 0};
    TScalar<float> User_pitch{&Message_data, "User Pitch", 0};
    TScalar<float> User_heading{&Message_data, "User Heading", 0};
    TScalar<unsigned long> Reserved{&Message_data, "Reserved"};
};

// Navigator overrides.
class CMessage93 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 93;
    explicit CMessage93(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 93", kNumber, buffer, size)
    {
        Finish();
    }

    // Override_control is the widest bit field in this header, an unsigned long, and starts with
    // all bits clear.
    TBit_field<unsigned long> Override_control{&Message_data, "Override Control", 0};
};
