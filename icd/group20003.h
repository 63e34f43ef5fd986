#pragma once

#include "icd_base.h"
#include "item_arrayS.h"

// Kalman filter of the dual-antenna heading: error states before and after
// the update with their RMS, measurement residuals with their RMS. The four
// state arrays hold "Number of States" elements, the two residual arrays
// "Number of Measurements".
class CGroup20003 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20003;
    static constexpr int MAX_STATES = 18;
    static constexpr int MAX_MEASUREMENTS = 28;

    explicit CGroup20003(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Builds the layout for the given counts; the fields keep their values.
    void Set_counts(int nStates, int nMeasurements);
    // After receipt: lays the arrays out by the received counts, each clamped
    // to its capacity (the count fields themselves are left as received).
    // Returns the number of states.
    int Apply_counts() override;
    int Apply_counts(int& nStates, int& nMeasurements);

    TScalar<double> Update_time{&Group_data, "Update Time"};
    TScalar<unsigned short> Number_of_states{&Group_data, "Number of States", 18};
    TScalar<unsigned short> Number_of_measurements{&Group_data, "Number of Measurements", 28};
    TItem_array<TScalar<double>> X_minus{&Group_data, "x_minus", MAX_STATES};
    TItem_array<TScalar<double>> Rms_minus{&Group_data, "rms_minus", MAX_STATES};
    TItem_array<TScalar<double>> X_plus{&Group_data, "x_plus", MAX_STATES};
    TItem_array<TScalar<double>> Rms_plus{&Group_data, "rms_plus", MAX_STATES};
    TItem_array<TScalar<double>> Meas_res{&Group_data, "meas_res", MAX_MEASUREMENTS};
    TItem_array<TScalar<double>> RMSmeas_res{&Group_data, "RMSmeas_res", MAX_MEASUREMENTS};
    TBit_field<unsigned long> Meas_reject{&Group_data, "Meas reject", 0};

private:
    void Use(int nStates, int nMeasurements);
};
