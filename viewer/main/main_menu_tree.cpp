/*
 * Holds the whole main menu as one constant table in menu order, and hands it out read-only
 * through MainMenuTree; no widget is created here. An entry with a command is a command item, and
 * one with a window is a window item, opened on page when page is not -1. An entry whose last
 * level is "-" is a separator. Entries such as PCCardLogging1, AuxiliaryGNSS1, Contents1 and
 * UsingHelp1 have a name but neither a command nor a window, so choosing them runs nothing.
 * LeverArms1 and TagsMultipath1 are named window items that open the same installation window on
 * pages 0 and 2. A compile-time check fails the build if any window name is missing from the
 * window catalogue, so a new window item needs its catalogue entry first.
 */
#include "main_menu_tree.h"

#include "form_main.h"
#include "window_catalogue.h"

namespace {

// Alias of kMenuGenericHidden for the entries the variant adds, such as Load ZEL Config, SBAS
// Settings and the Base GNSS sub-items. These show only in the variant's layout. Integrated DGPS
// has both kMenuGenericHidden and kMenuVariantHidden, so it is hidden in both layouts.
// kMenuVariantHidden alone, as on Standby or Connect, means generic only. Aux GNSS diagnostics
// starts disabled, and kMenuVariantEnables enables it in the variant. variantText renames only the
// last level, so "&Primary GPS..." becomes "&Primary GNSS..." in the variant while keeping its
// window.
constexpr unsigned kVariantAdds = kMenuGenericHidden;

// clang-format off
constexpr MainMenuItem kTree[] = {
    // File
    {.path = "&File/&Save ZEL Config...", .name = "SaveZelConfig1", .command = &TFormMain::SaveZelConfig1Click},
    {.path = "&File/&Load ZEL Config...", .name = "LoadZelConfig1", .command = &TFormMain::LoadZelConfig1Click, .flags = kVariantAdds},
    {.path = "&File/&Compare ZEL Config...", .window = kFormCompareConfig},
    {.path = "&File/-"},
    {.path = "&File/&Replay Log...", .name = "ReplayLog1", .command = &TFormMain::ReplayLog1Click},
    {.path = "&File/-"},
    {.path = "&File/Save &Message Log...", .name = "SaveMessageLog1", .command = &TFormMain::SaveMessageLog1Click},
    {.path = "&File/-"},
    {.path = "&File/E&xit", .name = "Exit1", .command = &TFormMain::Exit1Click},

    // Settings
    {.path = "&Settings/&Input//Output Ports...", .window = kFormOutputPort},
    {.path = "&Settings/&Events...", .window = kFormEvents},
    {.path = "&Settings/Events &Output...", .window = kFormDistanceBased},
    {.path = "&Settings/&Time Sync...", .window = kFormTimeSync, .flags = kMenuVariantHidden},
    {.path = "&Settings/&General Data...", .window = kFormGeneralData, .variantText = "&Initialize without GNSS..."},
    {.path = "&Settings/SBAS Settings...", .window = kFormSbasSettings, .flags = kVariantAdds},
    {.path = "&Settings/Integrated &DGPS...", .window = kFormIdgpsSettings, .flags = kMenuGenericHidden | kMenuVariantHidden},
    {.path = "&Settings/Ethernet Real-time Port...", .window = kFormEthernetLogging, .flags = kVariantAdds},
    {.path = "&Settings/Display &Port...", .window = kFormDisplayPort, .flags = kMenuSystemOnly},
    {.path = "&Settings/-"},
    {.path = "&Settings/&Installation/&Lever Arms && Mounting...", .name = "LeverArms1", .window = kFormInstallation, .page = 0},
    {.path = "&Settings/&Installation/&Tags, Multipath && AutoStart...", .name = "TagsMultipath1", .window = kFormInstallation, .page = 2},
    {.path = "&Settings/&Installation/Installation &Calibration Control...", .window = kFormCalibrationControl, .flags = kMenuVariantHidden},
    {.path = "&Settings/&Installation/&GNSS Receiver...", .window = kFormGpsInstallation},
    {.path = "&Settings/&Installation/&DAHS Parameter Setup...", .window = kFormDahsInstallation},
    {.path = "&Settings/&Installation/&User Accuracy...", .window = kFormUserAccuracy},
    {.path = "&Settings/&Installation/ZEL &IP Address...", .window = kFormIpAddress},
    {.path = "&Settings/&Installation/&Zero Velocity Update...", .window = kFormZeroVelocityUpdateControl, .flags = kMenuVariantHidden | kMenuStartsDisabled},
    {.path = "&Settings/&Installation/Gravit&y Correction...", .window = kFormGravityCorrection, .flags = kMenuVariantHidden | kMenuStartsDisabled},
    {.path = "&Settings/&Installation/&Position Fix Control...", .window = kFormPositionFixControl, .flags = kMenuVariantHidden | kMenuStartsDisabled},
    {.path = "&Settings/-"},
    {.path = "&Settings/&Mode/&Standby", .name = "Standby1", .command = &TFormMain::StandbyClick, .flags = kMenuVariantHidden | kMenuCheckable},
    {.path = "&Settings/&Mode/&Navigate", .name = "Navigate1", .command = &TFormMain::NavigateClick, .flags = kMenuVariantHidden | kMenuCheckable},
    {.path = "&Settings/DAHS &Calibration Control/&Start", .name = "CalibrationStart1", .command = &TFormMain::CalibrationStart1Click},
    {.path = "&Settings/DAHS &Calibration Control/S&top", .name = "CalibrationStop1", .command = &TFormMain::CalibrationStop1Click},
    {.path = "&Settings/DAHS &Calibration Control/&Force", .name = "CalibrationForce1", .command = &TFormMain::CalibrationForce1Click, .flags = kMenuVariantHidden},
    {.path = "&Settings/DAHS &Calibration Control/S&uspend", .name = "CalibrationSuspend1", .command = &TFormMain::CalibrationSuspend1Click, .flags = kMenuVariantHidden},
    {.path = "&Settings/-"},
    {.path = "&Settings/&Save Settings", .name = "SaveSettings1", .command = &TFormMain::SaveSettings1Click},
    {.path = "&Settings/&Restore Settings/&User Settings", .name = "UserSettings1", .command = &TFormMain::UserSettings1Click},
    {.path = "&Settings/&Restore Settings/&Factory Default", .name = "FactoryDefault1", .command = &TFormMain::FactoryDefault1Click},

    // Logging
    {.path = "&Logging/&Ethernet Logging...", .window = kFormEthernetLogging2},
    // The generic layout's PC card item; the variant has a separator there.
    {.path = "&Logging/PC Card Logging ...", .name = "PCCardLogging1", .flags = kMenuVariantHidden | kMenuStartsDisabled},
    {.path = "&Logging/-", .flags = kVariantAdds},
    {.path = "&Logging/&SCSI Logging...", .window = kFormScsiLogging, .variantText = "Removable Logging Media..."},

    // View
    {.path = "&View/&Message Log...", .window = kFormMessageLog},
    {.path = "&View/&GPS Data...", .window = kFormGpsData, .variantText = "&GNSS Data..."},
    {.path = "&View/&IIN Solution...", .window = kFormIinSolution},
    {.path = "&View/GPS && Nav Data...", .window = kFormGpsAndNavData, .variantText = "GNSS && Nav Data..."},
    {.path = "&View/&DAHS Solution...", .window = kFormDahsSolution},
    {.path = "&View/I&MU Data...", .window = kFormImuData},
    {.path = "&View/&Event Data...", .window = kFormEventData},
    {.path = "&View/&Faults...", .window = kFormFaults},
    {.path = "&View/&Statistics...", .window = kFormStatistics},
    {.path = "&View/&User Time Data...", .window = kFormUserTimeData},
    {.path = "&View/&Position Plot...", .window = kFormMovingMap},
    {.path = "&View/Modem S&tate/Base &1...", .window = kFormModemState},
    {.path = "&View/Modem S&tate/Base &2...", .window = kFormModemState2},
    {.path = "&View/Integrated D&GPS...", .window = kFormOmniStarStatus},
    {.path = "&View/-"},
    {.path = "&View/&Command Reply...", .window = kFormCommandReply},

    // Tools
    {.path = "&Tools/&Connect", .name = "Connect1", .command = &TFormMain::Connect1Click, .flags = kMenuVariantHidden | kMenuCheckable},
    {.path = "&Tools/&Monitor", .name = "Monitor1", .command = &TFormMain::Monitor1Click, .flags = kMenuVariantHidden | kMenuCheckable},
    {.path = "&Tools/-", .name = "ToolsSeparator1", .flags = kMenuVariantHidden},
    {.path = "&Tools/&Options...", .window = kFormOptions},
    {.path = "&Tools/&Configuration...", .window = kFormFrameControl},
    {.path = "&Tools/AMT Control...", .window = kFormAMTControl, .flags = kVariantAdds | kMenuSystemOnly},
    {.path = "&Tools/-"},
    {.path = "&Tools/Configure &GPS", .name = "ConfigureGNSS1", .command = &TFormMain::ConfigureGNSS1Click, .variantText = "Configure &GNSS"},
    {.path = "&Tools/Reset G&PS", .name = "ResetGNSS1", .command = &TFormMain::ResetGNSS1Click, .variantText = "Reset G&NSS"},
    {.path = "&Tools/-"},
    {.path = "&Tools/Reset &DAHS", .name = "ResetDAHS1", .command = &TFormMain::ResetDAHS1Click},
    {.path = "&Tools/&Reset", .name = "Reset1", .command = &TFormMain::Reset1Click},
    {.path = "&Tools/S&hutdown", .name = "Shutdown1", .command = &TFormMain::Shutdown1Click},
    // The variant's "Delete Files" belongs to the vehicle summary window.

    // System (the whole menu only in System mode)
    {.path = "&System/&Integrated Navigator...", .window = kFormIinStatus},
    {.path = "&System/IIN &Solution Status...", .window = kFormIinSolutionStatus},
    {.path = "&System/&DAHS Status...", .window = kFormDahsStatus},
    {.path = "&System/DAHS S&olution Status...", .window = kFormDahsSolutionStatus},
    {.path = "&System/&NMEA Output...", .window = kFormNmeaStatus},
    {.path = "&System/&Real-time Output...", .window = kFormRtStatus},
    {.path = "&System/-"},
    {.path = "&System/&Kalman Filter State...", .window = kFormKfStateStatus},
    {.path = "&System/KAR Kalman Filter State...", .window = kFormKarKfStateStatus},
    {.path = "&System/Kalman Filter &Measurements...", .window = kFormKfMeasurementsStatus},
    {.path = "&System/KAR Kalman Filter Measurements...", .window = kFormKarKfMeasurementsStatus},
    {.path = "&System/DAHS Kalman Filter State...", .window = kFormDahsKfStateStatus},
    {.path = "&System/DAHS Kalman Filter Measurements...", .window = kFormDahsKfMeasStatus},
    {.path = "&System/-"},
    {.path = "&System/&Base GNSS/Base &1...", .window = kFormBaseGpsStatus, .flags = kVariantAdds},
    {.path = "&System/&Base GNSS/Base &2...", .window = kFormBase2GpsStatus, .flags = kVariantAdds},
    {.path = "&System/I&MU Status...", .window = kFormImuStatus},
    {.path = "&System/&Primary GPS...", .window = kFormPriGpsStatus, .variantText = "&Primary GNSS..."},
    {.path = "&System/S&econdary GPS...", .window = kFormSecGpsStatus, .variantText = "&Secondary GNSS..."},
    // The generic item does nothing; the variant has a sub-menu in its place.
    {.path = "&System/Au&xiliary GNSS", .name = "AuxiliaryGNSS1", .flags = kMenuVariantHidden},
    {.path = "&System/Au&xiliary GNSS/Auxiliary &1", .window = kFormAuxGpsStatus, .flags = kVariantAdds},
    {.path = "&System/Au&xiliary GNSS/Auxiliary &2", .window = kFormAux2GpsStatus, .flags = kVariantAdds},
    {.path = "&System/Di&scretes...", .window = kFormDiscreteStatus},
    {.path = "&System/&Ethernet, Logging && NVM...", .window = kFormScsiLoggingStatus},
    {.path = "&System/In&put Manager...", .window = kFormImgrStatus},
    {.path = "&System/O&utput Manager...", .window = kFormOmgrStatus},
    {.path = "&System/S&ystem Status...", .window = kFormSystemStatus},
    {.path = "&System/S&tatistics...", .window = kFormStatisticsStatus},
    {.path = "&System/&Geoidal Model...", .window = kFormGeoidModel},

    // Diagnostics
    {.path = "&Diagnostics/&Primary GPS...", .window = kFormPriGpsDiagnostic, .variantText = "&Primary GNSS..."},
    {.path = "&Diagnostics/&Secondary GPS...", .window = kFormSecGpsDiagnostic, .variantText = "&Secondary GNSS..."},
    {.path = "&Diagnostics/&Base GNSS.../Base &1...", .window = kFormBaseGpsDiagnostic, .flags = kVariantAdds},
    {.path = "&Diagnostics/&Base GNSS.../Base &2...", .window = kFormBase2GpsDiagnostic, .flags = kVariantAdds},
    {.path = "&Diagnostics/&Aux GNSS...", .window = kFormAuxGpsDiagnostic, .flags = kMenuStartsDisabled | kMenuVariantEnables},
    {.path = "&Diagnostics/&Control Port...", .window = kControlPortDiagnostic},
    {.path = "&Diagnostics/&Display, Data && NVM...", .window = kFormDisplayDataNvmDiagnostic},
    {.path = "&Diagnostics/&Time && Pulses...", .window = kFormTimeAndPulsesDiagnostic},
    {.path = "&Diagnostics/&IMU...", .window = kFormImuDiagnostic},
    {.path = "&Diagnostics/&NMEA, RT && Gimbal...", .window = kFormNmeaRtGimbalDiagnostic, .variantText = "NMEA && Binary Output..."},
    {.path = "&Diagnostics/&Other...", .window = kFormOtherDiagnostic},

    // Help (no help file: the variant hides and disables its items)
    {.path = "&Help/&Contents", .name = "Contents1", .flags = kMenuVariantHidden | kMenuStartsDisabled},
    {.path = "&Help/&Using help", .name = "UsingHelp1", .flags = kMenuVariantHidden | kMenuStartsDisabled},
    {.path = "&Help/-"},
    {.path = "&Help/&About...", .name = "About1", .command = &TFormMain::About1Click},
};
// clang-format on

constexpr bool TreeWindowsAreCatalogued()
{
    // Evaluated at compile time over every entry. Entries without a window are skipped: commands,
    // separators and bare named items. The first window name that InWindowCatalogue rejects makes
    // the result false.
    for (const MainMenuItem& item : kTree)
        if (item.window && !InWindowCatalogue(item.window))
            return false;
    // Reached only when every window entry has passed.
    return true;
}
// A misspelt or removed catalogue name stops the build with this message. The message does not
// name the entry, so the failing one is found by checking the table's window names against the
// catalogue.
static_assert(TreeWindowsAreCatalogued(), "a menu item opens a window the catalogue does not have");

} // namespace

// The span views the static table, which lives for the whole program, so callers may keep it. They
// get the entries in declaration order and cannot change them. Reading the flags for the current
// layout and mode is left to the caller.
std::span<const MainMenuItem> MainMenuTree()
{
    return kTree;
}
