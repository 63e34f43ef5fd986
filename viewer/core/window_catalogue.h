#pragma once

#include "window_names.h"

#include <QString>

#include <array>
#include <span>
#include <string_view>

class QWidget;

// The window catalogue: every window of the viewer, built or not, declared
// once. It is three fixed tables:
//   - kWindowCatalogue below: each window's name, caption, how it is shown,
//     the groups it needs on ZEL's display port, and who opens it when no
//     menu item does;
//   - kStartupWindows below: the windows created at program start, in order
//     (all others are created on first use);
//   - the main menu tree (viewer/main/main_menu_tree.cpp): each window's
//     place in the menus and the variant / System mode rules of its item.
// A window library only binds a name of this catalogue to a factory
// (WindowRegistry::Add); whether a window is built is whether it is
// registered.

enum class WindowShow {
    View,  // ShowView: shown, restored if minimised, sized to its design
    Modal, // a settings dialog: run modally after Send to Back
    None,  // shown by the window itself or by what owns it
};

// Groups a window needs on ZEL's display port before it is shown, in the
// order they are asked for; 0 ends the list.
using DisplayGroups = std::array<unsigned short, 8>;

struct CatalogueWindow {
    const char* name;
    // The caption of the window's design.
    const char* caption;
    WindowShow show = WindowShow::View;
    DisplayGroups groups{};
    // The window that opens this one, for a window that no menu item opens
    // (null: the main window, or the window shows itself).
    const char* openedFrom = nullptr;
};

// clang-format off
inline constexpr CatalogueWindow kWindowCatalogue[] = {
    // File
    {.name = kFormCompareConfig, .caption = "Compare ZEL Config"},
    // Settings
    {.name = kFormOutputPort, .caption = "Input/Output Ports Set-up", .show = WindowShow::Modal},
    {.name = kFormEvents, .caption = "Events", .show = WindowShow::Modal},
    {.name = kFormDistanceBased, .caption = "Event Out Trigger Control", .show = WindowShow::Modal},
    {.name = kFormTimeSync, .caption = "Time Synchronization", .show = WindowShow::Modal},
    {.name = kFormGeneralData, .caption = "Initialization Data", .show = WindowShow::Modal},
    {.name = kFormSbasSettings, .caption = "SBAS Settings", .show = WindowShow::Modal},
    {.name = kFormIdgpsSettings, .caption = "Integrated DGPS Settings", .show = WindowShow::Modal},
    {.name = kFormEthernetLogging, .caption = "Ethernet Real-Time Output Control", .show = WindowShow::Modal},
    {.name = kFormDisplayPort, .caption = "Display Port Control", .show = WindowShow::Modal},
    {.name = kFormInstallation, .caption = "Lever Arms & Mounting Angles", .show = WindowShow::Modal},
    {.name = kFormCalibrationControl, .caption = "Calibration Control", .groups = {14}},
    {.name = kFormGpsInstallation, .caption = "GNSS Receiver Configuration", .show = WindowShow::Modal},
    {.name = kFormDahsInstallation, .caption = "DAHS Parameter Setup", .show = WindowShow::Modal},
    {.name = kFormUserAccuracy, .caption = "User Parameter Accuracy", .show = WindowShow::Modal},
    {.name = kFormIpAddress, .caption = "ZEL Internet Address", .show = WindowShow::Modal},
    {.name = kFormZeroVelocityUpdateControl, .caption = "Zero Velocity Update Control", .show = WindowShow::Modal},
    {.name = kFormGravityCorrection, .caption = "Gravity Correction", .show = WindowShow::Modal},
    {.name = kFormPositionFixControl, .caption = "Position Fix Control", .show = WindowShow::Modal},
    // Logging
    {.name = kFormEthernetLogging2, .caption = "Ethernet Logging Control", .show = WindowShow::Modal},
    {.name = kFormScsiLogging, .caption = "Removable Media Logging Control", .show = WindowShow::Modal},
    // View
    {.name = kFormMessageLog, .caption = "Message Log"},
    {.name = kFormGpsData, .caption = "GNSS Data", .groups = {7, 11, 12, 13}},
    {.name = kFormIinSolution, .caption = "IIN Solution", .groups = {20}},
    {.name = kFormGpsAndNavData, .caption = "GNSS and Navigation Data", .groups = {1, 2, 3}},
    {.name = kFormDahsSolution, .caption = "DAHS Solution", .groups = {9}},
    {.name = kFormImuData, .caption = "IMU Data", .groups = {4}},
    {.name = kFormEventData, .caption = "Event Data", .groups = {30, 31, 32, 33}},
    {.name = kFormFaults, .caption = "Fault Detection", .groups = {3, 4, 11}},
    {.name = kFormStatistics, .caption = "Statistics", .groups = {99}},
    {.name = kFormUserTimeData, .caption = "User Time Data", .groups = {17}},
    {.name = kFormMovingMap, .caption = "Position Plot", .groups = {1}},
    {.name = kFormModemState, .caption = "Base 1 Modem State", .groups = {21}},
    {.name = kFormModemState2, .caption = "Base 2 Modem State", .groups = {22}},
    {.name = kFormOmniStarStatus, .caption = "Integrated DGPS Status", .groups = {29}},
    {.name = kFormCommandReply, .caption = "Command Reply"},
    // Tools
    {.name = kFormOptions, .caption = "ZEL Controller Options", .show = WindowShow::Modal},
    {.name = kFormFrameControl, .caption = "Navigator Configuration", .show = WindowShow::Modal},
    {.name = kFormAMTControl, .caption = "AMT Operation Mode Control", .show = WindowShow::Modal},
    // System
    {.name = kFormIinStatus, .caption = "Integrated Navigator Status", .groups = {20006, 20007, 20008, 20009, 20028, 20029}},
    {.name = kFormIinSolutionStatus, .caption = "IIN Solution Status", .groups = {20035}},
    {.name = kFormDahsStatus, .caption = "DAHS Status", .groups = {20017}},
    {.name = kFormDahsSolutionStatus, .caption = "DAHS Solution Status", .groups = {20036}},
    {.name = kFormNmeaStatus, .caption = "NMEA Processor Status", .groups = {20014}},
    {.name = kFormRtStatus, .caption = "Real-time Output", .groups = {20019}},
    {.name = kFormKfStateStatus, .caption = "IIN Kalman Filter Error State and RMS", .groups = {20031}},
    {.name = kFormKarKfStateStatus, .caption = "KAR Kalman Filter Error State and RMS", .groups = {20041}},
    {.name = kFormKfMeasurementsStatus, .caption = "Kalman Filter Measurements", .groups = {20032, 20033}},
    {.name = kFormKarKfMeasurementsStatus, .caption = "KAR Kalman Filter Measurements", .groups = {20032, 20043}},
    {.name = kFormDahsKfStateStatus, .caption = "DAHS Error States and RMS", .groups = {20003}},
    {.name = kFormDahsKfMeasStatus, .caption = "DAHS Measurements", .groups = {20003, 20004}},
    {.name = kFormBaseGpsStatus, .caption = "Base 1 Port Status", .groups = {20021, 21}},
    {.name = kFormBase2GpsStatus, .caption = "Base 2 Port Status", .groups = {20030}},
    {.name = kFormImuStatus, .caption = "IMU Status", .groups = {20011}},
    {.name = kFormPriGpsStatus, .caption = "Primary GNSS Processor Status", .groups = {20012}},
    {.name = kFormSecGpsStatus, .caption = "Secondary GNSS Processor Status", .groups = {20013}},
    {.name = kFormAuxGpsStatus, .caption = "Auxiliary 1 GNSS Processor Status", .groups = {20022}},
    {.name = kFormAux2GpsStatus, .caption = "Auxiliary 2 GNSS Processor Status", .groups = {20023}},
    {.name = kFormDiscreteStatus, .caption = "Discrete Processor Status", .groups = {20010}},
    {.name = kFormScsiLoggingStatus, .caption = "Ethernet, Logging and NVM", .groups = {20020, 20025, 20026, 20027, 20044, 20045, 20047}},
    {.name = kFormImgrStatus, .caption = "Input Manager Process Status", .groups = {20016}},
    {.name = kFormOmgrStatus, .caption = "Output Manager Processor Status", .groups = {20015}},
    {.name = kFormSystemStatus, .caption = "Status Process", .groups = {20018}},
    {.name = kFormStatisticsStatus, .caption = "Statistics", .groups = {20005, 99}},
    {.name = kFormGeoidModel, .caption = "Geoid Model Status", .groups = {20046}},
    // Diagnostics
    {.name = kFormPriGpsDiagnostic, .caption = "Primary GNSS Diagnostics", .groups = {20000}},
    {.name = kFormSecGpsDiagnostic, .caption = "Secondary GNSS Diagnostic", .groups = {20000}},
    {.name = kFormBaseGpsDiagnostic, .caption = "Base 1 Diagnostic", .groups = {20000}},
    {.name = kFormBase2GpsDiagnostic, .caption = "Base 2 Diagnostic", .groups = {20000}},
    {.name = kFormAuxGpsDiagnostic, .caption = "Auxiliary GNSS Diagnostic", .groups = {20000}},
    {.name = kControlPortDiagnostic, .caption = "Control Port Diagnostic", .groups = {20000}},
    {.name = kFormDisplayDataNvmDiagnostic, .caption = "Display, Data Port and NVM", .groups = {20000}},
    {.name = kFormTimeAndPulsesDiagnostic, .caption = "Time & Pulses", .groups = {20000}},
    {.name = kFormImuDiagnostic, .caption = "IMU Diagnostic", .groups = {20000, 44}},
    {.name = kFormNmeaRtGimbalDiagnostic, .caption = "NMEA & Binary Output Diagnostic", .groups = {20000}},
    {.name = kFormOtherDiagnostic, .caption = "Other Diagnostic", .groups = {20000}},
    // Opened otherwise
    {.name = kFormAlarm, .caption = "User Accuracy Alarm", .show = WindowShow::None},
    {.name = kFormSaveSettings, .caption = "Saving Settings...", .show = WindowShow::None},
    {.name = kFormModemBaseSettings, .caption = "Modem Settings", .show = WindowShow::Modal, .openedFrom = kFormOutputPort},
    {.name = kFormAuxGpsData, .caption = "Raw Auxiliary GNSS Data", .groups = {23, 24}, .openedFrom = kFormGpsData},
    {.name = kFormDiskLogging, .caption = "ZEL Ethernet Logging Status", .show = WindowShow::None, .openedFrom = kFormEthernetLogging},
};

// The windows created at program start, right after the main window, in
// this order.
inline constexpr const char* kStartupWindows[] = {
    kFormScsiLogging, kFormOutputPort, kFormTimeSync, kFormEvents, kFormGeneralData,
    kFormDisplayPort, kFormGpsInstallation, kFormUserAccuracy, kFormMessageLog,
    kFormCommandReply, kFormFrameControl, kFormEthernetLogging, kFormGpsData, kFormStatistics,
    kFormSaveSettings, kFormCalibrationControl, kFormZeroVelocityUpdateControl, kFormMovingMap,
    kFormFaults, kFormGravityCorrection, kFormPositionFixControl, kFormEthernetLogging2,
    kFormInstallation, kFormGpsAndNavData, kFormStatisticsStatus, kFormAlarm,
    kFormIdgpsSettings, kFormDahsInstallation, kFormIpAddress, kFormModemBaseSettings,
    kFormAMTControl, kFormDistanceBased, kFormSbasSettings,
};
// clang-format on

constexpr const CatalogueWindow* FindCatalogueWindow(const char* name)
{
    for (const CatalogueWindow& window : kWindowCatalogue)
        if (std::string_view(name) == window.name)
            return &window;
    return nullptr;
}
const CatalogueWindow* FindCatalogueWindow(const QString& name);

constexpr bool InWindowCatalogue(const char* name)
{
    return FindCatalogueWindow(name) != nullptr;
}

// The place of a window among the start-up windows, or -1.
constexpr int StartupIndex(const char* name)
{
    for (int i = 0; i < static_cast<int>(std::size(kStartupWindows)); ++i)
        if (std::string_view(name) == kStartupWindows[i])
            return i;
    return -1;
}
int StartupIndex(const QString& name);

namespace window_catalogue_checks {

constexpr bool NamesAreUnique()
{
    for (const CatalogueWindow& window : kWindowCatalogue)
        if (FindCatalogueWindow(window.name) != &window)
            return false;
    return true;
}

constexpr bool StartupWindowsAreCatalogued()
{
    for (int i = 0; i < static_cast<int>(std::size(kStartupWindows)); ++i)
        if (!InWindowCatalogue(kStartupWindows[i]) || StartupIndex(kStartupWindows[i]) != i)
            return false;
    return true;
}

constexpr bool OpenersAreCatalogued()
{
    for (const CatalogueWindow& window : kWindowCatalogue)
        if (window.openedFrom && !InWindowCatalogue(window.openedFrom))
            return false;
    return true;
}

static_assert(NamesAreUnique(), "a window is declared twice in the catalogue");
static_assert(StartupWindowsAreCatalogued(),
              "a start-up window is not in the catalogue, or is listed twice");
static_assert(OpenersAreCatalogued(), "a window is opened from a window not in the catalogue");

} // namespace window_catalogue_checks

// The groups of a window in order, without the end mark.
std::span<const unsigned short> DisplayGroupsOf(const CatalogueWindow& window);

// Gives a window its catalogue name as objectName (also its settings group)
// and its catalogue caption as title. The name must be the catalogue's.
void NameWindow(QWidget& window, const char* name);
