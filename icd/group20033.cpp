/*
 * Lays out the shared residual record for groups 20033 and 20043. The constructor starts with both
 * arrays empty. Set_counts sizes Meas_res and RMSmeas_res together and writes the count for
 * sending. Apply_counts sizes them from the received count.
 */
#include "group20033.h"

#include "kept_values.h"

#include <algorithm>

CKf_residuals::CKf_residuals(const char* name, unsigned short number, unsigned char* buffer,
                             unsigned short size)
    : CGroup_base(name, number, buffer, size)
{
    Finish();
    // A view of a shared receive buffer only lays itself out: writing counts
    // there would overwrite the record being read.
    if (OwnsBuffer()) {
        Set_counts(0);
    } else {
        Meas_res.Set_number_used(0);
        RMSmeas_res.Set_number_used(0);
        Rebind();
    }
}

void CKf_residuals::Set_counts(int nMeasurements)
{
    ZEL_ASSERT(nMeasurements <= MAX_MEASUREMENTS);
    ZEL_ASSERT(nMeasurements >= 0);
    // Holds the field values across the rebind, because resizing Meas_res moves RMSmeas_res,
    // Meas_reject and the footer.
    CKept_values kept(Group_data);
    Meas_res.Set_number_used(nMeasurements);
    RMSmeas_res.Set_number_used(nMeasurements);
    RebindAfterCounts();
    kept.Restore();
    Number_of_measurements.Set(static_cast<unsigned short>(nMeasurements));
}

int CKf_residuals::Apply_counts()
{
    // A received count of 100 lays out 81 elements, and the count field keeps 100.
    const int nMeasurements = std::min<int>(Number_of_measurements.Get(), MAX_MEASUREMENTS);
    Meas_res.Set_number_used(nMeasurements);
    RMSmeas_res.Set_number_used(nMeasurements);
    Rebind();
    return nMeasurements;
}
