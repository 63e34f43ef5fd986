/*
 * Builds group 20000 over a given buffer or its own, finishing the layout after its fields exist.
 */
#include "diagnostic_group.h"

CGroup20000::CGroup20000(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20000", kNumber, buffer, size)
{
    Finish();
}
