/*
 * Builds message 35 and keeps the used count of its NMEA port array in step with its count field.
 */
#include "message35.h"

#include <algorithm>

CMessage35::CMessage35(unsigned char* buffer, unsigned short size)
    : CMessage_base("Message 35", kNumber, buffer, size)
{
    Finish();
}

void CMessage35::Set_counts(unsigned numPorts)
{
    ZEL_ASSERT_TEXT(numPorts <= MAX_PORTS, "numPorts <= MAX_PORTS");
    Number_of_NMEA_ports.Set(static_cast<unsigned char>(numPorts));
    // If the count is unchanged, the layout and element values are left as they are. Only a change
    // rebinds and resets every used element.
    if (Assigned_NMEA_ports.Get_number_used() == static_cast<int>(numPorts))
        return;
    Assigned_NMEA_ports.Set_number_used(static_cast<int>(numPorts));
    RebindAfterCounts();
    Assigned_NMEA_ports.Set_default();
}

int CMessage35::Apply_counts()
{
    // A received count never exceeds the array: clamp it.
    const int used = static_cast<int>(std::min<unsigned>(Number_of_NMEA_ports.Get(), MAX_PORTS));
    Assigned_NMEA_ports.Set_number_used(used);
    Rebind();
    return used;
}
