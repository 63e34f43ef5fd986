/*
 * Constructors for the port, logging and NVM status groups. Each passes its name and number to
 * CGroup_base and calls Finish() once its fields are constructed.
 */
#include "port_status_groups.h"

CLogging_status::CLogging_status(const char* name, unsigned short number, unsigned char* buffer,
                                 unsigned short size)
    : CGroup_base(name, number, buffer, size)
{
    Finish();
}

CGroup20025::CGroup20025(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20025", kNumber, buffer, size)
{
    Finish();
}

// The two caller-named counters take 0 as their third argument, as their in-class neighbours do;
// callers pass string literals, which last for the whole program.
CData_port_status::CData_port_status(const char* name, unsigned short number, unsigned char* buffer,
                                     unsigned short size, const char* acceptedName,
                                     const char* rejectedName)
    : CGroup_base(name, number, buffer, size), No_of_message_accepted(&Group_data, acceptedName, 0),
      No_of_message_rejected(&Group_data, rejectedName, 0)
{
    Finish();
}

CGroup20027::CGroup20027(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20027", kNumber, buffer, size)
{
    Finish();
}
