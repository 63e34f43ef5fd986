/*
 * Builds both solution groups over the caller's buffer, calling Finish once every member field
 * exists.
 */
#include "kar_solution_groups.h"

CGroup20035::CGroup20035(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20035", kNumber, buffer, size)
{
    Finish();
}

CGroup20036::CGroup20036(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20036", kNumber, buffer, size)
{
    Finish();
}
