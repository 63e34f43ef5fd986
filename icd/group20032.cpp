#include "group20032.h"

#include "kept_values.h"

#include <algorithm>

CGroup20032::CGroup20032(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20032", kNumber, buffer, size)
{
    Finish();
    // A view of a shared receive buffer only lays itself out: writing counts
    // there would overwrite the record being read.
    if (OwnsBuffer()) {
        Set_counts(0);
    } else {
        Z.Set_number_used(0);
        R.Set_number_used(0);
        Rebind();
    }
}

void CGroup20032::Set_counts(int nMeasurements)
{
    ZEL_ASSERT(nMeasurements <= MAX_MEASUREMENTS);
    ZEL_ASSERT(nMeasurements >= 0);
    CKept_values kept(Group_data);
    Z.Set_number_used(nMeasurements);
    R.Set_number_used(nMeasurements);
    RebindAfterCounts();
    kept.Restore();
    Number_of_measurements.Set(static_cast<unsigned short>(nMeasurements));
}

int CGroup20032::Apply_counts()
{
    const int nMeasurements = std::min<int>(Number_of_measurements.Get(), MAX_MEASUREMENTS);
    Z.Set_number_used(nMeasurements);
    R.Set_number_used(nMeasurements);
    Rebind();
    return nMeasurements;
}
