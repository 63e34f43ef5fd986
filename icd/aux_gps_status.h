/*
 * Declares one layout of receiver process counters used under two group numbers, 20022 and 20023,
 * whose classes differ only in title and number. The base constructor is protected, so the layout
 * is built through a numbered subclass. That subclass passes its title, kNumber, and either a
 * buffer to view or null for a buffer of its own. Every field attaches to Group_data in
 * declaration order, and that order fixes the order in which the record is read.
 */
#pragma once

#include "icd_base.h"

// Auxiliary receiver processes.

// Auxiliary receiver 1 (20022) and 2 (20023) process counters.
class CAux_gps_status : public CGroup_base
{
protected:
    // CGroup_base is built before the fields below exist, so this constructor's body, which runs
    // after them, is where Finish is called.
    CAux_gps_status(const char* name, unsigned short number, unsigned char* buffer,
                    unsigned short size);

public:
    TScalar<unsigned long> No_of_processor_calls{&Group_data, "No. of Processor Calls"};
    TScalar<unsigned long> No_messages_received{&Group_data, "No. Messages Received"};
    TScalar<unsigned long> No_messages_rejected{&Group_data, "No. Messages Rejected"};
    TScalar<unsigned long> No_gpgga_messages_received{&Group_data, "No. Gpgga Messages Received"};
    TScalar<unsigned long> No_gpgsa_messages_received{&Group_data, "No. Gpgsa Messages Received"};
    TScalar<unsigned long> No_gpgst_messages_received{&Group_data, "No. Gpgst Messages Received"};
    TScalar<unsigned long> No_gpgsv_messages_received{&Group_data, "No. Gpgsv Messages Received"};
    TScalar<unsigned long> No_other_messages_received{&Group_data, "No. Other Messages Received"};
    TScalar<unsigned long> No_of_checksum_errors{&Group_data, "No. of Checksum Errors"};
    TScalar<unsigned long> Aux_gps_baud_rate{&Group_data, "Aux Gps Baud Rate"};
    TScalar<unsigned long> No_of_characters_received{&Group_data, "No. of Characters Received"};
    // Aux_gps_port and Last_decode_message_rejected are the only char* fields here, and the only
    // fields given a third argument (18 and 6).
    TScalar<char*> Aux_gps_port{&Group_data, "Aux Gps Port", 18};
    // The one unsigned short among the unsigned long counters of this group.
    TScalar<unsigned short> No_of_scheduler_proxy_exceptions{&Group_data,
                                                             "No. of Scheduler Proxy Exceptions"};
    TScalar<unsigned long> No_ascii_parse_messages_rejected{&Group_data,
                                                            "No. Ascii Parse Messages Rejected"};
    TScalar<unsigned long> No_decode_messages_rejected{&Group_data, "No. Decode Messages Rejected"};
    TScalar<char*> Last_decode_message_rejected{&Group_data, "last Decode Message Rejected", 6};
    TScalar<unsigned long> No_gpzda_messages_received{&Group_data, "No. Gpzda Messages Received"};
};

class CGroup20022 : public CAux_gps_status
{
public:
    static constexpr unsigned short kNumber = 20022;
    explicit CGroup20022(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CAux_gps_status("Group 20022", kNumber, buffer, size)
    {
    }
};

class CGroup20023 : public CAux_gps_status
{
public:
    static constexpr unsigned short kNumber = 20023;
    explicit CGroup20023(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CAux_gps_status("Group 20023", kNumber, buffer, size)
    {
    }
};
