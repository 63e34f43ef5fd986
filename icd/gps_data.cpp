/*
 * Handles the satellite count of a GPS data group: reading it clamps the received count and lays
 * the array out by it, and building a group writes the count before the layout.
 */
#include "gps_data.h"

#include <algorithm>

CGps_data::CGps_data(const char* name, unsigned short number, unsigned char* buffer,
                     unsigned short allocatedSize)
    : CGroup_base(name, number, buffer, allocatedSize)
{
    Finish();
}

int CGps_data::Apply_counts()
{
    // A count from the wire never exceeds the array: clamp it.
    const int used = static_cast<int>(std::min<unsigned>(Number_of_SV_visible.Get(), MAX_SV));
    SV_record.Set_number_used(used);
    Rebind();
    return used;
}

void CGps_data::Set_counts(unsigned numSv)
{
    ZEL_ASSERT_TEXT(numSv <= MAX_SV, "numSv <= MAX_SV");
    Number_of_SV_visible.Set(static_cast<unsigned char>(numSv));
    SV_record.Set_number_used(static_cast<int>(numSv));
    // Unlike Apply_counts, this first writes the count field and then rebinds.
    RebindAfterCounts();
}
