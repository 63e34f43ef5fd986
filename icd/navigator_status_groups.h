/*
 * Declares the status groups of the integrated navigator processes as CGroup_base subclasses. Each
 * field is a TScalar or CTask_diagnostics built against Group_data with its label. Members are
 * constructed in declaration order, so the order shown is the order each group's fields are set up
 * before its constructor calls Finish(). The update and extrapolation groups each share a
 * protected base, with thin leaf classes that supply the group number. The extrapolation base also
 * lets its leaves choose between two label sets.
 */
#pragma once

#include "icd_base.h"
#include "task_diagnostics.h"

// Process status of the integrated navigator.

// Integrated navigator process counters.
class CGroup20006 : public CGroup_base
{
public:
    // Group number handed to CGroup_base; the .cpp constructor repeats it in the literal "Group
    // 20006", so the two must be changed together.
    static constexpr unsigned short kNumber = 20006;
    // Default arguments allow construction with no buffer; both values go unchanged to
    // CGroup_base.
    explicit CGroup20006(unsigned char* buffer = nullptr, unsigned short size = 0);

    TScalar<unsigned long> Error_of_fopen{&Group_data, "Error. of fopen"};
    TScalar<unsigned long> No_of_iin_runs{&Group_data, "No.of iin runs"};
    TScalar<unsigned long> No_of_restart_iin{&Group_data, "No. of restart iin"};
    TScalar<unsigned char> SNV_data_status{&Group_data, "SNV data status"};
    TScalar<unsigned long> No_of_SDNAV_runs{&Group_data, "No. of SDNAV runs"};
    TScalar<unsigned long> No_of_closed_loop_error_control_runs{
        &Group_data, "No. of closed loop error control runs"};
    TScalar<unsigned long> No_of_mgs_from_gps{&Group_data, "No. of mgs from gps"};
    TScalar<unsigned long> No_of_mgs_from_imu{&Group_data, "No. of mgs from imu"};
    TScalar<unsigned long> No_msgs_from_dmi{&Group_data, "No. msgs from dmi"};
    TScalar<unsigned long> No_msgs_from_gim{&Group_data, "No. msgs from gim"};
    TScalar<unsigned long> No_msgs_from_iin_extrap{&Group_data, "No. msgs from Iin Extrap"};
    TScalar<unsigned long> No_msgs_from_kar_extrap{&Group_data, "No. msgs from Kar Extrap"};
    TScalar<unsigned long> No_msgs_from_iin_update{&Group_data, "No. msgs from Iin Update"};
    TScalar<unsigned long> No_msgs_from_kar_update{&Group_data, "No. msgs from Kar Update"};
    TScalar<unsigned long> No_prefilter_FDIR_msgs{&Group_data, "No. Prefilter FDIR msgs"};
    TScalar<unsigned long> No_iin_update_FDIR_msgs{&Group_data, "No. Iin Update FDIR msgs"};
    TScalar<unsigned long> No_of_bad_imu_data{&Group_data, "No. of bad imu data"};
    TScalar<unsigned long> No_of_mgs_from_imgr{&Group_data, "No. of mgs from imgr"};
    // The process reports two counters under the same name.
    TScalar<unsigned long> No_of_mgs_from_imgr_2{&Group_data, "No. of mgs from imgr"};
    TScalar<unsigned long> No_of_imu_proxies_queued{&Group_data, "No. of imu proxies queued"};
    TScalar<unsigned long> No_of_imu_proxy_exceptions{&Group_data, "No. of imu proxy exceptions"};
    TScalar<unsigned long> No_roll_PVA_filter_runs{&Group_data, "No. Roll PVA Filter Runs"};
    TScalar<unsigned long> No_roll_PVA_filter_resets{&Group_data, "No. Roll PVA Filter Resets"};
    TScalar<unsigned long> No_pitch_PVA_filter_runs{&Group_data, "No. Pitch PVA Filter Runs"};
    TScalar<unsigned long> No_pitch_PVA_filter_resets{&Group_data, "No. Pitch PVA Filter Resets"};
    TScalar<unsigned long> No_heading_PVA_filter_runs{&Group_data, "No. Heading PVA Filter Runs"};
    TScalar<unsigned long> No_heading_PVA_filter_resets{&Group_data,
                                                        "No. Heading PVA Filter Resets"};
    // Task diagnostics sit in the middle of this group, between the PVA reset counters and the ZVI
    // counter, so the four counters below are constructed after Task.
    CTask_diagnostics Task{&Group_data};
    TScalar<unsigned long> Num_msgs_from_ZVI{&Group_data, "# msgs from ZVI"};
    TScalar<unsigned long> Num_iin_update_xplus_msgs{&Group_data, "# Iin Update Xplus msgs"};
    TScalar<unsigned long> Num_kar_update_xplus_msgs{&Group_data, "# Kar Update Xplus msgs"};
    TScalar<unsigned long> Num_msgs_from_geoid_model{&Group_data, "# msgs from Geoid Model"};
};

// Update process (20007) and KAR update process (20028).
class CIin_update_status : public CGroup_base
{
protected:
    // Protected so only the leaf classes below can build it. It calls Finish(), so any field a
    // leaf class declared would be constructed after Finish() had already run.
    CIin_update_status(const char* name, unsigned short number, unsigned char* buffer,
                       unsigned short size);

public:
    // These fields carry identical labels in 20007 and 20028, so the two groups differ only in
    // name and number.
    TScalar<unsigned long> Error_of_fopen{&Group_data, "Error. of fopen"};
    TScalar<unsigned long> No_of_iinupdate_runs{&Group_data, "No.of iinupdate runs"};
    TScalar<unsigned long> No_of_otf_runs{&Group_data, "No.of Otf runs"};
    // The label keeps its trailing space, as do several below; label strings are passed exactly as
    // written, so name matching must keep those spaces.
    TScalar<unsigned long> No_of_msg_from_pf{&Group_data, "No. of msg from pf "};
    TScalar<unsigned long> No_of_msg_from_extrap{&Group_data, "No. of msg from extrap"};
    TScalar<unsigned long> No_of_pf_proxies_queued{&Group_data, "No. of pf proxies queued"};
    TScalar<unsigned long> No_of_extrap_proxies_queued{&Group_data, "No. of extrap proxies queued"};
    TScalar<unsigned long> No_of_iin_mode_proxies{&Group_data, "No. of iin mode proxies "};
    TScalar<unsigned long> No_of_KAR_KF_restart{&Group_data, "No. of KAR KF restart "};
    TScalar<unsigned long> No_of_otf_restart{&Group_data, "No. of Otf restart "};
    TScalar<unsigned char> No_of_measurements_in_use{&Group_data, "No. of Measurements in Use"};
    TScalar<unsigned char> Iin_mode{&Group_data, " iin mode "};
    CTask_diagnostics Task{&Group_data};
};

class CGroup20007 : public CIin_update_status
{
public:
    static constexpr unsigned short kNumber = 20007;
    // Calls the protected base constructor, which has already called Finish() by the time this
    // empty body runs; fields added to this class would be constructed after that.
    explicit CGroup20007(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CIin_update_status("Group 20007", kNumber, buffer, size)
    {
    }
};

class CGroup20028 : public CIin_update_status
{
public:
    static constexpr unsigned short kNumber = 20028;
    // Same fields as CGroup20007, under number 20028.
    explicit CGroup20028(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CIin_update_status("Group 20028", kNumber, buffer, size)
    {
    }
};

// Prefilter process counters.
class CGroup20008 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20008;
    explicit CGroup20008(unsigned char* buffer = nullptr, unsigned short size = 0);

    TScalar<unsigned long> Fopen_error{&Group_data, "Fopen Error"};
    TScalar<unsigned long> No_iinpref_runs{&Group_data, "No. iinpref runs"};
    TScalar<unsigned long> No_msg_from_iin{&Group_data, "No. msg from iin"};
    TScalar<unsigned long> No_msg_from_iin_update{&Group_data, "No. msg from Iin Update"};
    TScalar<unsigned long> No_msg_from_kar_update{&Group_data, "No. msg from Kar Update"};
    TScalar<unsigned long> No_msg_from_aux_gps{&Group_data, "No. msg from Aux Gps"};
    TScalar<unsigned long> No_pri_gps_navclk_msgs{&Group_data, "No. Pri Gps Navclk msgs"};
    TScalar<unsigned long> No_pri_gps_robs_msgs{&Group_data, "No. Pri Gps Robs msgs"};
    TScalar<unsigned long> No_pri_gps_dephem_msgs{&Group_data, "No. Pri Gps Dephem msgs"};
    TScalar<unsigned long> No_rtcm_type_1_or_9_msgs{&Group_data, "No. Rtcm Type 1 or 9 msgs"};
    TScalar<unsigned long> No_base_GPS_position_msgs{&Group_data, "No. Base GPS position msgs"};
    TScalar<unsigned long> No_base_GPS_raw_observables_msgs{&Group_data,
                                                            "No. Base GPS raw observables msgs"};
    TScalar<unsigned long> No_iin_update_stats_msgs{&Group_data, "No. Iin Update Stats msgs"};
    // Unlike the unsigned long counters around them, these four are unsigned short, so they hold a
    // smaller range of counts.
    TScalar<unsigned short> No_msg_from_input_mgr{&Group_data, "No. msg from Input Mgr"};
    TScalar<unsigned short> No_iin_proxies_queued{&Group_data, "No. Iin Proxies Queued"};
    TScalar<unsigned short> No_iin_proxy_exceptions{&Group_data, "No. Iin Proxy Exceptions"};
    TScalar<unsigned short> No_input_mgr_msgs_rejected{&Group_data, "No. Input Mgr msgs Rejected"};
    TScalar<unsigned long> No_msg_from_dahs_delayed{&Group_data, "No. msg from Dahs Delayed"};
    TScalar<unsigned long> No_msg_from_base_GPS_delayed{&Group_data,
                                                        "No. msg from Base GPS Delayed"};
    TScalar<unsigned long> No_msg_from_aux_GPS_delayed{&Group_data, "No. msg from Aux GPS Delayed"};
    TScalar<unsigned long> No_iin_mode_proxies{&Group_data, "No. Iin Mode Proxies"};
    // Three single-byte mode and delay values precede the task diagnostics at the end.
    TScalar<unsigned char> Iin_mode{&Group_data, "Iin Mode"};
    TScalar<unsigned char> Estimate_mode{&Group_data, "Estimate Mode"};
    TScalar<unsigned char> KF_delay{&Group_data, "KF delay"};
    CTask_diagnostics Task{&Group_data};
};

// Extrapolation process (20009) and KAR extrapolation process (20029).
class CIin_extrapolation_status : public CGroup_base
{
protected:
    // karNames selects the label set: the leaf constructors pass false for 20009 and true for
    // 20029. Like CIin_update_status, this constructor calls Finish() before any leaf-class field
    // could be built.
    CIin_extrapolation_status(const char* name, unsigned short number, unsigned char* buffer,
                              unsigned short size, bool karNames);

public:
    TScalar<unsigned long> Error_of_fopen{&Group_data, "Error. of fopen"};
    TScalar<unsigned long> No_of_iinextrap_runs{&Group_data, "No.of iinextrap runs"};
    TScalar<unsigned long> No_of_msg_from_pf{&Group_data, "No. of msg from pf "};
    TScalar<unsigned long> No_of_msg_from_update{&Group_data, "No. of msg from update"};
    TScalar<unsigned long> No_of_pf_proxies_queued{&Group_data, "No. of pf proxies queued"};
    TScalar<unsigned long> No_of_update_proxies_queued{&Group_data, "No. of update proxies queued"};
    TScalar<unsigned long> No_of_iin_mode_proxies_queued{&Group_data,
                                                         "No. of iin mode proxies queued"};
    // Named by the constructor: the KAR process spells some names differently.
    TScalar<double> X_minus_time;
    // X_minus_time, though initialized in the .cpp constructor, is constructed at its declared
    // place just before this field, because members are built in declaration order and not in
    // mem-initializer order.
    TScalar<double> Dx_time{&Group_data, "dx_time"};
    TScalar<long> MPA_status{&Group_data, "MPA status"};
    TScalar<unsigned long> Error_1{&Group_data, "Error 1"};
    TScalar<unsigned long> Error_2{&Group_data, "Error 2"};
    TScalar<unsigned long> Error_3{&Group_data, "Error 3"};
    // Constructor-labelled; unlike these ten, Data_11 to Data_16 below keep numbered labels in
    // both groups, so only 20009 gives all sixteen data values distinct labels.
    TScalar<double> Data_1;
    TScalar<double> Data_2;
    TScalar<double> Data_3;
    TScalar<double> Data_4;
    TScalar<double> Data_5;
    TScalar<double> Data_6;
    TScalar<double> Data_7;
    TScalar<double> Data_8;
    TScalar<double> Data_9;
    TScalar<double> Data_10;
    TScalar<double> Data_11{&Group_data, "Data 11"};
    TScalar<double> Data_12{&Group_data, "Data 12"};
    TScalar<double> Data_13{&Group_data, "Data 13"};
    TScalar<double> Data_14{&Group_data, "Data 14"};
    TScalar<double> Data_15{&Group_data, "Data 15"};
    TScalar<double> Data_16{&Group_data, "Data 16"};
};

class CGroup20009 : public CIin_extrapolation_status
{
public:
    static constexpr unsigned short kNumber = 20009;
    // Passes false, so every data label here is numbered and the state time label has no leading
    // space.
    explicit CGroup20009(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CIin_extrapolation_status("Group 20009", kNumber, buffer, size, false)
    {
    }
};

class CGroup20029 : public CIin_extrapolation_status
{
public:
    static constexpr unsigned short kNumber = 20029;
    // Passes true, selecting the KAR labels chosen in the .cpp constructor.
    explicit CGroup20029(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CIin_extrapolation_status("Group 20029", kNumber, buffer, size, true)
    {
    }
};
