/*
 * Registers the settings and logging dialogs with the window registry. Most names map to their own
 * form class through Factory. Six settings windows share TFormRegisteredSettings, built by
 * Registered from a window name and lists of message and group numbers. Each factory creates a new
 * window, with the given context and owner, on every call.
 */
#include "dialog_windows.h"

#include "form_amt_control.h"
#include "form_compare_config.h"
#include "form_dahs_installation.h"
#include "form_disk_logging.h"
#include "form_display_port.h"
#include "form_distance_based.h"
#include "form_ethernet_logging.h"
#include "form_events.h"
#include "form_frame_control.h"
#include "form_general_data.h"
#include "form_gps_installation.h"
#include "form_installation.h"
#include "form_ip_address.h"
#include "form_modem_base_settings.h"
#include "form_output_port.h"
#include "form_registered_settings.h"
#include "form_sbas_settings.h"
#include "form_scsi_logging.h"
#include "form_user_accuracy.h"
#include "window_registry.h"

namespace {

// The lambda captures nothing, so each form class gets one plain factory. Form needs a constructor
// that takes (ViewerContext&, QWidget*).
template <class Form> WindowFactory Factory()
{
    return [](ViewerContext& context, QWidget* owner) -> TFormZelBase* {
        return new Form(context, owner);
    };
}

// Captures the name pointer and copies of both vectors, so every window this factory creates gets
// the same lists. groups defaults to empty.
WindowFactory Registered(const char* name, std::vector<unsigned short> messages,
                         std::vector<unsigned short> groups = {})
{
    return [name, messages, groups](ViewerContext& context, QWidget* owner) -> TFormZelBase* {
        return new TFormRegisteredSettings(context, name, messages, groups, owner);
    };
}

} // namespace

// The order of registration does not set the start order, since StartupEntries sorts by
// kStartupWindows. A later Add of one of these names replaces its factory.
void RegisterDialogWindows(WindowRegistry& registry)
{
    registry.Add(kFormCompareConfig, Factory<TFormCompareConfig>());
    registry.Add(kFormEvents, Factory<TFormEvents>());
    registry.Add(kFormDistanceBased, Factory<TFormDistanceBased>());
    registry.Add(kFormUserAccuracy, Factory<TFormUserAccuracy>());
    registry.Add(kFormIpAddress, Factory<TFormIpAddress>());
    registry.Add(kFormDisplayPort, Factory<TFormDisplayPort>());
    registry.Add(kFormFrameControl, Factory<TFormFrameControl>());
    registry.Add(kFormAMTControl, Factory<TFormAMTControl>());
    registry.Add(kFormModemBaseSettings, Factory<TFormModemBaseSettings>());
    registry.Add(kFormOutputPort, Factory<TFormOutputPort>());
    registry.Add(kFormGeneralData, Factory<TFormGeneralData>());
    registry.Add(kFormDahsInstallation, Factory<TFormDahsInstallation>());
    registry.Add(kFormInstallation, Factory<TFormInstallation>());
    registry.Add(kFormGpsInstallation, Factory<TFormGpsInstallation>());
    registry.Add(kFormSbasSettings, Factory<TFormSbasSettings>());
    registry.Add(kFormScsiLogging, Factory<TFormScsiLogging>());
    registry.Add(kFormEthernetLogging, Factory<TFormEthernetLogging>());
    registry.Add(kFormEthernetLogging2, Factory<TFormEthernetLogging2>());
    registry.Add(kFormDiskLogging, Factory<TFormDiskLogging>());
    registry.Add(kFormTimeSync, Registered(kFormTimeSync, {55}));
    registry.Add(kFormIdgpsSettings, Registered(kFormIdgpsSettings, {41}));
    // Calibration Control is the only window here that is given groups as well as a message
    // number.
    registry.Add(kFormCalibrationControl, Registered(kFormCalibrationControl, {57}, {14, 10}));
    registry.Add(kFormZeroVelocityUpdateControl, Registered(kFormZeroVelocityUpdateControl, {25}));
    registry.Add(kFormGravityCorrection, Registered(kFormGravityCorrection, {40}));
    registry.Add(kFormPositionFixControl, Registered(kFormPositionFixControl, {60}));
}
