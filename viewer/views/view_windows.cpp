/*
 * Builds the table of view windows. Each window name constant gets a factory that creates its form
 * class. The process status, diagnostic and integrated navigator windows are then added by their
 * own registration functions, in that order. A caller needs only this one function to fill a
 * registry with every window these files name, and the registry can then create a window from its
 * name, context and owner.
 */
#include "view_windows.h"

#include "form_alarm.h"
#include "form_aux_gps_data.h"
#include "form_base_gps_status.h"
#include "form_command_reply.h"
#include "form_dahs_solution.h"
#include "form_diagnostics.h"
#include "form_geoid_model.h"
#include "form_gps_and_nav_data.h"
#include "form_gps_data.h"
#include "form_iin_solution.h"
#include "form_imu_data.h"
#include "form_message_log.h"
#include "form_scsi_logging_status.h"
#include "form_statistics.h"
#include "form_user_time_data.h"
#include "iin_windows.h"
#include "process_status_windows.h"
#include "window_registry.h"

namespace {

// A lambda with no captures that creates Form from the context and owner the registry passes. The
// caller receives the new window as its TFormZelBase base.
template <class Form> WindowFactory Factory()
{
    return [](ViewerContext& context, QWidget* owner) -> TFormZelBase* {
        return new Form(context, owner);
    };
}

} // namespace

// The windows registered here come first, then the three groups.
void RegisterViewWindows(WindowRegistry& registry)
{
    registry.Add(kFormMessageLog, Factory<TFormMessageLog>());
    registry.Add(kFormCommandReply, Factory<TFormCommandReply>());
    registry.Add(kFormAlarm, Factory<TFormAlarm>());
    registry.Add(kFormImuData, Factory<TFormImuData>());
    registry.Add(kFormStatistics, Factory<TFormStatistics>());
    // Two classes for two Statistics windows: one reads only the version and receiver data, the
    // other also charts processor load.
    registry.Add(kFormStatisticsStatus, Factory<TFormStatisticsStatus>());
    registry.Add(kFormDahsSolution, Factory<TFormDahsSolution>());
    registry.Add(kFormDahsSolutionStatus, Factory<TFormDahsSolutionStatus>());
    registry.Add(kFormIinSolution, Factory<TFormIinSolution>());
    registry.Add(kFormIinSolutionStatus, Factory<TFormIinSolutionStatus>());
    registry.Add(kFormUserTimeData, Factory<TFormUserTimeData>());
    registry.Add(kFormEventData, Factory<TFormEventData>());
    registry.Add(kFormBaseGpsStatus, Factory<TFormBaseGpsStatus>());
    registry.Add(kFormBase2GpsStatus, Factory<TFormBase2GpsStatus>());
    registry.Add(kFormModemState, Factory<TFormModemState>());
    // Two modem state windows, each a class and a name constant of its own.
    registry.Add(kFormModemState2, Factory<TFormModemState2>());
    registry.Add(kFormGeoidModel, Factory<TFormGeoidModel>());
    registry.Add(kFormOmniStarStatus, Factory<TFormOmniStarStatus>());
    registry.Add(kFormGpsData, Factory<TFormGpsData>());
    registry.Add(kFormGpsAndNavData, Factory<TFormGpsAndNavData>());
    registry.Add(kFormAuxGpsData, Factory<TFormAuxGpsData>());
    registry.Add(kFormScsiLoggingStatus, Factory<TFormScsiLoggingStatus>());
    // The process status windows join after all of this file's own entries.
    RegisterProcessStatusWindows(registry);
    RegisterDiagnosticWindows(registry);
    RegisterIinWindows(registry);
}
