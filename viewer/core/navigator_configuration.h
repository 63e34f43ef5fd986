#pragma once

#include "window_list.h"
#include "window_names.h"

// What the vehicle summary needs of the Navigator Configuration dialog
// (kFormFrameControl): whether the operator told ZEL not to
// use the DMI, in which case DMI and IMU failure alerts are not raised. The
// dialog implements it next to its settings base; without the dialog the
// alerts are always raised.
class INavigatorConfiguration
{
public:
    virtual ~INavigatorConfiguration() = default;

    // The "DMI Measurement" selection is "Do not use".
    virtual bool DmiMeasurementNotUsed() const = 0;
};

inline INavigatorConfiguration* FindNavigatorConfiguration(const WindowList& windows)
{
    return windows.Find<INavigatorConfiguration>(QString::fromLatin1(kFormFrameControl));
}
