/*
 * Declares the fixed-length navigation groups. Each is a CGroup_base subclass that forwards its
 * display name, kNumber, buffer and size to the base, declares its fields as members parented to
 * Group_data, and calls Finish in the constructor body once all members are built. Besides scalars
 * and bit fields, the groups use composite triples from the included headers (TLat_lon_alt, TNed,
 * TRph, TLon_tra_dwn, TXyz) and TItem_array for repeated entries. Unlike the command messages,
 * most group fields are given no default, and every TBit_field here starts at 0. Groups with
 * identical layouts, such as 5 and 6 or 30 to 33, are still separate classes told apart only by
 * name and number.
 */
#pragma once

// Navigation groups of fixed length. Including this header gives every group
// numbered below 100 that the viewer decodes.

#include "fixed_composites.h"
#include "gps_aux_data.h"
#include "gps_data.h"
#include "gps_raw_data.h"
#include "icd_base.h"
#include "item_arrayS.h"
#include "status_groups.h"

// Navigation solution: position, velocity, attitude and rates.
class CGroup1 : public CGroup_base
{
public:
    // kNumber is passed to CGroup_base and can be read as CGroup1::kNumber, 1 here, without
    // building the group.
    static constexpr unsigned short kNumber = 1;
    explicit CGroup1(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 1", kNumber, buffer, size)
    {
        Finish();
    }

    // Position and Attitude use doubles, while Velocity, Track_angle, Speed and the angular
    // triples use floats; keep each type as declared, since changing it changes the field's size.
    TLat_lon_alt<double> Position{&Group_data, "Position"};
    TNed<float> Velocity{&Group_data, "Velocity"};
    TRph<double> Attitude{&Group_data, "Attitude"};
    TScalar<double> Wander_angle{&Group_data, "Wander Angle"};
    TScalar<float> Track_angle{&Group_data, "Track Angle"};
    TScalar<float> Speed{&Group_data, "Speed"};
    // Angular rate and acceleration use TLon_tra_dwn triples, unlike the TNed velocity and TRph
    // attitude above.
    TLon_tra_dwn<float> Angular_rate{&Group_data, "Angular Rate"};
    TLon_tra_dwn<float> Angular_accel{&Group_data, "Angular Accel"};
    // Solution_status is one byte here but an unsigned short in group 20.
    TScalar<unsigned char> Solution_status{&Group_data, "Solution Status"};
};

// Performance metrics: root-mean-square errors and the error ellipsoid.
class CGroup2 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 2;
    explicit CGroup2(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 2", kNumber, buffer, size)
    {
        Finish();
    }

    TNed<float> RMS_position{&Group_data, "RMS Position"};
    TNed<float> RMS_velocity{&Group_data, "RMS Velocity"};
    // RMS_attitude is a TRph of floats, whereas group 1's Attitude is a TRph of doubles.
    TRph<float> RMS_attitude{&Group_data, "RMS Attitude"};
    TScalar<float> Error_ellipsoid_semi_major{&Group_data, "Error ellipsoid semi-major"};
    TScalar<float> Error_ellipsoid_semi_minor{&Group_data, "Error ellipsoid semi-minor"};
    TScalar<float> Error_ellipsoid_orientation{&Group_data, "Error ellipsoid orientation"};
};

// Raw IMU increments. The composites' names are spelled as ZEL sends them.
class CGroup4 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 4;
    explicit CGroup4(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 4", kNumber, buffer, size)
    {
        Finish();
    }

    // The velocity and angle increments are TXyz triples of signed long, so each axis can be
    // negative.
    TXyz<long> Detla_velocity{&Group_data, "Detla Velocity"};
    TXyz<long> Detla_angle{&Group_data, "Detla Angle"};
    // Bad_raw_IMU_frame_status is a one-byte bit field starting at 0, followed by two one-byte
    // fields and a two-byte IMU_status.
    TBit_field<unsigned char> Bad_raw_IMU_frame_status{&Group_data, "Bad Raw IMU Frame Status", 0};
    TScalar<unsigned char> IMU_type{&Group_data, "IMU Type"};
    TScalar<unsigned char> Data_rate{&Group_data, "Data Rate"};
    TScalar<unsigned short> IMU_status{&Group_data, "IMU Status"};
};

// Event inputs 1 and 2.
class CGroup5 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 5;
    explicit CGroup5(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 5", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned long> Event_pulse_number{&Group_data, "Event Pulse Number"};
};

// CGroup6 repeats CGroup5 rather than sharing a base with it, so a layout change has to be made in
// both.
class CGroup6 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 6;
    explicit CGroup6(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 6", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned long> Event_pulse_number{&Group_data, "Event Pulse Number"};
};

// Pulse-per-second time tag.
class CGroup7 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 7;
    explicit CGroup7(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 7", kNumber, buffer, size)
    {
        Finish();
    }

    // PPS_pulse_number is an unsigned long, like the event counters in groups 5, 6 and 30 to 33.
    TScalar<unsigned long> PPS_pulse_number{&Group_data, "PPS Pulse Number"};
    TScalar<unsigned char> Time_synchronization_status{&Group_data, "Time Synchronization Status"};
};

// Dual-antenna heading solution.
class CGroup9 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 9;
    explicit CGroup9(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 9", kNumber, buffer, size)
    {
        Finish();
    }

    // Number_of_SVs_in_solution and Solution_status are single bytes here but unsigned shorts in
    // group 20, despite the same names.
    TScalar<unsigned char> Number_of_SVs_in_solution{&Group_data, "Number of SV's In Solution"};
    TScalar<float> A_priori_P_DOP{&Group_data, "A priori P DOP"};
    TScalar<float> Computed_antenna_separation{&Group_data, "Computed Antenna Separation"};
    TScalar<unsigned char> Solution_status{&Group_data, "Solution Status"};
    // PRN_to_measurement_assignment is a TItem_array of one-byte scalars built with 12; group 20
    // declares the same array.
    TItem_array<TScalar<unsigned char>> PRN_to_measurement_assignment{
        &Group_data, "PRN to Measurement Assignment", 12};
    // This group has one 16-bit cycle slip field, where group 20 has separate L1 and L2 fields of
    // the same width.
    TBit_field<unsigned short> Cycle_slip_flags{&Group_data, "Cycle Slip Flags", 0};
    // The DAHS heading and its RMS error are doubles, the widest fields in this group.
    TScalar<double> DAHS_heading{&Group_data, "DAHS heading"};
    TScalar<double> DAHS_heading_RMS_error{&Group_data, "DAHS heading RMS error"};
};

// Lever arms and scale factors as calibrated, each with its figure of merit.
class CGroup14 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 14;
    explicit CGroup14(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 14", kNumber, buffer, size)
    {
        Finish();
    }

    // Calibration_status is a 16-bit field starting at 0; each calibrated quantity after it is
    // followed directly by its unsigned short figure of merit.
    TBit_field<unsigned short> Calibration_status{&Group_data, "Calibration Status", 0};
    TXyz<float> Ref_to_pri_GPS_lever_arm{&Group_data, "Ref to Pri GPS Lever Arm"};
    // Keep every value next to its FOM and in this order: primary, aux1, aux2 and DMI lever arms,
    // the DMI scale factor, then the DVS lever arm and scale factor.
    TScalar<unsigned short> Ref_to_pri_GPS_lever_arm_calibration_FOM{
        &Group_data, "Ref to Pri GPS Lever Arm Calibration FOM"};
    TXyz<float> Ref_to_aux1_GPS_lever_arm{&Group_data, "Ref to Aux1 GPS Lever Arm"};
    TScalar<unsigned short> Ref_to_aux1_GPS_lever_arm_calibration_FOM{
        &Group_data, "Ref to Aux1 GPS Lever Arm Calibration FOM"};
    TXyz<float> Ref_to_aux2_GPS_lever_arm{&Group_data, "Ref to Aux2 GPS Lever Arm"};
    TScalar<unsigned short> Ref_to_aux2_GPS_lever_arm_calibration_FOM{
        &Group_data, "Ref to Aux2 GPS Lever Arm Calibration FOM"};
    TXyz<float> Ref_to_DMI_lever_arm{&Group_data, "Ref to DMI Lever Arm"};
    TScalar<unsigned short> Ref_to_DMI_lever_arm_calibration_FOM{
        &Group_data, "Ref to DMI Lever Arm Calibration FOM"};
    TScalar<float> DMI_scale_factor{&Group_data, "DMI Scale Factor"};
    TScalar<unsigned short> DMI_scale_factor_calibration_FOM{&Group_data,
                                                             "DMI Scale Factor Calibration FOM"};
    TXyz<float> Ref_to_DVS_GPS_lever_arm{&Group_data, "Ref to DVS GPS Lever Arm"};
    TScalar<unsigned short> Ref_to_DVS_lever_arm_calibration_FOM{
        &Group_data, "Ref to DVS Lever Arm Calibration FOM"};
    TScalar<float> DVS_scale_factor{&Group_data, "DVS Scale Factor"};
    TScalar<unsigned short> DVS_scale_factor_calibration_FOM{&Group_data,
                                                             "DVS Scale Factor Calibration FOM"};
};

// User time synchronisation.
class CGroup17 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 17;
    explicit CGroup17(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 17", kNumber, buffer, size)
    {
        Finish();
    }

    // The rejection and resync counts are unsigned long starting at 0; User_time_valid has no
    // default, while Time_synch_msg_received starts at 0.
    TScalar<unsigned long> Num_time_synch_msg_rejections{&Group_data,
                                                         "Num Time Synch Msg Rejections", 0};
    TScalar<unsigned long> Num_user_time_resynchs{&Group_data, "Num User Time ReSynchs", 0};
    TScalar<unsigned char> User_time_valid{&Group_data, "User Time Valid"};
    TScalar<unsigned char> Time_synch_msg_received{&Group_data, "Time Synch Msg Received", 0};
};

// Integrated solution status.
class CGroup20 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20;
    explicit CGroup20(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 20", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned short> Number_of_SVs_in_solution{&Group_data, "Number of SV's In Solution"};
    TScalar<float> A_priori_P_DOP{&Group_data, "A priori P DOP"};
    TScalar<float> Baseline_length{&Group_data, "Baseline Length"};
    TScalar<unsigned short> Solution_status{&Group_data, "Solution Status"};
    TItem_array<TScalar<unsigned char>> PRN_to_measurement_assignment{
        &Group_data, "PRN to Measurement Assignment", 12};
    // The L1 and L2 cycle slip flags are separate 16-bit fields, both starting at 0.
    TBit_field<unsigned short> L1_cycle_slip_flags{&Group_data, "L1 Cycle Slip Flags", 0};
    TBit_field<unsigned short> L2_cycle_slip_flags{&Group_data, "L2 Cycle Slip Flags", 0};
};

// Event inputs 3 to 6.
class CGroup30 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 30;
    explicit CGroup30(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 30", kNumber, buffer, size)
    {
        Finish();
    }

    // Groups 30 to 33 each carry one counter, for events 3, 4, 5 and 6 in that order, so group 30
    // + k holds event 3 + k; events 1 and 2 are in groups 5 and 6.
    TScalar<unsigned long> Event_3_pulse_number{&Group_data, "Event 3 Pulse Number"};
};

// CGroup31 repeats the one-field layout of group 30, for event 4.
class CGroup31 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 31;
    explicit CGroup31(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 31", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned long> Event_4_pulse_number{&Group_data, "Event 4 Pulse Number"};
};

// The same layout again, for event 5.
class CGroup32 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 32;
    explicit CGroup32(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 32", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned long> Event_5_pulse_number{&Group_data, "Event 5 Pulse Number"};
};

// The same layout again, for event 6, the last of the four.
class CGroup33 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 33;
    explicit CGroup33(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 33", kNumber, buffer, size)
    {
        Finish();
    }

    TScalar<unsigned long> Event_6_pulse_number{&Group_data, "Event 6 Pulse Number"};
};
