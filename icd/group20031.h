#pragma once

#include "icd_base.h"
#include "item_arrayS.h"

// Error states of the integrated navigator's Kalman filter (20031) and of the
// KAR filter (20041) with their RMS: both state arrays hold "Number of States"
// elements; "State Selection Index" always holds 4 words.
class CKf_error_states : public CGroup_base
{
public:
    static constexpr int MAX_STATES = 110;

    // Builds the layout for the given count; the fields keep their values.
    void Set_counts(int nStates);
    // After receipt: lays the arrays out by the received count, clamped to the
    // capacity, and returns it.
    int Apply_counts() override;

    TScalar<double> Update_time{&Group_data, "Update Time"};
    TScalar<unsigned short> Number_of_states{&Group_data, "Number of States", 110};
    TItem_array<TBit_field<unsigned long>> State_selection_index{&Group_data,
                                                                 "State Selection Index", 4};
    TItem_array<TScalar<double>> X_minus{&Group_data, "x_minus", MAX_STATES};
    TItem_array<TScalar<double>> Rms_minus{&Group_data, "rms_minus", MAX_STATES};

protected:
    CKf_error_states(const char* name, unsigned short number, unsigned char* buffer,
                     unsigned short size);
};

class CGroup20031 : public CKf_error_states
{
public:
    static constexpr unsigned short kNumber = 20031;
    explicit CGroup20031(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CKf_error_states("Group 20031", kNumber, buffer, size)
    {
    }
};

class CGroup20041 : public CKf_error_states
{
public:
    static constexpr unsigned short kNumber = 20041;
    explicit CGroup20041(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CKf_error_states("Group 20041", kNumber, buffer, size)
    {
    }
};
