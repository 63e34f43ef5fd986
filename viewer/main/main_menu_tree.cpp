#include "main_menu_tree.h"

#include "form_main.h"

namespace {

constexpr unsigned kVariantAdds = kMenuGenericHidden;

// clang-format off
constexpr MainMenuItem kTree[] = {
    // File
    {.path = "&File/&Save ZEL Config...", .name = "SaveZelConfig1", .command = &TFormMain::SaveZelConfig1Click},
    {.path = "&File/&Load ZEL Config...", .name = "LoadZelConfig1", .command = &TFormMain::LoadZelConfig1Click, .flags = kVariantAdds},
    {.path = "&File/-"},
    {.path = "&File/Save &Message Log...", .name = "SaveMessageLog1", .command = &TFormMain::SaveMessageLog1Click},
    {.path = "&File/-"},
    {.path = "&File/E&xit", .name = "Exit1", .command = &TFormMain::Exit1Click},

    // Settings
    {.path = "&Settings/&Input//Output Ports...", .window = "FormOutputPort"},
    {.path = "&Settings/&Events...", .window = "FormEvents"},
    {.path = "&Settings/Events &Output...", .window = "FormDistanceBased"},
    {.path = "&Settings/&Time Sync...", .window = "FormTimeSync", .flags = kMenuVariantHidden},
    {.path = "&Settings/&General Data...", .window = "FormGeneralData", .variantText = "&Initialize without GNSS..."},
    {.path = "&Settings/SBAS Settings...", .window = "FormSbasSettings", .flags = kVariantAdds},
    {.path = "&Settings/Integrated &DGPS...", .window = "FormIdgpsSettings", .flags = kMenuGenericHidden | kMenuVariantHidden},
    {.path = "&Settings/Ethernet Real-time Port...", .window = "FormEthernetLogging", .flags = kVariantAdds},
    {.path = "&Settings/Display &Port...", .window = "FormDisplayPort", .flags = kMenuSystemOnly},
    {.path = "&Settings/-"},
    {.path = "&Settings/&Installation/&Lever Arms && Mounting...", .name = "LeverArms1", .window = "FormInstallation", .page = 0},
    {.path = "&Settings/&Installation/&Tags, Multipath && AutoStart...", .name = "TagsMultipath1", .window = "FormInstallation", .page = 2},
    {.path = "&Settings/&Installation/Installation &Calibration Control...", .window = "FormCalibrationControl", .groups = {14}, .flags = kMenuVariantHidden},
    {.path = "&Settings/&Installation/&GNSS Receiver...", .window = "FormGpsInstallation"},
    {.path = "&Settings/&Installation/&DAHS Parameter Setup...", .window = "FormDahsInstallation"},
    {.path = "&Settings/&Installation/&User Accuracy...", .window = "FormUserAccuracy"},
    {.path = "&Settings/&Installation/ZEL &IP Address...", .window = "FormIpAddress"},
    {.path = "&Settings/&Installation/&Zero Velocity Update...", .window = "FormZeroVelocityUpdateControl", .flags = kMenuVariantHidden | kMenuStartsDisabled},
    {.path = "&Settings/&Installation/Gravit&y Correction...", .window = "FormGravityCorrection", .flags = kMenuVariantHidden | kMenuStartsDisabled},
    {.path = "&Settings/&Installation/&Position Fix Control...", .window = "FormPositionFixControl", .flags = kMenuVariantHidden | kMenuStartsDisabled},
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
    {.path = "&Logging/&Ethernet Logging...", .window = "FormEthernetLogging2"},
    // The generic layout's PC card item; the variant has a separator there.
    {.path = "&Logging/PC Card Logging ...", .name = "PCCardLogging1", .flags = kMenuVariantHidden | kMenuStartsDisabled},
    {.path = "&Logging/-", .flags = kVariantAdds},
    {.path = "&Logging/&SCSI Logging...", .window = "FormScsiLogging", .variantText = "Removable Logging Media..."},

    // View
    {.path = "&View/&Message Log...", .window = "FormMessageLog"},
    {.path = "&View/&GPS Data...", .window = "FormGpsData", .groups = {7, 11, 12, 13}, .variantText = "&GNSS Data..."},
    {.path = "&View/&IIN Solution...", .window = "FormIinSolution", .groups = {20}},
    {.path = "&View/GPS && Nav Data...", .window = "FormGpsAndNavData", .groups = {1, 2, 3}, .variantText = "GNSS && Nav Data..."},
    {.path = "&View/&DAHS Solution...", .window = "FormDahsSolution", .groups = {9}},
    {.path = "&View/I&MU Data...", .window = "FormImuData", .groups = {4}},
    {.path = "&View/&Event Data...", .window = "FormEventData", .groups = {30, 31, 32, 33}},
    {.path = "&View/&Faults...", .window = "FormFaults", .groups = {3, 4, 11}},
    {.path = "&View/&Statistics...", .window = "FormStatistics", .groups = {99}},
    {.path = "&View/&User Time Data...", .window = "FormUserTimeData", .groups = {17}},
    {.path = "&View/&Position Plot...", .window = "FormMovingMap", .groups = {1}},
    {.path = "&View/Modem S&tate/Base &1...", .window = "FormModemState", .groups = {21}},
    {.path = "&View/Modem S&tate/Base &2...", .window = "FormModemState2", .groups = {22}},
    {.path = "&View/Integrated D&GPS...", .window = "FormOmniStarStatus", .groups = {29}},
    {.path = "&View/-"},
    {.path = "&View/&Command Reply...", .window = "FormCommandReply"},

    // Tools
    {.path = "&Tools/&Connect", .name = "Connect1", .command = &TFormMain::Connect1Click, .flags = kMenuVariantHidden | kMenuCheckable},
    {.path = "&Tools/&Monitor", .name = "Monitor1", .command = &TFormMain::Monitor1Click, .flags = kMenuVariantHidden | kMenuCheckable},
    {.path = "&Tools/-", .name = "ToolsSeparator1", .flags = kMenuVariantHidden},
    {.path = "&Tools/&Options...", .window = "FormOptions"},
    {.path = "&Tools/&Configuration...", .window = "FormFrameControl"},
    {.path = "&Tools/AMT Control...", .window = "FormAMTControl", .flags = kVariantAdds | kMenuSystemOnly},
    {.path = "&Tools/-"},
    {.path = "&Tools/Configure &GPS", .name = "ConfigureGNSS1", .command = &TFormMain::ConfigureGNSS1Click, .variantText = "Configure &GNSS"},
    {.path = "&Tools/Reset G&PS", .name = "ResetGNSS1", .command = &TFormMain::ResetGNSS1Click, .variantText = "Reset G&NSS"},
    {.path = "&Tools/-"},
    {.path = "&Tools/Reset &DAHS", .name = "ResetDAHS1", .command = &TFormMain::ResetDAHS1Click},
    {.path = "&Tools/&Reset", .name = "Reset1", .command = &TFormMain::Reset1Click},
    {.path = "&Tools/S&hutdown", .name = "Shutdown1", .command = &TFormMain::Shutdown1Click},
    // The variant's "Delete Files" belongs to the vehicle summary window.

    // System (the whole menu only in System mode)
    {.path = "&System/&Integrated Navigator...", .window = "FormIinStatus", .groups = {20006, 20007, 20008, 20009, 20028, 20029}},
    {.path = "&System/IIN &Solution Status...", .window = "FormIinSolutionStatus", .groups = {20035}},
    {.path = "&System/&DAHS Status...", .window = "FormDahsStatus", .groups = {20017}},
    {.path = "&System/DAHS S&olution Status...", .window = "FormDahsSolutionStatus", .groups = {20036}},
    {.path = "&System/&NMEA Output...", .window = "FormNmeaStatus", .groups = {20014}},
    {.path = "&System/&Real-time Output...", .window = "FormRtStatus", .groups = {20019}},
    {.path = "&System/-"},
    {.path = "&System/&Kalman Filter State...", .window = "FormKfStateStatus", .groups = {20031}},
    {.path = "&System/KAR Kalman Filter State...", .window = "FormKarKfStateStatus", .groups = {20041}},
    {.path = "&System/Kalman Filter &Measurements...", .window = "FormKfMeasurementsStatus", .groups = {20032, 20033}},
    {.path = "&System/KAR Kalman Filter Measurements...", .window = "FormKarKfMeasurementsStatus", .groups = {20032, 20043}},
    {.path = "&System/DAHS Kalman Filter State...", .window = "FormDahsKfStateStatus", .groups = {20003}},
    {.path = "&System/DAHS Kalman Filter Measurements...", .window = "FormDahsKfMeasStatus", .groups = {20003, 20004}},
    {.path = "&System/-"},
    {.path = "&System/&Base GNSS/Base &1...", .window = "FormBaseGpsStatus", .groups = {20021, 21}, .flags = kVariantAdds},
    {.path = "&System/&Base GNSS/Base &2...", .window = "FormBase2GpsStatus", .groups = {20030}, .flags = kVariantAdds},
    {.path = "&System/I&MU Status...", .window = "FormImuStatus", .groups = {20011}},
    {.path = "&System/&Primary GPS...", .window = "FormPriGpsStatus", .groups = {20012}, .variantText = "&Primary GNSS..."},
    {.path = "&System/S&econdary GPS...", .window = "FormSecGpsStatus", .groups = {20013}, .variantText = "&Secondary GNSS..."},
    // The generic item does nothing; the variant has a sub-menu in its place.
    {.path = "&System/Au&xiliary GNSS", .name = "AuxiliaryGNSS1", .flags = kMenuVariantHidden},
    {.path = "&System/Au&xiliary GNSS/Auxiliary &1", .window = "FormAuxGpsStatus", .groups = {20022}, .flags = kVariantAdds},
    {.path = "&System/Au&xiliary GNSS/Auxiliary &2", .window = "FormAux2GpsStatus", .groups = {20023}, .flags = kVariantAdds},
    {.path = "&System/Di&scretes...", .window = "FormDiscreteStatus", .groups = {20010}},
    {.path = "&System/&Ethernet, Logging && NVM...", .window = "FormScsiLoggingStatus", .groups = {20020, 20025, 20026, 20027, 20044, 20045, 20047}},
    {.path = "&System/In&put Manager...", .window = "FormImgrStatus", .groups = {20016}},
    {.path = "&System/O&utput Manager...", .window = "FormOmgrStatus", .groups = {20015}},
    {.path = "&System/S&ystem Status...", .window = "FormSystemStatus", .groups = {20018}},
    {.path = "&System/S&tatistics...", .window = "FormStatisticsStatus", .groups = {20005, 99}},
    {.path = "&System/&Geoidal Model...", .window = "FormGeoidModel", .groups = {20046}},

    // Diagnostics
    {.path = "&Diagnostics/&Primary GPS...", .window = "FormPriGpsDiagnostic", .groups = {20000}, .variantText = "&Primary GNSS..."},
    {.path = "&Diagnostics/&Secondary GPS...", .window = "FormSecGpsDiagnostic", .groups = {20000}, .variantText = "&Secondary GNSS..."},
    {.path = "&Diagnostics/&Base GNSS.../Base &1...", .window = "FormBaseGpsDiagnostic", .groups = {20000}, .flags = kVariantAdds},
    {.path = "&Diagnostics/&Base GNSS.../Base &2...", .window = "FormBase2GpsDiagnostic", .groups = {20000}, .flags = kVariantAdds},
    {.path = "&Diagnostics/&Aux GNSS...", .window = "FormAuxGpsDiagnostic", .groups = {20000}, .flags = kMenuStartsDisabled | kMenuVariantEnables},
    {.path = "&Diagnostics/&Control Port...", .window = "ControlPortDiagnostic", .groups = {20000}},
    {.path = "&Diagnostics/&Display, Data && NVM...", .window = "FormDisplayDataNvmDiagnostic", .groups = {20000}},
    {.path = "&Diagnostics/&Time && Pulses...", .window = "FormTimeAndPulsesDiagnostic", .groups = {20000}},
    {.path = "&Diagnostics/&IMU...", .window = "FormImuDiagnostic", .groups = {20000, 44}},
    {.path = "&Diagnostics/&NMEA, RT && Gimbal...", .window = "FormNmeaRtGimbalDiagnostic", .groups = {20000}, .variantText = "NMEA && Binary Output..."},
    {.path = "&Diagnostics/&Other...", .window = "FormOtherDiagnostic", .groups = {20000}},

    // Help (no help file: the variant hides and disables its items)
    {.path = "&Help/&Contents", .name = "Contents1", .flags = kMenuVariantHidden | kMenuStartsDisabled},
    {.path = "&Help/&Using help", .name = "UsingHelp1", .flags = kMenuVariantHidden | kMenuStartsDisabled},
    {.path = "&Help/-"},
    {.path = "&Help/&About...", .name = "About1", .command = &TFormMain::About1Click},
};
// clang-format on

} // namespace

std::span<const MainMenuItem> MainMenuTree()
{
    return kTree;
}

const MainMenuItem* FindMainMenuWindow(const QString& window)
{
    for (const MainMenuItem& item : kTree)
        if (item.window && window == QLatin1String(item.window))
            return &item;
    return nullptr;
}
