#pragma once

#include "icd_base.h"
#include "item_arrayS.h"

// Measurements of the dual-antenna heading filter: "z data" and "r data" hold
// "Number of Measurements" elements.
class CGroup20004 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20004;
    static constexpr int MAX_MEASUREMENTS = 28;

    explicit CGroup20004(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Builds the layout for the given count; the fields keep their values.
    void Set_counts(int nMeasurements);
    // After receipt: lays the arrays out by the received count, clamped to the
    // capacity, and returns it.
    int Apply_counts() override;

    TScalar<double> Measurement_time{&Group_data, "Measurement Time"};
    TScalar<unsigned short> Number_of_measurements{&Group_data, "Number of Measurements", 28};
    TItem_array<TScalar<double>> Z_data{&Group_data, "z data", MAX_MEASUREMENTS};
    TItem_array<TScalar<double>> R_data{&Group_data, "r data", MAX_MEASUREMENTS};
};
