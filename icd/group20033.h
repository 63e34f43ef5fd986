#pragma once

#include "icd_base.h"
#include "item_arrayS.h"

// Measurement residuals of the integrated navigator's Kalman filter (20033)
// and of the KAR filter (20043) with their RMS: both arrays hold "Number of
// Measurements" elements; "Meas reject" always holds 3 words.
class CKf_residuals : public CGroup_base
{
public:
    static constexpr int MAX_MEASUREMENTS = 81;

    // Builds the layout for the given count; the fields keep their values.
    void Set_counts(int nMeasurements);
    // After receipt: lays the arrays out by the received count, clamped to the
    // capacity, and returns it.
    int Apply_counts() override;

    TScalar<double> Update_time{&Group_data, "Update Time"};
    TScalar<unsigned short> Number_of_measurements{&Group_data, "Number of Measurements"};
    TItem_array<TScalar<double>> Meas_res{&Group_data, "meas_res", MAX_MEASUREMENTS};
    TItem_array<TScalar<double>> RMSmeas_res{&Group_data, "RMSmeas_res", MAX_MEASUREMENTS};
    TItem_array<TBit_field<unsigned long>> Meas_reject{&Group_data, "Meas reject", 3};

protected:
    CKf_residuals(const char* name, unsigned short number, unsigned char* buffer,
                  unsigned short size);
};

class CGroup20033 : public CKf_residuals
{
public:
    static constexpr unsigned short kNumber = 20033;
    explicit CGroup20033(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CKf_residuals("Group 20033", kNumber, buffer, size)
    {
    }
};

class CGroup20043 : public CKf_residuals
{
public:
    static constexpr unsigned short kNumber = 20043;
    explicit CGroup20043(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CKf_residuals("Group 20043", kNumber, buffer, size)
    {
    }
};
