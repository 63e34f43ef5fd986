/*
 * Declares status groups for processor load, discrete inputs and time recovery, dual-antenna
 * heading, the scheduler watchdog and the geoid model. Each is a CGroup_base subclass whose fields
 * are TScalar values built against Group_data in declaration order, plus a CTask_diagnostics in
 * 20017. Unlike the navigator and port headers, every group here is a direct subclass with its own
 * out-of-line constructor that calls Finish().
 */
#pragma once

#include "icd_base.h"
#include "task_diagnostics.h"

// Status of ZEL's own processes: load, discretes, DAHS, scheduler, geoid model.

// Processor load.
class CGroup20005 : public CGroup_base
{
public:
    // The constructor repeats this number in its "Group 20005" label, so a change must touch both.
    static constexpr unsigned short kNumber = 20005;
    explicit CGroup20005(unsigned char* buffer = nullptr, unsigned short size = 0);

    TScalar<unsigned short> Current_CPU_load{&Group_data, "Current CPU Load"};
    TScalar<unsigned short> Average_CPU_load{&Group_data, "Average CPU Load"};
    TScalar<unsigned short> Maximum_CPU_load{&Group_data, "Maximum CPU Load"};
    TScalar<unsigned short> Minimum_CPU_load{&Group_data, "Minimum CPU Load"};
};

// Discrete inputs: time recovery, pulses, odometer counters.
class CGroup20010 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20010;
    // Out-of-line, like every constructor in this header, so Finish() runs in the .cpp body after
    // these fields exist.
    explicit CGroup20010(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Proxy and MPA counters come first, then hit counters for TOV, PPS, events and slope, then
    // the double-valued time-recovery figures.
    TScalar<unsigned long> No_of_scheduler_proxies{&Group_data, "No. of Scheduler Proxies"};
    TScalar<unsigned long> No_of_time_recovery_msg_proxies{&Group_data,
                                                           "No. of Time Recovery Msg Proxies"};
    TScalar<unsigned long> No_of_other_proxies{&Group_data, "No. of Other Proxies"};
    TScalar<unsigned long> No_of_proxy_exceptions{&Group_data, "No. of Proxy Exceptions"};
    TScalar<unsigned long> No_of_proxies_queued{&Group_data, "No. of Proxies Queued"};
    // Signed, unlike the counters around it, so it can carry negative status codes.
    TScalar<long> MPA_call_status_code{&Group_data, "MPA Call Status Code"};
    TScalar<unsigned long> No_of_TOV_hits{&Group_data, "No. of TOV Hits"};
    TScalar<unsigned long> No_of_PPS_hits{&Group_data, "No. of PPS Hits"};
    TScalar<unsigned long> No_of_event_1_hits{&Group_data, "No. of Event-1 Hits"};
    TScalar<unsigned long> No_of_event_2_hits{&Group_data, "No. of Event-2 Hits"};
    TScalar<unsigned long> No_of_slope_hits{&Group_data, "No. of Slope Hits"};
    // Drift slope, clock rate and the time and offset values are doubles; the User_ fields at the
    // end mirror drift slope, clock rate and current and previous signal time.
    TScalar<double> Drift_slope{&Group_data, "Drift Slope"};
    TScalar<double> Clock_rate{&Group_data, "Clock Rate"};
    TScalar<double> Current_time_recovery_in_UTC_sec{&Group_data,
                                                     "Current Time Recovery in UTC sec"};
    TScalar<double> Previous_time_recovery_in_UTC_sec{&Group_data,
                                                      "Previous Time Recovery in UTC sec"};
    TScalar<double> Current_raw_time_of_PPS_signal{&Group_data, "Current Raw Time of PPS Signal"};
    TScalar<double> Previous_raw_time_of_PPS_signal{&Group_data, "Previous Raw Time of PPS Signal"};
    TScalar<double> UTC_offset{&Group_data, "UTC Offset"};
    TScalar<double> GPS_offset{&Group_data, "GPS Offset"};
    TScalar<double> User_offset{&Group_data, "User Offset"};
    TScalar<short> Direction_of_travel{&Group_data, "Direction of travel"};
    TScalar<unsigned long> No_up_counter_hits{&Group_data, "No. Up counter hits"};
    TScalar<unsigned long> No_up_down_counter_hits{&Group_data, "No. Up down counter hits"};
    TScalar<unsigned long> No_up_down_counter_hits_at_event2{&Group_data,
                                                             "No. Up down counter hits at event2"};
    TScalar<double> User_drift_slope{&Group_data, "User Drift Slope"};
    TScalar<double> User_clock_rate{&Group_data, "User Clock Rate"};
    TScalar<double> User_current_time_of_signal{&Group_data, "User Current Time of Signal"};
    TScalar<double> User_previous_time_of_signal{&Group_data, "User Previous Time of Signal"};
};

// Dual-antenna heading process counters.
class CGroup20017 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20017;
    explicit CGroup20017(unsigned char* buffer = nullptr, unsigned short size = 0);

    // The label has no period after "Error", unlike the fopen counters in other groups, so labels
    // must be matched exactly as written.
    TScalar<unsigned long> Error_of_fopen{&Group_data, "Error of fopen"};
    TScalar<unsigned long> No_of_runs{&Group_data, "No. of runs"};
    TScalar<unsigned long> No_of_restarts{&Group_data, "No. of restarts"};
    // Five single-byte status and mode fields follow the run counters.
    TScalar<unsigned char> Attitude_status{&Group_data, "Attitude status"};
    TScalar<unsigned char> DPOS_status{&Group_data, "DPOS status"};
    // Target_mode and Estimate_mode are single bytes; CGroup20008 also carries an Estimate Mode
    // byte under the same label.
    TScalar<unsigned char> Target_mode{&Group_data, "Target Mode"};
    TScalar<unsigned char> Estimate_mode{&Group_data, "Estimate Mode"};
    TScalar<unsigned char> No_of_measurements_used{&Group_data, "No. of Measurements Used"};
    TScalar<unsigned long> No_of_mgs_from_IIN{&Group_data, "No. of mgs from IIN"};
    TScalar<unsigned long> No_of_mgs_from_pri_gps{&Group_data, "No. of mgs from pri gps"};
    TScalar<unsigned long> No_of_mgs_from_sec_gps{&Group_data, "No. of mgs from sec gps"};
    TScalar<unsigned long> No_of_iin_proxies_queued{&Group_data, "No. of iin proxies queued"};
    TScalar<unsigned long> No_of_pri_gps_proxies_queued{&Group_data,
                                                        "No. of pri gps proxies queued"};
    TScalar<unsigned long> No_of_sec_gps_proxies_queued{&Group_data,
                                                        "No. of sec gps proxies queued"};
    TScalar<unsigned long> No_of_pri_gps_NavClk{&Group_data, "No. of Pri Gps NavClk"};
    TScalar<unsigned long> No_of_pri_gps_dephem{&Group_data, "No. of Pri Gps Dephem"};
    TScalar<unsigned long> No_of_sec_gps_NavClk{&Group_data, "No. of Sec Gps NavClk"};
    TScalar<unsigned long> No_of_proxies_from_scheduler{&Group_data,
                                                        "No. of Proxies From Scheduler"};
    // Two imgr counters: messages received and messages rejected.
    TScalar<unsigned long> No_of_mgs_from_imgr{&Group_data, "No. of mgs from imgr"};
    TScalar<unsigned long> No_of_mgs_from_imgr_rejected{&Group_data,
                                                        "No. of mgs from imgr rejected"};
    TScalar<unsigned long> No_of_iin_mode_proxies{&Group_data, "No. of Iin Mode Proxies"};
    // Only this group in this header embeds task diagnostics, placed last.
    CTask_diagnostics Task{&Group_data};
};

// Status process: scheduler counters and the task watchdog.
class CGroup20018 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20018;
    explicit CGroup20018(unsigned char* buffer = nullptr, unsigned short size = 0);

    TScalar<unsigned long> Schedule_count{&Group_data, "Schedule Count"};
    // Proxy counts here are unsigned short, while Schedule_count is unsigned long.
    TScalar<unsigned short> Proxy_exceptions{&Group_data, "Proxy Exceptions"};
    TScalar<unsigned short> Proxy_count{&Group_data, "Proxy Count"};
    TScalar<unsigned char> ZEL_tasks_status{&Group_data, "ZEL Tasks Status"};
    TScalar<char*> Dead_task_name{&Group_data, "Dead Task Name", 20};
};

// Geoid model process counters.
class CGroup20046 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20046;
    explicit CGroup20046(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Unlike the other groups, this one starts with a double time value before its counters.
    TScalar<double> Time{&Group_data, "Time"};
    TScalar<unsigned long> Error_of_fopen{&Group_data, "Error. of fopen"};
    TScalar<unsigned long> No_of_geoid_model_runs{&Group_data, "No.of Geoid Model runs"};
    TScalar<unsigned long> No_of_iin_pos_mgs{&Group_data, "No. of Iin Pos mgs"};
    TScalar<unsigned long> No_of_iin_mode_mgs{&Group_data, "No. of Iin Mode mgs"};
    TScalar<unsigned long> No_of_input_mgr_msgs{&Group_data, "No. of Input Mgr msgs"};
    TScalar<unsigned long> No_input_mgr_msg_rejected{&Group_data, "No. Input Mgr msg Rejected"};
    TScalar<unsigned long> No_of_iin_ZEL_proxies_queued{&Group_data,
                                                        "No. of Iin ZEL proxies queued"};
    TScalar<unsigned long> No_of_iin_ZEL_proxy_exceptions{&Group_data,
                                                          "No. of Iin ZEL proxy exceptions"};
    // Single-byte mode among long and double fields.
    TScalar<unsigned char> Geoid_model_mode{&Group_data, "Geoid Model Mode"};
    // Status, error words and sixteen data values follow the pattern of the extrapolation groups,
    // but with two error words instead of three, and all sixteen data labels numbered.
    TScalar<long> MPA_status{&Group_data, "MPA status"};
    TScalar<unsigned long> Error_1{&Group_data, "Error 1"};
    TScalar<unsigned long> Error_2{&Group_data, "Error 2"};
    TScalar<double> Data_1{&Group_data, "Data 1"};
    TScalar<double> Data_2{&Group_data, "Data 2"};
    TScalar<double> Data_3{&Group_data, "Data 3"};
    TScalar<double> Data_4{&Group_data, "Data 4"};
    TScalar<double> Data_5{&Group_data, "Data 5"};
    TScalar<double> Data_6{&Group_data, "Data 6"};
    TScalar<double> Data_7{&Group_data, "Data 7"};
    TScalar<double> Data_8{&Group_data, "Data 8"};
    TScalar<double> Data_9{&Group_data, "Data 9"};
    TScalar<double> Data_10{&Group_data, "Data 10"};
    TScalar<double> Data_11{&Group_data, "Data 11"};
    TScalar<double> Data_12{&Group_data, "Data 12"};
    TScalar<double> Data_13{&Group_data, "Data 13"};
    TScalar<double> Data_14{&Group_data, "Data 14"};
    TScalar<double> Data_15{&Group_data, "Data 15"};
    TScalar<double> Data_16{&Group_data, "Data 16"};
};
