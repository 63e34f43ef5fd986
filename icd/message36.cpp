/*
 * Builds message 36 and keeps the used count of its binary output port array matched to its count
 * field.
 */
#include "message36.h"

#include <algorithm>

CMessage36::CMessage36(unsigned char* buffer, unsigned short size)
    : CMessage_base("Message 36", kNumber, buffer, size)
{
    Finish();
}

void CMessage36::Set_counts(unsigned numPorts)
{
    ZEL_ASSERT_TEXT(numPorts <= MAX_PORTS, "numPorts <= MAX_PORTS");
    Number_of_binary_output_ports.Set(static_cast<unsigned char>(numPorts));
    // Returns early when the count is unchanged, so existing port values survive a repeated call.
    if (Assigned_binary_output_ports.Get_number_used() == static_cast<int>(numPorts))
        return;
    Assigned_binary_output_ports.Set_number_used(static_cast<int>(numPorts));
    RebindAfterCounts();
    Assigned_binary_output_ports.Set_default();
}

int CMessage36::Apply_counts()
{
    // A received count never exceeds the array: clamp it.
    const int used =
        static_cast<int>(std::min<unsigned>(Number_of_binary_output_ports.Get(), MAX_PORTS));
    // A received count above MAX_PORTS uses MAX_PORTS elements, while the count field keeps the
    // received value.
    Assigned_binary_output_ports.Set_number_used(used);
    Rebind();
    return used;
}
