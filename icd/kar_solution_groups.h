/*
 * Declares two message groups whose payload fields hang off the base's Group_data composite in
 * declaration order, which is also their wire order. Both nest CKar_data records, so lookup paths
 * run through the record's name, e.g. "Wide Lane KAR Solution/Cycle Slip Size/Cycle Slip Size 3".
 */
#pragma once

#include "kar_data.h"

// Solution status with ambiguity search results.

// Integrated solution: satellites in use and the wide and narrow lane ambiguity searches.
class CGroup20035 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20035;
    explicit CGroup20035(unsigned char* buffer = nullptr, unsigned short size = 0);

    // Unlike in CGroup20036, the SV count, base SV and solution status here are unsigned short.
    TScalar<unsigned short> Number_of_SVs_in_solution{&Group_data, "Number of SV's In Solution"};
    TScalar<unsigned short> Base_SV{&Group_data, "Base SV"};
    TScalar<float> A_priori_P_DOP{&Group_data, "A priori P DOP"};
    TScalar<float> Baseline_length{&Group_data, "Baseline Length"};
    TScalar<unsigned short> Solution_status{&Group_data, "Solution Status"};
    // No count governs this array, and its used count starts at capacity, so all 12 elements stay
    // in the wire image.
    TItem_array<TScalar<unsigned char>> PRN_to_measurement_assignment{
        &Group_data, "PRN to Measurement Assignment", 12};
    CKar_data Wide_lane_KAR_solution{&Group_data, "Wide Lane KAR Solution"};
    CKar_data Narrow_lane_KAR_solution{&Group_data, "Narrow Lane KAR Solution"};
};

// Dual-antenna heading solution with its ambiguity search.
class CGroup20036 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 20036;
    explicit CGroup20036(unsigned char* buffer = nullptr, unsigned short size = 0);

    // The names match those in CGroup20035 but the type is unsigned char, so the two layouts
    // differ even where the paths are the same.
    TScalar<unsigned char> Number_of_SVs_in_solution{&Group_data, "Number of SV's In Solution"};
    TScalar<unsigned char> Base_SV{&Group_data, "Base SV"};
    TScalar<float> A_priori_P_DOP{&Group_data, "A priori P DOP"};
    TScalar<float> A_posteriori_P_DOP{&Group_data, "A posteriori P DOP"};
    TScalar<float> Computed_antenna_separation{&Group_data, "Computed Antenna Separation"};
    TScalar<unsigned char> Solution_status{&Group_data, "Solution Status"};
    TItem_array<TScalar<unsigned char>> PRN_to_measurement_assignment{
        &Group_data, "PRN to Measurement Assignment", 12};
    CKar_data DAHS_KAR_solution_status{&Group_data, "DAHS KAR Solution Status"};
    TScalar<double> DAHS_heading{&Group_data, "DAHS heading"};
    TScalar<double> DAHS_heading_RMS_error{&Group_data, "DAHS heading RMS error"};
};
