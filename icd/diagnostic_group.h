/*
 * Declares group 20000, a flat run of interface counters and status values for receivers, base
 * stations, auxiliary receivers, output ports, the control port, data ports and NVM. Every field
 * attaches to Group_data in declaration order, and that order fixes where each value lies in the
 * record. Inserting, removing or retyping a field therefore moves every field after it. The
 * separately defined constructor finishes the layout once all these members exist. Most fields are
 * unsigned short counters with an explicit default of 0.
 */
#pragma once

#include "icd_base.h"

// Counters of ZEL's interfaces, shown by the diagnostic windows.

// Interface counters: receivers, base stations, ports, NVM.
class CGroup20000 : public CGroup_base
{
public:
    // Ties the class to number 20000; the extended catalogue builds it through MakeRecord under
    // the title "Diagnostic".
    static constexpr unsigned short kNumber = 20000;
    // The default arguments let it be built with a null buffer, which gives it a buffer of its
    // own, as the catalogue's factory does.
    explicit CGroup20000(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Most counters pass 0 as an explicit default. Fields holding times, direction, autoconfig
    // status, ports in use, addresses, IDs, sizes, transaction numbers and errors omit it and take
    // the default of TScalar's constructor.
    TScalar<unsigned short> No_rtcm_msgs_delayed{&Group_data, "No. Rtcm Msgs Delayed", 0};
    TScalar<unsigned short> No_aux_msgs_delayed{&Group_data, "No. Aux Msgs Delayed", 0};
    // Hit counters for TOV, PPS and the two events follow the two delayed-message counts, all
    // defaulting to 0.
    TScalar<unsigned short> No_TOV_hits{&Group_data, "No. TOV Hits", 0};
    TScalar<unsigned short> No_PPS_hits{&Group_data, "No. PPS Hits", 0};
    TScalar<unsigned short> No_event_1_hits{&Group_data, "No. Event 1 Hits", 0};
    TScalar<unsigned short> No_event_2_hits{&Group_data, "No. Event 2 Hits", 0};
    // First of three double fields, with Current_raw_PPS_time and Current_user_time_recovery; none
    // of them passes a default.
    TScalar<double> Current_time_recovery{&Group_data, "Current Time Recovery"};
    TScalar<double> Current_raw_PPS_time{&Group_data, "Current Raw PPS Time"};
    // The only signed integer field in the group, and it has no explicit default.
    TScalar<short> DMI_direction{&Group_data, "DMI Direction"};
    // The two DMI counts default to 0, unlike DMI_direction above.
    TScalar<unsigned short> DMI_up_count{&Group_data, "DMI Up Count", 0};
    TScalar<unsigned short> DMI_up_down_count{&Group_data, "DMI Up/Down Count", 0};
    TScalar<double> Current_user_time_recovery{&Group_data, "Current User Time Recovery"};
    // IMU counters for process calls, frames and bad frames, all defaulting to 0.
    TScalar<unsigned short> No_imu_process_calls{&Group_data, "No. Imu Process Calls", 0};
    TScalar<unsigned short> No_imu_data_frames{&Group_data, "No. Imu Data Frames", 0};
    TScalar<unsigned short> No_imu_bad_frames{&Group_data, "No. Imu Bad Frames", 0};
    // Primary and secondary receiver fields come in matching blocks in the same order: received,
    // rejected, observables, ephemeris, autoconfig status, bytes.
    TScalar<unsigned short> No_pri_GPS_msgs_received{&Group_data, "No. Pri GPS Msgs Received", 0};
    TScalar<unsigned short> No_pri_GPS_msgs_rejected{&Group_data, "No. Pri GPS Msgs Rejected", 0};
    TScalar<unsigned short> No_pri_GPS_observables_received{&Group_data,
                                                            "No. Pri GPS Observables Received", 0};
    TScalar<unsigned short> No_pri_GPS_ephemeris_received{&Group_data,
                                                          "No. Pri GPS Ephemeris Received", 0};
    // Unlike its neighbours it passes no default, as with Sec_GPS_autoconfig_status.
    TScalar<unsigned short> Pri_GPS_autoconfig_status{&Group_data, "Pri GPS Autoconfig Status"};
    TScalar<unsigned short> No_pri_GPS_bytes_received{&Group_data, "No. Pri GPS Bytes Received", 0};
    TScalar<unsigned short> No_sec_GPS_msgs_received{&Group_data, "No. Sec GPS Msgs Received", 0};
    TScalar<unsigned short> No_sec_GPS_msgs_rejected{&Group_data, "No. Sec GPS Msgs Rejected", 0};
    TScalar<unsigned short> No_sec_GPS_observables_received{&Group_data,
                                                            "No. Sec GPS Observables Received", 0};
    TScalar<unsigned short> No_sec_GPS_ephemeris_received{&Group_data,
                                                          "No. Sec GPS Ephemeris Received", 0};
    TScalar<unsigned short> Sec_GPS_autoconfig_status{&Group_data, "Sec GPS Autoconfig Status"};
    TScalar<unsigned short> No_sec_GPS_bytes_received{&Group_data, "No. Sec GPS Bytes Received", 0};
    // Base 1 and base 2 each have twenty-one unsigned short counters in the same order, with bytes
    // first and bad parity, bad data and bad checksum last. The two blocks mirror each other field
    // for field.
    TScalar<unsigned short> No_base_1_GPS_bytes_received{&Group_data,
                                                         "No. Base 1 GPS Bytes Received", 0};
    TScalar<unsigned short> No_base_1_GPS_rtcm1_received{&Group_data,
                                                         "No. Base 1 GPS Rtcm1 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_rtcm3_received{&Group_data,
                                                         "No. Base 1 GPS Rtcm3 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_rtcm9_received{&Group_data,
                                                         "No. Base 1 GPS Rtcm9 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_Rtcm18L1_received{&Group_data,
                                                            "No. Base 1 GPS Rtcm18L1 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_Rtcm18L2_received{&Group_data,
                                                            "No. Base 1 GPS Rtcm18L2 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_rtcm19_received{&Group_data,
                                                          "No. Base 1 GPS Rtcm19 Received", 0};
    // A single RTCM 20 counter, whereas CBase_gps_status splits type 20 into L1 and L2 counts.
    TScalar<unsigned short> No_base_1_GPS_rtcm20_received{&Group_data,
                                                          "No. Base 1 GPS Rtcm20 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_rtcm21_received{&Group_data,
                                                          "No. Base 1 GPS Rtcm21 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_rtcm23_received{&Group_data,
                                                          "No. Base 1 GPS Rtcm23 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_rtcm24_received{&Group_data,
                                                          "No. Base 1 GPS Rtcm24 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_rtcm59_received{&Group_data,
                                                          "No. Base 1 GPS Rtcm59 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_cmr0_received{&Group_data, "No. Base 1 GPS Cmr0 Received",
                                                        0};
    TScalar<unsigned short> No_base_1_GPS_cmr1_received{&Group_data, "No. Base 1 GPS Cmr1 Received",
                                                        0};
    TScalar<unsigned short> No_base_1_GPS_cmr2_received{&Group_data, "No. Base 1 GPS Cmr2 Received",
                                                        0};
    TScalar<unsigned short> No_base_1_GPS_cmr94_received{&Group_data,
                                                         "No. Base 1 GPS Cmr94 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_rtca1_received{&Group_data,
                                                         "No. Base 1 GPS Rtca1 Received", 0};
    TScalar<unsigned short> No_base_1_GPS_other_received{&Group_data,
                                                         "No. Base 1 GPS Other Received", 0};
    TScalar<unsigned short> No_base_1_GPS_bad_parity{&Group_data, "No. Base 1 GPS Bad Parity", 0};
    TScalar<unsigned short> No_base_1_GPS_bad_data{&Group_data, "No. Base 1 GPS Bad Data", 0};
    TScalar<unsigned short> No_base_1_GPS_bad_checksum{&Group_data, "No. Base 1 GPS Bad Checksum",
                                                       0};
    // Start of the base 2 block, with the same twenty-one counters in the same order as base 1.
    TScalar<unsigned short> No_base_2_GPS_bytes_received{&Group_data,
                                                         "No. Base 2 GPS Bytes Received", 0};
    TScalar<unsigned short> No_base_2_GPS_rtcm1_received{&Group_data,
                                                         "No. Base 2 GPS Rtcm1 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_rtcm3_received{&Group_data,
                                                         "No. Base 2 GPS Rtcm3 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_rtcm9_received{&Group_data,
                                                         "No. Base 2 GPS Rtcm9 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_Rtcm18L1_received{&Group_data,
                                                            "No. Base 2 GPS Rtcm18L1 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_Rtcm18L2_received{&Group_data,
                                                            "No. Base 2 GPS Rtcm18L2 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_rtcm19_received{&Group_data,
                                                          "No. Base 2 GPS Rtcm19 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_rtcm20_received{&Group_data,
                                                          "No. Base 2 GPS Rtcm20 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_rtcm21_received{&Group_data,
                                                          "No. Base 2 GPS Rtcm21 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_rtcm23_received{&Group_data,
                                                          "No. Base 2 GPS Rtcm23 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_rtcm24_received{&Group_data,
                                                          "No. Base 2 GPS Rtcm24 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_rtcm59_received{&Group_data,
                                                          "No. Base 2 GPS Rtcm59 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_cmr0_received{&Group_data, "No. Base 2 GPS Cmr0 Received",
                                                        0};
    TScalar<unsigned short> No_base_2_GPS_cmr1_received{&Group_data, "No. Base 2 GPS Cmr1 Received",
                                                        0};
    TScalar<unsigned short> No_base_2_GPS_cmr2_received{&Group_data, "No. Base 2 GPS Cmr2 Received",
                                                        0};
    TScalar<unsigned short> No_base_2_GPS_cmr94_received{&Group_data,
                                                         "No. Base 2 GPS Cmr94 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_rtca1_received{&Group_data,
                                                         "No. Base 2 GPS Rtca1 Received", 0};
    TScalar<unsigned short> No_base_2_GPS_other_received{&Group_data,
                                                         "No. Base 2 GPS Other Received", 0};
    TScalar<unsigned short> No_base_2_GPS_bad_parity{&Group_data, "No. Base 2 GPS Bad Parity", 0};
    TScalar<unsigned short> No_base_2_GPS_bad_data{&Group_data, "No. Base 2 GPS Bad Data", 0};
    TScalar<unsigned short> No_base_2_GPS_bad_checksum{&Group_data, "No. Base 2 GPS Bad Checksum",
                                                       0};
    // Auxiliary receivers have only received and rejected counts here, unlike the primary and
    // secondary blocks.
    TScalar<unsigned short> No_aux_1_GPS_msgs_received{&Group_data, "No. Aux 1 GPS Msgs Received",
                                                       0};
    TScalar<unsigned short> No_aux_1_GPS_msgs_rejected{&Group_data, "No. Aux 1 GPS Msgs Rejected",
                                                       0};
    TScalar<unsigned short> No_aux_2_GPS_msgs_received{&Group_data, "No. Aux 2 GPS Msgs Received",
                                                       0};
    TScalar<unsigned short> No_aux_2_GPS_msgs_rejected{&Group_data, "No. Aux 2 GPS Msgs Rejected",
                                                       0};
    // The NMEA port and the real-time output port each have a write-failure count followed by a
    // one-byte port-in-use field with no default.
    TScalar<unsigned short> No_nmea_com_write_failures{&Group_data, "No. Nmea Com Write Failures",
                                                       0};
    TScalar<unsigned char> Nmea_com_port_in_use{&Group_data, "Nmea Com Port In Use"};
    TScalar<unsigned short> No_rt_output_com_write_failures{&Group_data,
                                                            "No. Rt_output Com Write Failures", 0};
    TScalar<unsigned char> Rt_output_com_port_in_use{&Group_data, "Rt_output Com Port In Use"};
    // Gimbal received and rejected counts, both defaulting to 0.
    TScalar<unsigned short> No_gimbal_msgs_received{&Group_data, "No. Gimbal Msgs Received", 0};
    TScalar<unsigned short> No_gimbal_msgs_rejected{&Group_data, "No. Gimbal Msgs Rejected", 0};
    // An address held as one unsigned long; this class gives it no dotted or string form.
    TScalar<unsigned long> Control_port_IP_address{&Group_data, "Control Port IP Address"};
    // The control-port fields form a block: error transaction number, details of the last rejected
    // message, the error code, the rejected and received counts, and the last message ID.
    TScalar<unsigned short> Control_port_error_msg_trans_num{&Group_data,
                                                             "Control Port Error Msg Trans Num"};
    // This and the next three fields describe one rejected control-port message: its ID, size,
    // expected size and transaction number.
    TScalar<unsigned short> Control_port_rejected_msg_ID{&Group_data,
                                                         "Control Port Rejected Msg ID"};
    TScalar<unsigned short> Control_port_rejected_msg_size{&Group_data,
                                                           "Control Port Rejected Msg Size"};
    TScalar<unsigned short> Control_port_rejected_msg_expected_size{
        &Group_data, "Control Port Rejected Msg Expected Size"};
    TScalar<unsigned short> Control_port_rejected_msg_trans_num{
        &Group_data, "Control Port Rejected Msg Trans Num"};
    // A bit field, so it is never shown as not available. No TBit_range claims any of its bits in
    // this class, so its claimed mask stays empty.
    TBit_field<unsigned long> Control_port_error_code{&Group_data, "Control Port Error Code", 0};
    TScalar<unsigned short> No_control_port_msgs_rejected{&Group_data,
                                                          "No. Control Port Msgs Rejected", 0};
    TScalar<unsigned short> No_control_port_msgs_received{&Group_data,
                                                          "No. Control Port Msgs Received", 0};
    // The ID and error fields from here through the data ports carry no default, while the write
    // counts pass 0.
    TScalar<unsigned short> Control_port_last_msg_ID{&Group_data, "Control Port Last Msg ID"};
    TScalar<unsigned short> NVM_read_failure_msg_ID{&Group_data, "NVM Read Failure Msg ID"};
    TScalar<unsigned short> Display_port_error{&Group_data, "Display Port Error"};
    TScalar<unsigned short> No_display_port_writes{&Group_data, "No. Display Port Writes", 0};
    // Data ports 1 to 3 each have the same three fields: error, write count defaulting to 0, and
    // IP address.
    TScalar<unsigned short> Data_port_1_error{&Group_data, "Data Port 1 Error"};
    TScalar<unsigned short> No_data_port_1_writes{&Group_data, "No. Data Port 1 Writes", 0};
    TScalar<unsigned long> Data_port_1_IP_address{&Group_data, "Data Port 1 IP Address"};
    TScalar<unsigned short> Data_port_2_error{&Group_data, "Data Port 2 Error"};
    TScalar<unsigned short> No_data_port_2_writes{&Group_data, "No. Data Port 2 Writes", 0};
    TScalar<unsigned long> Data_port_2_IP_address{&Group_data, "Data Port 2 IP Address"};
    TScalar<unsigned short> Data_port_3_error{&Group_data, "Data Port 3 Error"};
    TScalar<unsigned short> No_data_port_3_writes{&Group_data, "No. Data Port 3 Writes", 0};
    TScalar<unsigned long> Data_port_3_IP_address{&Group_data, "Data Port 3 IP Address"};
    // NVM write failures are split into a count defaulting to 0 and an error value with no
    // default; NVM_read_failure_msg_ID sits apart, further up.
    TScalar<unsigned short> No_NVM_write_failures{&Group_data, "No. NVM Write Failures", 0};
    TScalar<unsigned short> NVM_write_failure_error{&Group_data, "NVM Write Failure Error"};
    // The only char* field in the group, with 20 as its third argument.
    TScalar<char*> Dead_task_name{&Group_data, "Dead Task Name", 20};
    // The last field, so a field added after it leaves every earlier position unchanged.
    TScalar<unsigned short> No_base_gps_position_msgs{&Group_data, "No. Base Gps Position Msgs", 0};
};
