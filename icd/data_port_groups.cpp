#include "data_port_groups.h"

#include <algorithm>

CData_port_groups::CData_port_groups(const char* name, unsigned short number, unsigned char* buffer,
                                     unsigned short allocatedSize)
    : CMessage_base(name, number, buffer, allocatedSize)
{
    Finish();
    // A view never writes into the buffer it looks at.
    if (!OwnsBuffer()) {
        Data_port_groups.Set_number_used(0);
        Rebind();
        return;
    }
    Set_counts(0);
    // The rate moved onto the array's bytes; a new message carries its default.
    Data_port_output_rate.Set_default();
}

void CData_port_groups::Set_counts(unsigned numGroups)
{
    ZEL_ASSERT_TEXT(numGroups <= MAXIMUM_GROUPS, "numGroups <= MAXIMUM_GROUPS");
    Number_of_groups_for_data.Set(static_cast<unsigned short>(numGroups));
    Data_port_groups.Set_number_used(static_cast<int>(numGroups));
    RebindAfterCounts();
}

int CData_port_groups::Apply_counts()
{
    // A received count never exceeds the array: clamp it.
    const int used =
        static_cast<int>(std::min<unsigned>(Number_of_groups_for_data.Get(), MAXIMUM_GROUPS));
    Data_port_groups.Set_number_used(used);
    Rebind();
    return used;
}
