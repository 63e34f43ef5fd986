#include "message34.h"

#include <algorithm>

CMessage34::CMessage34(unsigned char* buffer, unsigned short size)
    : CMessage_base("COM Port Setup", kNumber, buffer, size)
{
    Finish();
    // A view never writes into the buffer it looks at.
    if (OwnsBuffer()) {
        Set_counts(0);
    } else {
        Port_parameters.Set_number_used(0);
        Rebind();
    }
}

void CMessage34::Set_counts(unsigned numPorts)
{
    ZEL_ASSERT_TEXT(numPorts <= MAX_PORTS, "numPorts <= MAX_PORTS");
    Number_of_ports.Set(static_cast<unsigned short>(numPorts));
    if (Port_parameters.Get_number_used() == static_cast<int>(numPorts))
        return;
    Port_parameters.Set_number_used(static_cast<int>(numPorts));
    RebindAfterCounts();
    Port_parameters.Set_default();
    Port_mask.Set_default();
}

int CMessage34::Apply_counts()
{
    // A received count never exceeds the array: clamp it.
    const int used = static_cast<int>(std::min<unsigned>(Number_of_ports.Get(), MAX_PORTS));
    Port_parameters.Set_number_used(used);
    Rebind();
    return used;
}
