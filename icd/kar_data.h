/*
 * Declares one ambiguity-search result as a composite whose members lay out its bytes in
 * declaration order. Each member is built with this composite as its parent, and Bind visits
 * children in the order they joined.
 */
#pragma once

#include "icd_base.h"
#include "item_arrayS.h"

// The result of one ambiguity search (wide lane, narrow lane or heading), 74 bytes.
class CKar_data : public CComposite_item
{
public:
    CKar_data(CComposite_item* parent = nullptr, const char* name = "")
        : CComposite_item(parent, name)
    {
    }

    TScalar<unsigned short> Number_of_ambiguities{this, "Number of Ambiguities"};
    TScalar<unsigned short> Number_of_searches{this, "Number of Searches"};
    TScalar<float> SOSR_ratio{this, "SOSR Ratio"};
    TScalar<float> Search_time{this, "Search Time"};
    TScalar<float> Ambiguity_correlation{this, "Ambiguity Correlation"};
    TScalar<float> ADOP{this, "ADOP"};
    TBit_field<unsigned short> Cycle_slip_flags{this, "Cycle Slip Flags", 0};
    TItem_array<TScalar<short>> Cycle_slip_size{this, "Cycle Slip Size", 12};
    TItem_array<TScalar<short>> Integer_ambiguities{this, "Integer Ambiguities", 12};
    // FindItem compares names exactly, so paths to this field and the next must keep the leading
    // blank.
    TBit_field<unsigned short> Ambiguities_error_status{this, " Ambiguities Error Status", 0};
    TBit_field<unsigned short> Ambiguities_error_flags{this, " Ambiguities Error Flags", 0};
};
