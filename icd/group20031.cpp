/*
 * Lays out the shared error-state record for groups 20031 and 20041. The constructor finishes the
 * base layout with both arrays empty. Set_counts resizes them together for sending, and
 * Apply_counts resizes them from the received count.
 */
#include "group20031.h"

#include "kept_values.h"

#include <algorithm>

CKf_error_states::CKf_error_states(const char* name, unsigned short number, unsigned char* buffer,
                                   unsigned short size)
    : CGroup_base(name, number, buffer, size)
{
    Finish();
    // A view of a shared receive buffer only lays itself out: writing counts
    // there would overwrite the record being read.
    if (OwnsBuffer()) {
        Set_counts(0);
    } else {
        X_minus.Set_number_used(0);
        Rms_minus.Set_number_used(0);
        Rebind();
    }
}

void CKf_error_states::Set_counts(int nStates)
{
    ZEL_ASSERT(nStates <= MAX_STATES);
    ZEL_ASSERT(nStates >= 0);
    // Holds the field values across the rebind, because changing X_minus's length shifts Rms_minus
    // and the footer to new places.
    CKept_values kept(Group_data);
    X_minus.Set_number_used(nStates);
    Rms_minus.Set_number_used(nStates);
    RebindAfterCounts();
    kept.Restore();
    Number_of_states.Set(static_cast<unsigned short>(nStates));
}

int CKf_error_states::Apply_counts()
{
    // A received count of 200 lays out 110 elements, while Number_of_states still reads 200.
    const int nStates = std::min<int>(Number_of_states.Get(), MAX_STATES);
    X_minus.Set_number_used(nStates);
    Rms_minus.Set_number_used(nStates);
    Rebind();
    return nStates;
}
