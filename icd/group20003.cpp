/*
 * Lays out the heading filter group by its two counts, one for the four state arrays and one for
 * the two residual arrays. Use sets how many elements of each array are used. Set_counts builds a
 * layout for sending, and Apply_counts follows the received count fields.
 */
#include "group20003.h"

#include "kept_values.h"

#include <algorithm>

CGroup20003::CGroup20003(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20003", kNumber, buffer, size)
{
    Finish();
    // A view of a shared receive buffer only lays itself out: writing counts
    // there would overwrite the record being read.
    if (OwnsBuffer()) {
        Set_counts(0, 0);
    } else {
        Use(0, 0);
        Rebind();
    }
}

void CGroup20003::Use(int nStates, int nMeasurements)
{
    for (auto* states : {&X_minus, &Rms_minus, &X_plus, &Rms_plus})
        states->Set_number_used(nStates);
    Meas_res.Set_number_used(nMeasurements);
    RMSmeas_res.Set_number_used(nMeasurements);
}

void CGroup20003::Set_counts(int nStates, int nMeasurements)
{
    ZEL_ASSERT(nStates <= MAX_STATES);
    ZEL_ASSERT(nMeasurements <= MAX_MEASUREMENTS);
    ZEL_ASSERT(nStates >= 0 && nMeasurements >= 0);
    // Saves the field values before the layout moves. Restore runs before the counts are written,
    // so the saved old counts do not replace the new ones.
    CKept_values kept(Group_data);
    Use(nStates, nMeasurements);
    RebindAfterCounts();
    kept.Restore();
    Number_of_states.Set(static_cast<unsigned short>(nStates));
    Number_of_measurements.Set(static_cast<unsigned short>(nMeasurements));
}

int CGroup20003::Apply_counts(int& nStates, int& nMeasurements)
{
    // A received count of 30 states is used as 18, and the field keeps 30.
    nStates = std::min<int>(Number_of_states.Get(), MAX_STATES);
    nMeasurements = std::min<int>(Number_of_measurements.Get(), MAX_MEASUREMENTS);
    Use(nStates, nMeasurements);
    Rebind();
    return nStates;
}

int CGroup20003::Apply_counts()
{
    int nStates = 0;
    int nMeasurements = 0;
    // Only the state count is returned; the measurement count is dropped.
    return Apply_counts(nStates, nMeasurements);
}
