/*
 * Builds message 51, whose display group array is laid out by its count field. An owned buffer
 * starts with four filled groups, while a view only takes the four-group layout.
 */
#include "message51.h"

#include <algorithm>

CMessage51::CMessage51(unsigned char* buffer, unsigned short size)
    : CMessage_base("Message 51", kNumber, buffer, size)
{
    Finish();
    // A view never writes into the buffer it looks at.
    if (!OwnsBuffer()) {
        Display_port_groups.Set_number_used(4);
        Rebind();
        return;
    }
    Set_counts(4);
    // Set_counts(4) must come first, because Get_item asserts that the index is below the used
    // count.
    const unsigned short groups[] = {1, 2, 3, 10};
    for (int i = 0; i < 4; ++i)
        Display_port_groups.Get_item(i).Set(groups[i]);
}

void CMessage51::Set_counts(unsigned numGroups)
{
    ZEL_ASSERT_TEXT(numGroups <= MAXIMUM_GROUPS, "numGroups <= MAXIMUM_GROUPS");
    Number_of_groups_for_display.Set(static_cast<unsigned short>(numGroups));
    // There is no early return here, so every call lays the message out again and rewrites
    // Reserved_field, even when the count is unchanged.
    Display_port_groups.Set_number_used(static_cast<int>(numGroups));
    RebindAfterCounts();
    Reserved_field.Set(0);
}

int CMessage51::Apply_counts()
{
    // A received count never exceeds the array: clamp it.
    const int used =
        static_cast<int>(std::min<unsigned>(Number_of_groups_for_display.Get(), MAXIMUM_GROUPS));
    Display_port_groups.Set_number_used(used);
    Rebind();
    Reserved_field.Set(0);
    return used;
}
