#pragma once

#include "icd_base.h"
#include "item_arrayS.h"

// Measurements of the integrated navigator's Kalman filter: "z" and "r" hold
// "Number of Measurements" elements; the selection index and the construct
// always hold 3 words each.
class CGroup20032 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20032;
    static constexpr int MAX_MEASUREMENTS = 81;

    explicit CGroup20032(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Builds the layout for the given count; the fields keep their values.
    void Set_counts(int nMeasurements);
    // After receipt: lays the arrays out by the received count, clamped to the
    // capacity, and returns it.
    int Apply_counts() override;

    TScalar<double> Measurement_time_1{&Group_data, "Measurement Time 1"};
    TScalar<double> Measurement_time_2{&Group_data, "Measurement Time 2"};
    TScalar<unsigned short> Number_of_measurements{&Group_data, "Number of Measurements"};
    TItem_array<TBit_field<unsigned long>> Measurement_selection_index{
        &Group_data, "Measurement Selection Index", 3};
    TItem_array<TScalar<double>> Z{&Group_data, "z", MAX_MEASUREMENTS};
    TItem_array<TScalar<double>> R{&Group_data, "r", MAX_MEASUREMENTS};
    TItem_array<TBit_field<unsigned long>> Measurement_construct{&Group_data,
                                                                 "Measurement Construct", 3};
};
