#pragma once

#include "scalarS.h"

// One satellite of the GNSS data groups, 20 bytes; every field starts not
// available.
class CSv_record : public CComposite_item
{
public:
    CSv_record(CComposite_item* parent = nullptr, const char* name = "")
        : CComposite_item(parent, name)
    {
    }

    TScalar<unsigned short> SV_PRN_number{this, "SV PRN Number"};
    TScalar<unsigned short> SV_status{this, "SV Status"};
    TScalar<float> SV_azimuth{this, "SV Azimuth"};
    TScalar<float> SV_elevation{this, "SV Elevation"};
    TScalar<float> SV_L1_signal_noise_ratio{this, "SV L1 Signal/Noise Ratio"};
    TScalar<float> SV_L2_signal_noise_ratio{this, "SV L2 Signal/Noise Ratio"};
};
