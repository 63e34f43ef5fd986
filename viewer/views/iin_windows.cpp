/*
 * Adds the integrated navigator status, Kalman filter state and measurement windows, faults and
 * moving map to a window registry. Each is keyed by its name constant, with a factory that creates
 * that class.
 */
#include "iin_windows.h"

#include "form_faults.h"
#include "form_iin_status.h"
#include "form_kalman_filter.h"
#include "form_moving_map.h"
#include "window_names.h"
#include "window_registry.h"

namespace {

// A lambda with no captures that creates a Form from the context and owner it is called with. It
// returns the window as TFormZelBase*.
template <class Form> WindowFactory Factory()
{
    return [](ViewerContext& context, QWidget* owner) -> TFormZelBase* {
        return new Form(context, owner);
    };
}

} // namespace

// Adds nine entries, one per window class. View_windows.cpp calls this last.
void RegisterIinWindows(WindowRegistry& registry)
{
    registry.Add(kFormIinStatus, Factory<TFormIinStatus>());
    registry.Add(kFormKfStateStatus, Factory<TFormKfStateStatus>());
    registry.Add(kFormKarKfStateStatus, Factory<TFormKarKfStateStatus>());
    registry.Add(kFormKfMeasurementsStatus, Factory<TFormKfMeasurementsStatus>());
    registry.Add(kFormKarKfMeasurementsStatus, Factory<TFormKarKfMeasurementsStatus>());
    registry.Add(kFormDahsKfStateStatus, Factory<TFormDahsKfStateStatus>());
    registry.Add(kFormDahsKfMeasStatus, Factory<TFormDahsKfMeasStatus>());
    registry.Add(kFormFaults, Factory<TFormFaults>());
    registry.Add(kFormMovingMap, Factory<TFormMovingMap>());
}
