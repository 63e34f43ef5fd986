/*
 * Adds the status windows of ZEL's processes to a window registry. Each of the twelve name
 * constants gets a factory that creates the matching form class. View_windows.cpp calls this
 * first.
 */
#include "process_status_windows.h"

#include "form_gps_status.h"
#include "form_output_status.h"
#include "form_process_status.h"
#include "window_registry.h"

namespace {

// Creates Form from the context and owner the registry passes. The caller gets the new window as
// TFormZelBase*.
template <class Form> WindowFactory Factory()
{
    return [](ViewerContext& context, QWidget* owner) -> TFormZelBase* {
        return new Form(context, owner);
    };
}

} // namespace

// Receivers come in the order primary, secondary, aux, aux 2, between the IMU and system status.
void RegisterProcessStatusWindows(WindowRegistry& registry)
{
    registry.Add(kFormNmeaStatus, Factory<TFormNmeaStatus>());
    registry.Add(kFormRtStatus, Factory<TFormRtStatus>());
    registry.Add(kFormDahsStatus, Factory<TFormDahsStatus>());
    registry.Add(kFormDiscreteStatus, Factory<TFormDiscreteStatus>());
    registry.Add(kFormImuStatus, Factory<TFormImuStatus>());
    registry.Add(kFormPriGpsStatus, Factory<TFormPriGpsStatus>());
    registry.Add(kFormSecGpsStatus, Factory<TFormSecGpsStatus>());
    registry.Add(kFormAuxGpsStatus, Factory<TFormAuxGpsStatus>());
    registry.Add(kFormAux2GpsStatus, Factory<TFormAux2GpsStatus>());
    registry.Add(kFormSystemStatus, Factory<TFormSystemStatus>());
    registry.Add(kFormOmgrStatus, Factory<TFormOmgrStatus>());
    registry.Add(kFormImgrStatus, Factory<TFormImgrStatus>());
}
