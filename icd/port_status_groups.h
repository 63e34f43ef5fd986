/*
 * Declares the status groups of the logging, display port, data port and NVM processes. The
 * logging and data-port groups each have a protected shared base whose constructor calls Finish(),
 * with leaf classes supplying only name and number. For data ports the leaves also supply the
 * labels of the two message counters. Each field is a TScalar built against Group_data in
 * declaration order.
 */
#pragma once

#include "icd_base.h"

// Ethernet ports, logging and NVM processes.

// Logging (20020) and backup logging (20045) process.
class CLogging_status : public CGroup_base
{
protected:
    // Protected, so it is reached only through CGroup20020 and CGroup20045, which pass identical
    // field sets under different numbers.
    CLogging_status(const char* name, unsigned short number, unsigned char* buffer,
                    unsigned short size);

public:
    TScalar<unsigned long> No_of_MPA_request_failures{&Group_data, "No. of MPA Request Failures"};
    TScalar<char*> Name_of_message_failed{&Group_data, "Name of message failed", 16};
    // Last_MPA_failure_status is a signed short in every group of this header.
    TScalar<short> Last_MPA_failure_status{&Group_data, "Last MPA Failure Status"};
    TScalar<char*> Name_of_current_logging_state{&Group_data, "Name of current logging state", 16};
    // Error values are signed long, unlike the unsigned counters around them.
    TScalar<long> Last_logging_command_error{&Group_data, "Last Logging Command Error"};
    TScalar<long> Last_logging_write_error{&Group_data, "Last Logging Write Error"};
    TScalar<unsigned long> Number_of_logging_port_writes{&Group_data,
                                                         "Number of Logging Port Writes"};
    TScalar<unsigned long> Number_of_bytes_logged{&Group_data, "Number of Bytes Logged"};
    TScalar<unsigned long> Number_of_buffers_logged{&Group_data, "Number of Buffers Logged"};
};

class CGroup20020 : public CLogging_status
{
public:
    static constexpr unsigned short kNumber = 20020;
    // Calls the protected base, which has already called Finish() before this body runs; fields
    // added here would be constructed after it.
    explicit CGroup20020(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CLogging_status("Group 20020", kNumber, buffer, size)
    {
    }
};

class CGroup20045 : public CLogging_status
{
public:
    static constexpr unsigned short kNumber = 20045;
    explicit CGroup20045(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CLogging_status("Group 20045", kNumber, buffer, size)
    {
    }
};

// Display port process.
class CGroup20025 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20025;
    explicit CGroup20025(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Shares its first five fields and Scheduler_proxies with CData_port_status, but has no IP
    // address or port number, and its message counters name message 51.
    TScalar<unsigned long> No_of_failed_MPA_requests{&Group_data, "No. of Failed MPA Requests", 0};
    TScalar<short> Last_MPA_failure_status{&Group_data, "Last MPA Failure Status"};
    TScalar<unsigned long> No_of_port_reconfigurations{&Group_data, "No. of Port Reconfigurations",
                                                       0};
    TScalar<long> Last_port_error{&Group_data, "Last Port Error"};
    TScalar<unsigned long> No_of_port_writes{&Group_data, "No. of Port Writes", 0};
    TScalar<unsigned long> No_of_message_51_accepted{&Group_data, "No. of Message 51 Accepted", 0};
    TScalar<unsigned long> No_of_message_51_rejected{&Group_data, "No. of Message 51 Rejected", 0};
    TScalar<unsigned long> Scheduler_proxies{&Group_data, "Scheduler Proxies", 0};
};

// Data port processes (20026, 20044, 20047); they differ in the message whose acceptance they
// count.
class CData_port_status : public CGroup_base
{
protected:
    // acceptedName and rejectedName become the labels of the two message counters.
    CData_port_status(const char* name, unsigned short number, unsigned char* buffer,
                      unsigned short size, const char* acceptedName, const char* rejectedName);

public:
    TScalar<unsigned long> No_of_failed_MPA_requests{&Group_data, "No. of Failed MPA Requests", 0};
    TScalar<short> Last_MPA_failure_status{&Group_data, "Last MPA Failure Status"};
    TScalar<unsigned long> No_of_port_reconfigurations{&Group_data, "No. of Port Reconfigurations",
                                                       0};
    TScalar<long> Last_port_error{&Group_data, "Last Port Error"};
    TScalar<unsigned long> No_of_port_writes{&Group_data, "No. of Port Writes", 0};
    // Named by the constructor after the message each port counts.
    TScalar<unsigned long> No_of_message_accepted;
    TScalar<unsigned long> No_of_message_rejected;
    TScalar<unsigned long> Scheduler_proxies{&Group_data, "Scheduler Proxies", 0};
    // The IP address is held as an unsigned long and the port as an unsigned short, both after the
    // scheduler count.
    TScalar<unsigned long> IP_address{&Group_data, "IP Address"};
    TScalar<unsigned short> Port_number{&Group_data, "Port Number"};
};

class CGroup20026 : public CData_port_status
{
public:
    static constexpr unsigned short kNumber = 20026;
    // 20026 and 20044 pass the same message-52 labels, so their fields cannot be told apart by
    // label, only by group number.
    explicit CGroup20026(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CData_port_status("Group 20026", kNumber, buffer, size, "No. of Message 52 Accepted",
                            "No. of Message 52 Rejected")
    {
    }
};

class CGroup20044 : public CData_port_status
{
public:
    static constexpr unsigned short kNumber = 20044;
    explicit CGroup20044(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CData_port_status("Group 20044", kNumber, buffer, size, "No. of Message 52 Accepted",
                            "No. of Message 52 Rejected")
    {
    }
};

class CGroup20047 : public CData_port_status
{
public:
    static constexpr unsigned short kNumber = 20047;
    // Counts message 62 instead of 52.
    explicit CGroup20047(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CData_port_status("Group 20047", kNumber, buffer, size, "No. of Message 62 Accepted",
                            "No. of Message 62 Rejected")
    {
    }
};

// NVM process.
class CGroup20027 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20027;
    explicit CGroup20027(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Unlike the other groups in this header, the NVM counters are unsigned short, not unsigned
    // long.
    TScalar<unsigned short> No_of_failed_MPA_requests{&Group_data, "No. of Failed MPA Requests", 0};
    TScalar<short> Last_MPA_failure_status{&Group_data, "Last MPA Failure Status"};
    TScalar<unsigned short> No_of_write_failures{&Group_data, "No. of Write Failures", 0};
    TScalar<long> Write_failure_error_num{&Group_data, "Write Failure Error Num"};
    TScalar<unsigned short> No_of_save_requests{&Group_data, "No. of Save Requests", 0};
    TScalar<unsigned short> No_of_save_success{&Group_data, "No. of Save Success", 0};
};
