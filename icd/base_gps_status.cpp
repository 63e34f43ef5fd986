/*
 * Builds the base-port layout shared by two groups, calling Finish only after all field members
 * exist.
 */
#include "base_gps_status.h"

CBase_gps_status::CBase_gps_status(const char* name, unsigned short number, unsigned char* buffer,
                                   unsigned short size)
    : CGroup_base(name, number, buffer, size)
{
    Finish();
}
