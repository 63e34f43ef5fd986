/*
 * Declares the fixed-layout status groups 20011 to 20016 and 20019, one per device or message
 * process, each holding counters, text and flag fields under Group_data after the common group
 * header. Fields are constructed after CGroup_base, in declaration order, each with Group_data as
 * parent. Then the constructor body calls Finish, which binds the finished layout to a supplied
 * buffer or allocates one. Groups 20012 and 20013 share one layout through CGps_processor_status.
 * None has a count field, so each keeps the base Apply_counts, which returns 0.
 */
#pragma once

#include "icd_base.h"

// Status of the device and message processes: IMU, receivers, NMEA, output, input, real-time
// output.

// IMU process counters.
class CGroup20011 : public CGroup_base
{
public:
    // Written as the default of the header's ICD id. GetNumber returns it, and JustReceived
    // compares the received id with it.
    static constexpr unsigned short kNumber = 20011;
    // With no buffer, Finish allocates a zero-filled one of exactly the layout size and writes
    // every default. With a buffer, the object is a view that is bound but not written, and the
    // size must reach the layout size rounded down to a multiple of 4.
    explicit CGroup20011(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Fixed text of 18 bytes: the third argument gives the length, just as the header's start mark
    // gets its mark's length.
    TScalar<char*> IMU_hardware_interface{&Group_data, "IMU Hardware Interface", 18};
    TScalar<unsigned short> IMU_IO_address{&Group_data, "IMU IO Address"};
    TScalar<unsigned long> No_processor_calls{&Group_data, "No. Processor Calls"};
    TScalar<unsigned long> No_IMU_data_frames{&Group_data, "No. IMU Data Frames"};
    TScalar<unsigned long> No_proxy_exceptions{&Group_data, "No. Proxy Exceptions"};
    TScalar<unsigned long> No_proxies_queued{&Group_data, "No. Proxies Queued"};
    TScalar<unsigned long> No_bad_IMU_data_frame{&Group_data, "No. Bad IMU Data Frame"};
    TScalar<unsigned short> IMU_status_summary_word{&Group_data, "IMU Status Summary Word"};
    // Last data field; the footer after it pads to the next multiple of 4 from the record start
    // before the checksum.
    TScalar<unsigned long> No_time_outs{&Group_data, "No. Time Outs"};
};

// Primary (20012) and secondary (20013) receiver process counters.
class CGps_processor_status : public CGroup_base
{
protected:
    // Protected, so only 20012 and 20013 build it. lastRejectedName becomes the label of
    // Last_decode_msg_rejected, and Finish runs in this body, before any derived constructor body.
    CGps_processor_status(const char* name, unsigned short number, unsigned char* buffer,
                          unsigned short size, const char* lastRejectedName);

public:
    // Declaration order is construction order, so moving a field here moves it in both receiver
    // groups at once.
    TScalar<unsigned long> Num_of_processor_calls{&Group_data, "# of Processor Calls"};
    TScalar<unsigned long> Num_msgs_received{&Group_data, "# Msgs Received"};
    TScalar<unsigned long> Num_msgs_rejected{&Group_data, "# Msgs Rejected"};
    TScalar<unsigned long> Num_pos_msgs_received{&Group_data, "# Pos Msgs Received"};
    TScalar<unsigned long> Num_vel_msgs_received{&Group_data, "# Vel Msgs Received"};
    TScalar<unsigned long> Num_time_recovery_msgs_received{&Group_data,
                                                           "# Time Recovery Msgs Received"};
    TScalar<unsigned long> Num_clock_msgs_received{&Group_data, "# Clock Msgs Received"};
    TScalar<unsigned long> Num_rob_msgs_received{&Group_data, "# Rob Msgs Received"};
    TScalar<unsigned long> Num_dop_msgs_received{&Group_data, "# Dop Msgs Received"};
    TScalar<unsigned long> Num_ephemeris_msgs_received{&Group_data, "# Ephemeris Msgs Received"};
    TScalar<unsigned long> Num_ionospheric_msgs_received{&Group_data,
                                                         "# Ionospheric Msgs Received"};
    TScalar<unsigned long> Num_sat_msgs_received{&Group_data, "# Sat Msgs Received"};
    TScalar<unsigned long> Num_version_msgs_received{&Group_data, "# Version Msgs Received"};
    TScalar<unsigned long> Num_gpzda_msgs_received{&Group_data, "# Gpzda Msgs Received"};
    TScalar<unsigned long> Num_gpgsa_msgs_received{&Group_data, "# Gpgsa Msgs Received"};
    TScalar<unsigned long> Num_ggab_msgs_received{&Group_data, "# Ggab Msgs Received"};
    TScalar<unsigned long> Num_of_checksum_errors{&Group_data, "# of Checksum/Errors"};
    TScalar<unsigned short> Autoconfig_status{&Group_data, "Autoconfig Status"};
    TScalar<unsigned long> Autoconfig_baud_rate{&Group_data, "Autoconfig Baud Rate"};
    TScalar<unsigned long> Num_of_bytes_received{&Group_data, "# of Bytes Received"};
    // 18-byte text, the same length as the IMU interface name in 20011.
    TScalar<char*> Gps_serial_port{&Group_data, "Gps Serial Port", 18};
    TScalar<unsigned short> Num_of_scheduler_proxy_exceptions{&Group_data,
                                                              "# of Scheduler Proxy Exceptions"};
    TScalar<unsigned short> Num_of_setup_msgs_received{&Group_data, "# of Setup Msgs Received"};
    TScalar<unsigned short> Num_of_reset_msgs_received{&Group_data, "# of Reset Msgs Received"};
    TScalar<unsigned long> Num_ascii_parse_msgs_rejected{&Group_data,
                                                         "# Ascii Parse Msgs Rejected"};
    TScalar<unsigned long> Num_binary_parse_msgs_rejected{&Group_data,
                                                          "# Binary Parse Msgs Rejected"};
    TScalar<unsigned long> Num_of_config_msgs_sent{&Group_data, "# of Config Msgs Sent"};
    TScalar<unsigned long> Num_of_baud_rate_detect_msgs_sent{&Group_data,
                                                             "# of Baud Rate Detect Msgs Sent"};
    TScalar<unsigned long> Num_decode_msgs_rejected{&Group_data, "# Decode Msgs Rejected"};
    // It is initialised in the constructor's list, but like every member it is constructed at this
    // declaration's place, between the decode counter and the CPU load.
    TScalar<char*> Last_decode_msg_rejected; // named by the constructor
    // Follows the caller-named field in construction order.
    TScalar<unsigned long> Gps_receiver_cpu_load{&Group_data, "Gps Receiver Cpu Load"};
};

class CGroup20012 : public CGps_processor_status
{
public:
    static constexpr unsigned short kNumber = 20012;
    // Adds no members. Finish has already run in the base constructor, so a member added here
    // would be constructed after the layout was bound.
    explicit CGroup20012(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGps_processor_status("Group 20012", kNumber, buffer, size, "last Decode Msg Rejected")
    {
    }
};

class CGroup20013 : public CGps_processor_status
{
public:
    static constexpr unsigned short kNumber = 20013;
    // Passes its own spelling of the rejected-message field name, which differs from 20012's.
    explicit CGroup20013(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGps_processor_status("Group 20013", kNumber, buffer, size, "Last Decode Msg Rejected")
    {
    }
};

// NMEA output process.
class CGroup20014 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20014;
    explicit CGroup20014(unsigned char* buffer = nullptr, unsigned short size = 0);

    TScalar<unsigned short> Proxy_exceptions{&Group_data, "Proxy Exceptions"};
    TScalar<unsigned short> Proxy_count{&Group_data, "Proxy Count"};
    TScalar<unsigned short> COM_write_failures{&Group_data, "COM Write Failures"};
    TScalar<unsigned long> Schedule_count{&Group_data, "Schedule Count"};
    // Flag word with a default of 0, written when the object allocates its own buffer.
    TBit_field<unsigned long> Nmea_valid_messages{&Group_data, "Nmea Valid Messages", 0};
    TScalar<char*> Com_port{&Group_data, "Com Port", 18};
    TScalar<unsigned long> Num_MPA_request_failures{&Group_data, "Num MPA Request Failures"};
    // 16-byte text, shorter than the 18-byte port name before it.
    TScalar<char*> Name_of_group_failed{&Group_data, "Name of Group Failed", 16};
    // Signed status closing a trio (request failures, 16-byte name, status) that 20015 and 20016
    // open with the same types under other labels.
    TScalar<short> Last_MPA_failure_status{&Group_data, "Last MPA Failure Status"};
};

// Output manager process: posts and bytes per port, acceptance counters.
class CGroup20015 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20015;
    explicit CGroup20015(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Fixed record: no field here sets the length of another, so Apply_counts has nothing to
    // resize.
    TScalar<unsigned long> Num_of_MPA_request_failures{&Group_data, "# of MPA Request Failures"};
    TScalar<char*> Name_of_group_message_failed{&Group_data, "Name of Group/Message Failed", 16};
    TScalar<short> Last_MPA_failure_status{&Group_data, "Last MPA Failure Status"};
    TScalar<unsigned long> Num_of_display_task_posts{&Group_data, "# of Display Task Posts"};
    TScalar<unsigned long> Num_of_display_task_bytes{&Group_data, "# of Display Task Bytes"};
    // Each data port has a posts counter followed by a bytes counter, ports 1 to 3 in order.
    TScalar<unsigned long> Num_of_data_port1_task_posts{&Group_data, "# of Data Port1 Task Posts"};
    TScalar<unsigned long> Num_of_data_port1_task_bytes{&Group_data, "# of Data Port1 Task Bytes"};
    TScalar<unsigned long> Num_of_data_port2_task_posts{&Group_data, "# of Data Port2 Task Posts"};
    TScalar<unsigned long> Num_of_data_port2_task_bytes{&Group_data, "# of Data Port2 Task Bytes"};
    TScalar<unsigned long> Num_of_data_port3_task_posts{&Group_data, "# of Data Port3 Task Posts"};
    TScalar<unsigned long> Num_of_data_port3_task_bytes{&Group_data, "# of Data Port3 Task Bytes"};
    TScalar<unsigned long> Num_of_logging_task_posts{&Group_data, "# of Logging Task Posts"};
    TScalar<unsigned long> Num_of_logging_task_bytes{&Group_data, "# of Logging Task Bytes"};
    TScalar<unsigned long> Num_of_NVM_task_posts{&Group_data, "# of NVM Task Posts"};
    TScalar<unsigned long> Num_of_NVM_task_bytes{&Group_data, "# of NVM Task Bytes"};
    // Accept and reject counters come in pairs, for groups and then for messages.
    TScalar<unsigned long> Num_of_groups_accepted{&Group_data, "# of Groups Accepted"};
    TScalar<unsigned long> Num_of_groups_rejected{&Group_data, "# of Groups Rejected"};
    TScalar<unsigned long> Num_of_enable_group_accepted{&Group_data, "# of Enable Group Accepted"};
    TScalar<unsigned long> Num_of_enable_group_rejected{&Group_data, "# of Enable Group Rejected"};
    TScalar<unsigned long> Num_of_messages_accepted{&Group_data, "# of Messages Accepted"};
    TScalar<unsigned long> Num_of_messages_rejected{&Group_data, "# of Messages Rejected"};
    TScalar<unsigned long> Num_of_enable_message_accepted{&Group_data,
                                                          "# of Enable Message Accepted"};
    TScalar<unsigned long> Num_of_enable_message_rejected{&Group_data,
                                                          "# of Enable Message Rejected"};
};

// Input manager process: control port and message counters.
class CGroup20016 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20016;
    explicit CGroup20016(unsigned char* buffer = nullptr, unsigned short size = 0);

    TScalar<unsigned long> Number_MPA_request_failures{&Group_data, "Number MPA Request Failures"};
    // 16-byte text like the failed-name fields of 20014 and 20015.
    TScalar<char*> CSC_name_for_last_message_failed{&Group_data, "CSC Name for Last Message Failed",
                                                    16};
    TScalar<short> Last_MPA_failure_status{&Group_data, "Last MPA Failure Status"};
    // Addresses are held as single unsigned long scalars, not as text.
    TScalar<unsigned long> PCS_IP_address{&Group_data, "PCS IP Address"};
    TScalar<unsigned long> Controller_IP_address{&Group_data, "Controller IP Address"};
    TScalar<unsigned short> Control_port_number{&Group_data, "Control Port Number"};
    TScalar<unsigned long> Last_control_port_error{&Group_data, "Last Control Port Error"};
    // 8-byte text, the shortest text field in these groups.
    TScalar<char*> Last_port_operation_failed{&Group_data, "Last Port Operation Failed", 8};
    TScalar<unsigned short> Transaction_num_for_last_port_failure{
        &Group_data, "Transaction # for Last Port Failure"};
    TScalar<unsigned short> ID_of_last_rejected_message{&Group_data, "ID of Last Rejected Message"};
    TScalar<unsigned short> Received_size_of_last_rejected_message{
        &Group_data, "Received Size of Last Rejected Message"};
    TScalar<unsigned short> Expected_size_of_last_rejected_message{
        &Group_data, "Expected Size of Last Rejected Message"};
    TScalar<unsigned short> Transaction_num_of_last_rejected_message{
        &Group_data, "Transaction # of Last Rejected Message"};
    // Error flag word with a default of 0.
    TBit_field<unsigned long> Input_manager_error_codes{&Group_data, "Input Manager Error Codes",
                                                        0};
    TScalar<unsigned long> Total_messages_rejected{&Group_data, "Total Messages Rejected"};
    TScalar<unsigned long> Total_messages_received{&Group_data, "Total Messages Received"};
    TScalar<unsigned short> ID_of_last_message_received{&Group_data, "ID of Last Message Received"};
    TScalar<unsigned long> Total_message_sends_missed{&Group_data, "Total Message Sends Missed"};
    TScalar<unsigned long> Total_messages_sent{&Group_data, "Total Messages Sent"};
    TScalar<unsigned short> Message_ID_of_last_NVM_read_failure{
        &Group_data, "Message ID of Last NVM Read Failure"};
    // Signed longs, unlike the unsigned counters above them.
    TScalar<long> Internal_error_number{&Group_data, "Internal Error Number"};
    TScalar<long> Internal_error_auxiliary_number_1{&Group_data,
                                                    "Internal Error Auxiliary Number 1"};
    TScalar<long> Internal_error_auxiliary_number_2{&Group_data,
                                                    "Internal Error Auxiliary Number 2"};
};

// Real-time output process.
class CGroup20019 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20019;
    explicit CGroup20019(unsigned char* buffer = nullptr, unsigned short size = 0);

    // The first six fields repeat 20014's types and order, but the classes share no base, so a
    // change to one does not reach the other.
    TScalar<unsigned short> Proxy_exceptions{&Group_data, "Proxy Exceptions"};
    TScalar<unsigned short> Proxy_count{&Group_data, "Proxy Count"};
    TScalar<unsigned short> COM_write_failures{&Group_data, "COM Write Failures"};
    TScalar<unsigned long> Schedule_count{&Group_data, "Schedule Count"};
    // Flag word defaulting to 0, like 20014's valid-message word.
    TBit_field<unsigned long> Valid_message_flags{&Group_data, "Valid Message Flags", 0};
    TScalar<char*> Com_port{&Group_data, "Com Port", 18};
    // Three doubles, where the other groups hold only integers and text.
    TScalar<double> Current_distance_traveled{&Group_data, "Current Distance Traveled"};
    TScalar<double> Start_distance_traveled{&Group_data, "Start Distance Traveled"};
    TScalar<double> Trigger_interval{&Group_data, "Trigger Interval"};
    // Last data field before the footer.
    TScalar<unsigned long> Event_out_count{&Group_data, "Event Out Count"};
};
