#include "message53.h"

#include <algorithm>
#include <cstring>

namespace {
// Rate, two switches, file name and reserved bytes: everything behind the array.
constexpr unsigned kTailBytes = 2 + 1 + 1 + 32 + 32;
} // namespace

CMessage53::CMessage53(unsigned char* buffer, unsigned short size)
    : CMessage_base("Message 53", kNumber, buffer, size)
{
    Finish();
    // A view never writes into the buffer it looks at.
    if (OwnsBuffer()) {
        Set_counts(0);
    } else {
        Logging_port_groups.Set_number_used(0);
        Rebind();
    }
}

void CMessage53::Set_counts(unsigned numGroups)
{
    ZEL_ASSERT_TEXT(numGroups <= MAXIMUM_GROUPS, "numGroups <= MAXIMUM_GROUPS");
    unsigned char tail[kTailBytes];
    std::memcpy(tail, Logging_port_output_rate.Get_data_pointer(), kTailBytes);
    Number_of_logging_groups.Set(static_cast<unsigned short>(numGroups));
    Logging_port_groups.Set_number_used(static_cast<int>(numGroups));
    RebindAfterCounts();
    std::memcpy(Logging_port_output_rate.Get_data_pointer(), tail, kTailBytes);
    Set_checksum();
}

int CMessage53::Apply_counts()
{
    // A received count never exceeds the array: clamp it.
    const int used =
        static_cast<int>(std::min<unsigned>(Number_of_logging_groups.Get(), MAXIMUM_GROUPS));
    Logging_port_groups.Set_number_used(used);
    Rebind();
    return used;
}
