/*
 * Declares the fixed-length settings messages in the same pattern as the control messages: a
 * CMessage_base subclass forwards its name, kNumber, buffer and size, declares fields under
 * Message_data, and calls Finish once all members are built. Two kinds of reuse appear. Messages
 * 37 and 38 derive from CBase_gps_setup, which holds both the shared field list and the Finish
 * call, so each subclass supplies only its name and number. CMessage30 and CMessage31 instead
 * repeat the same five leading fields in separate classes, each embedding the four-byte CCom_port
 * record from message_records.h.
 */
#pragma once

// Settings messages of fixed length: acknowledgement, installation, ports,
// address, events, base receivers, gravity, corrections.

#include "fixed_composites.h"
#include "icd_base.h"
#include "message_records.h"

// Acknowledgement: ZEL's answer to every message.
class CMessage0 : public CMessage_base
{
public:
    // Number 0 is the acknowledgement, and unlike most classes here, none of its fields is given a
    // default.
    static constexpr unsigned short kNumber = 0;
    explicit CMessage0(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 0", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned short> Message_ID_received{&Message_data, "Message ID Received"};
    TScalar<unsigned short> Message_response_code{&Message_data, "Message Response Code"};
    TScalar<unsigned char> New_parameter_status{&Message_data, "New Parameter Status"};
    // Parameter_error_name is text with 32 in the default slot. It follows three numeric fields: a
    // two-byte ID, a two-byte response code and one status byte.
    TScalar<char*> Parameter_error_name{&Message_data, "Parameter Error Name", 32};
};

// Tags, lever arms, mounting angles, multipath and automatic start.
class CMessage20 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 20;
    explicit CMessage20(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 20", kNumber, buffer, size)
    {
        Finish();
    }

    // Time_types is one byte starting at 0; the two TBit_range fields below are given its address.
    TBit_field<unsigned char> Time_types{&Message_data, "Time Types", 0};
    // Time_1_type takes bits 0 to 3 with default 1 and Time_2_type takes bits 4 to 7 with default
    // 0, together covering the eight bits of Time_types. Both must stay declared after Time_types
    // so that it is constructed before they are.
    TBit_range<unsigned char> Time_1_type{&Message_data, &Time_types, "Time 1 Type", 0, 3, 1};
    TBit_range<unsigned char> Time_2_type{&Message_data, &Time_types, "Time 2 Type", 4, 7, 0};
    TScalar<unsigned char> Distance_tag_type{&Message_data, "Distance Tag Type", 1};
    TScalar<unsigned char> AutoStart_enable_disable{&Message_data, "autoStart Enable/Disable", 0};
    // The four lever arms and two mounting angles are TXyz<float> triples, and every component
    // starts at 0.
    TXyz<float> Ref_to_IMU_lever_arm{&Message_data, "Ref to IMU Lever Arm", 0, 0, 0};
    TXyz<float> Ref_to_pri_GPS_lever_arm{&Message_data, "Ref to Pri GPS Lever Arm", 0, 0, 0};
    TXyz<float> Ref_to_aux1_GPS_lever_arm{&Message_data, "Ref to Aux1 GPS Lever Arm", 0, 0, 0};
    TXyz<float> Ref_to_aux2_GPS_lever_arm{&Message_data, "Ref to Aux2 GPS Lever Arm", 0, 0, 0};
    TXyz<float> IMU_to_ref_mounting_angle{&Message_data, "IMU to Ref Mounting Angle", 0, 0, 0};
    TXyz<float> Vessel_to_ref_mounting_angle{&Message_data, "Vessel to Ref Mounting Angle", 0, 0,
                                             0};
    // Multipath is the last field and defaults to 2.
    TScalar<unsigned char> Multipath{&Message_data, "Multipath", 2};
};

// Dual-antenna heading parameters.
class CMessage21 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 21;
    explicit CMessage21(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 21", kNumber, buffer, size)
    {
        Finish();
    }

    // Two_antenna_separation and the three Baseline_vector components all start at 0.
    TScalar<float> Two_antenna_separation{&Message_data, "Two Antenna Separation", 0};
    TXyz<float> Baseline_vector{&Message_data, "Baseline Vector", 0, 0, 0};
    // The heading calibration threshold defaults to 3, the only non-zero default in this message.
    TScalar<float> Heading_calibration_threshold{&Message_data, "Heading Calibration Threshold", 3};
    TScalar<float> Heading_correction{&Message_data, "Heading Correction", 0};
};

// Odometer (DMI) scale factors and lever arms.
class CMessage22 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 22;
    explicit CMessage22(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 22", kNumber, buffer, size)
    {
        Finish();
    }

    // The first DMI scale factor defaults to 0 and the second to 1, so only DMI 2 starts with a
    // non-zero factor.
    TScalar<float> DMI_scale_factor{&Message_data, "DMI Scale Factor", 0};
    TXyz<float> Ref_to_DMI_lever_arm{&Message_data, "Ref to DMI Lever Arm", 0, 0, 0};
    TScalar<float> DMI_2_scale_factor{&Message_data, "DMI 2 Scale Factor", 1};
    TXyz<float> Ref_to_DMI_2_lever_arm{&Message_data, "Ref to DMI 2 Lever Arm", 0, 0, 0};
    // Unused is three floats at 0 at the end of the message; removing it would shorten the
    // message.
    TXyz<float> Unused{&Message_data, "Unused", 0, 0, 0};
};

// Accuracies the user gives for aiding.
class CMessage24 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 24;
    explicit CMessage24(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 24", kNumber, buffer, size)
    {
        Finish();
    }

    // The four accuracies default to 0.05, 0.05, 2 and 0.5; the f suffix keeps each literal a
    // float, matching the field type.
    TScalar<float> User_attitude_accuracy{&Message_data, "User Attitude Accuracy", 0.05f};
    TScalar<float> User_heading_accuracy{&Message_data, "User Heading Accuracy", 0.05f};
    TScalar<float> User_position_accuracy{&Message_data, "User Position Accuracy", 2};
    TScalar<float> User_velocity_accuracy{&Message_data, "User Velocity Accuracy", 0.5f};
};

// Zero velocity updates.
class CMessage25 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 25;
    explicit CMessage25(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 25", kNumber, buffer, size)
    {
        Finish();
    }

    // ZUPD_control is an unsigned short, and every later field, the transition count included, is
    // a float starting at 0.
    TScalar<unsigned short> ZUPD_control{&Message_data, "ZUPD Control", 0};
    TScalar<float> ZUPD_detect_threshold{&Message_data, "ZUPD Detect Threshold", 0};
    TScalar<float> ZUPD_reject_threshold{&Message_data, "ZUPD Reject Threshold", 0};
    TScalar<float> Auto_ZUPD_test_period{&Message_data, "Auto ZUPD Test Period", 0};
    TScalar<float> ZUPD_stddev_horizontal{&Message_data, "ZUPD StdDev Horizontal", 0};
    TScalar<float> ZUPD_stddev_vertical{&Message_data, "ZUPD StdDev Vertical", 0};
    TScalar<float> ZUPD_wait_period{&Message_data, "ZUPD Wait Period", 0};
    TScalar<float> ZUPD_transition_count{&Message_data, "ZUPD Transition Count", 0};
};

// Primary receiver port set-up; message 31 is the same without the antenna.
class CMessage30 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 30;
    explicit CMessage30(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 30", kNumber, buffer, size)
    {
        Finish();
    }

    // GPS autoconfig and the COM1 output rate both default to 1; COM2 port control defaults to 0.
    TScalar<unsigned char> GPS_autoconfig{&Message_data, "GPS AutoConfig", 1};
    TScalar<unsigned char> COM1_port_output_rate{&Message_data, "COM1 Port Output Rate", 1};
    TScalar<unsigned char> COM2_port_control{&Message_data, "COM2 Port Control", 0};
    // With CCom_port's (baud, data/stop, parity, flow) argument order, 2, 2, 0, 0 sets Baud_rate
    // to 2, Data_stop_bits to 2, Parity to 0 and Flow_control to 0, although the record declares
    // Parity before Data_stop_bits.
    CCom_port COM2_protocol{&Message_data, "COM2 Protocol", 2, 2, 0, 0};
    // GRAM_antenna_freq has no default, so it starts with whatever TScalar's two-argument
    // constructor gives.
    TScalar<unsigned char> GRAM_antenna_freq{&Message_data, "GRAM Antenna Freq."};
    // Antenna_type is the only field that message 31 lacks.
    TScalar<unsigned short> Antenna_type{&Message_data, "Antenna Type", 0};
};

// CMessage31 is a separate class, not a subclass of CMessage30, so a change to the five shared
// fields has to be made in both.
class CMessage31 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 31;
    explicit CMessage31(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 31", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned char> GPS_autoconfig{&Message_data, "GPS AutoConfig", 1};
    TScalar<unsigned char> COM1_port_output_rate{&Message_data, "COM1 Port Output Rate", 1};
    TScalar<unsigned char> COM2_port_control{&Message_data, "COM2 Port Control", 0};
    CCom_port COM2_protocol{&Message_data, "COM2 Protocol", 2, 2, 0, 0};
    TScalar<unsigned char> GRAM_antenna_freq{&Message_data, "GRAM Antenna Freq."};
};

// ZEL's internet address and mask, one byte per part.
class CMessage32 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 32;
    explicit CMessage32(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 32", kNumber, buffer, size)
    {
        Finish();
    }

    // Each part of the address and of the mask is one unsigned char, so each lies in 0 to 255; the
    // four address parts come before the four mask parts.
    TScalar<unsigned char> IP_address_network_part1{&Message_data, "IP Address: Network Part1",
                                                    129};
    TScalar<unsigned char> IP_address_network_part2{&Message_data, "IP Address: Network Part2",
                                                    100};
    TScalar<unsigned char> IP_address_host_part1{&Message_data, "IP Address: Host Part1", 0};
    TScalar<unsigned char> IP_address_host_part2{&Message_data, "IP Address: Host Part2", 151};
    // The network mask parts default to 255 and the host mask parts to 0.
    TScalar<unsigned char> IP_addr_network_mask_part1{&Message_data, "IP Addr: Network Mask Part1",
                                                      255};
    TScalar<unsigned char> IP_addr_network_mask_part2{&Message_data, "IP Addr: Network Mask Part2",
                                                      255};
    TScalar<unsigned char> IP_addr_host_mask_part1{&Message_data, "IP Addr: Host Mask Part1", 0};
    TScalar<unsigned char> IP_addr_host_mask_part2{&Message_data, "IP Addr: Host Mask Part2", 0};
};

// Event input triggers and guard times, pulse-per-second output.
class CMessage33 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 33;
    explicit CMessage33(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 33", kNumber, buffer, size)
    {
        Finish();
    }

    // All six triggers come first, then all six guard times, so an event's trigger and guard time
    // are not adjacent; the triggers are bytes and the guard times are unsigned shorts.
    TScalar<unsigned char> Event_1_trigger{&Message_data, "Event 1 Trigger", 0};
    TScalar<unsigned char> Event_2_trigger{&Message_data, "Event 2 Trigger", 0};
    TScalar<unsigned char> Event_3_trigger{&Message_data, "Event 3 Trigger", 0};
    TScalar<unsigned char> Event_4_trigger{&Message_data, "Event 4 Trigger", 0};
    TScalar<unsigned char> Event_5_trigger{&Message_data, "Event 5 Trigger", 0};
    TScalar<unsigned char> Event_6_trigger{&Message_data, "Event 6 Trigger", 0};
    TScalar<unsigned short> Event_1_guard_time{&Message_data, "Event 1 Guard Time", 0};
    TScalar<unsigned short> Event_2_guard_time{&Message_data, "Event 2 Guard Time", 0};
    TScalar<unsigned short> Event_3_guard_time{&Message_data, "Event 3 Guard Time", 0};
    TScalar<unsigned short> Event_4_guard_time{&Message_data, "Event 4 Guard Time", 0};
    TScalar<unsigned short> Event_5_guard_time{&Message_data, "Event 5 Guard Time", 0};
    TScalar<unsigned short> Event_6_guard_time{&Message_data, "Event 6 Guard Time", 0};
    TScalar<unsigned char> PPS_out_polarity{&Message_data, "PPS Out Polarity", 0};
    // The PPS pulse width is an unsigned short defaulting to 1, placed after the one-byte
    // polarity.
    TScalar<unsigned short> PPS_out_pulse_width{&Message_data, "PPS Out Pulse Width", 1};
};

// Modem settings of a base receiver (messages 37 and 38).
class CBase_gps_setup : public CMessage_base
{
public:
    // The constructor has no default arguments and the class has no kNumber; CMessage37 and
    // CMessage38 each supply a name and number.
    CBase_gps_setup(const char* name, unsigned short number, unsigned char* buffer,
                    unsigned short allocatedSize)
        : CMessage_base(name, number, buffer, allocatedSize)
    {
        // Finish runs here, after this class's fields are built; a field added to CMessage37 or
        // CMessage38 would be constructed only after Finish had returned.
        Finish();
    }

    TScalar<unsigned short> Input_data_type_port1{&Message_data, "Input Data Type Port1", 1};
    TScalar<unsigned char> Line_control{&Message_data, "Line Control", 0};
    TScalar<unsigned char> Modem_control{&Message_data, "Modem Control", 0};
    TScalar<unsigned char> Dial_up_control{&Message_data, "Dial up Control", 0};
    // Phone_number, AT_command_line and Modem_initialization_string are text fields given 32, 64
    // and 128 in the slot where numeric fields take their default.
    TScalar<char*> Phone_number{&Message_data, "Phone Number", 32};
    TScalar<unsigned char> Number_of_redialing{&Message_data, "Number of Redialing", 0};
    TScalar<char*> AT_command_line{&Message_data, "AT Command Line", 64};
    TScalar<char*> Modem_initialization_string{&Message_data, "Modem Initialization String", 128};
    TScalar<unsigned short> Data_timeout_length{&Message_data, "Data Timeout Length", 0};
    TScalar<unsigned short> Input_data_datum_type{&Message_data, "Input Data Datum Type", 0};
};

// CMessage37 adds nothing to the base but its name and the number 37.
class CMessage37 : public CBase_gps_setup
{
public:
    static constexpr unsigned short kNumber = 37;
    explicit CMessage37(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CBase_gps_setup("Message 37", kNumber, buffer, size)
    {
    }
};

// CMessage38 differs from CMessage37 only in its name and number.
class CMessage38 : public CBase_gps_setup
{
public:
    static constexpr unsigned short kNumber = 38;
    explicit CMessage38(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CBase_gps_setup("Message 38", kNumber, buffer, size)
    {
    }
};

// Protocols of the auxiliary receivers' ports.
class CMessage39 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 39;
    explicit CMessage39(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 39", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned char> Aux1_protocol{&Message_data, "Aux1 Protocol", 0};
    TScalar<unsigned char> Aux2_protocol{&Message_data, "Aux2 Protocol", 0};
};

// Gravity model correction.
class CMessage40 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 40;
    explicit CMessage40(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 40", kNumber, buffer, size)
    {
        Finish();
    }

    // All six gravity fields are doubles starting at 0: three corrections followed by the
    // reference latitude, longitude and altitude.
    TScalar<double> Scalar_gravity{&Message_data, "Scalar gravity", 0};
    TScalar<double> North_deflection{&Message_data, "North deflection", 0};
    TScalar<double> East_deflection{&Message_data, "East deflection", 0};
    TScalar<double> Reference_latitude{&Message_data, "Reference latitude", 0};
    TScalar<double> Reference_longitude{&Message_data, "Reference longitude", 0};
    TScalar<double> Reference_altitude{&Message_data, "Reference altitude", 0};
};

// Integrated differential correction sources.
class CMessage41 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 41;
    explicit CMessage41(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 41", kNumber, buffer, size)
    {
        Finish();
    }

    // DGPS_source_mode defaults to 1 and the beacon acquisition mode to 3; the two beacon
    // frequencies are unsigned shorts starting at 0.
    TScalar<unsigned char> DGPS_source_mode{&Message_data, "DGPS Source Mode", 1};
    TScalar<unsigned char> Beacon_acquisition_mode{&Message_data, "Beacon Acquisition Mode", 3};
    TScalar<unsigned short> Beacon_channel_0_frequency{&Message_data, "Beacon Channel 0 Frequency",
                                                       0};
    TScalar<unsigned short> Beacon_channel_1_frequency{&Message_data, "Beacon Channel 1 Frequency",
                                                       0};
    TScalar<unsigned char> Satellite_ID{&Message_data, "Satellite ID", 1};
    // Satellite_bit_rate defaults to 1200, which fits in its unsigned short.
    TScalar<unsigned short> Satellite_bit_rate{&Message_data, "Satellite Bit Rate", 1200};
    // The frequency default is a whole number held in a double, which stores it exactly because it
    // is far below 2 to the power 53.
    TScalar<double> Satellite_frequency{&Message_data, "Satellite Frequency", 1557845000};
    TScalar<unsigned char> Request_DB_source{&Message_data, "Request DB Source", 0};
    TScalar<unsigned char> Landstar_correction_data{&Message_data, "Landstar Correction Data", 0};
    // Reserved is text with 25 in its default slot, placed before DGPS_source_mode_2 so that field
    // stays last.
    TScalar<char*> Reserved{&Message_data, "reserved", 25};
    // The second source mode defaults to 0, unlike the 1 of DGPS_source_mode.
    TScalar<unsigned char> DGPS_source_mode_2{&Message_data, "DGPS Source Mode 2", 0};
};
