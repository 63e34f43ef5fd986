/*
 * Constructors for the load, discrete, heading, status and geoid groups; each passes name and
 * number to CGroup_base and calls Finish() after its fields are built.
 */
#include "process_status_groups.h"

CGroup20005::CGroup20005(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20005", kNumber, buffer, size)
{
    Finish();
}

CGroup20010::CGroup20010(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20010", kNumber, buffer, size)
{
    Finish();
}

CGroup20017::CGroup20017(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20017", kNumber, buffer, size)
{
    Finish();
}

CGroup20018::CGroup20018(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20018", kNumber, buffer, size)
{
    Finish();
}

CGroup20046::CGroup20046(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20046", kNumber, buffer, size)
{
    Finish();
}
