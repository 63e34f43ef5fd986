/*
 * Builds the receiver-counter layout shared by two groups, calling Finish only once every field
 * member is constructed.
 */
#include "aux_gps_status.h"

CAux_gps_status::CAux_gps_status(const char* name, unsigned short number, unsigned char* buffer,
                                 unsigned short size)
    : CGroup_base(name, number, buffer, size)
{
    Finish();
}
