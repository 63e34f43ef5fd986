/*
 * Holds the texts the configuration tool shows in its windows and message boxes, as Latin-1
 * character arrays that the windows turn into QString with QString::fromLatin1. The "%1" markers
 * are filled with QString::arg where a text is used. Being inline constexpr, each array has one
 * definition however many files include this header.
 */
#pragma once

// The configuration tool's own texts, exactly as the operator knows them.
namespace ConfigTexts {

inline constexpr char kApplicationTitle[] = "ZEL Config";

// Main window.
inline constexpr char kMainCaption[] = "ZEL Config "; // followed by the product version
inline constexpr char kGroupModel[] = "Current Model Number";
inline constexpr char kButtonModel[] = "Change Model";
inline constexpr char kNoModel[] = "None";
// The doubled "&" shows as a single ampersand, because one "&" in a group box title marks a
// shortcut letter.
inline constexpr char kGroupImuGps[] = "IMU && GPS";
inline constexpr char kLabelImu[] = "IMU Type";
inline constexpr char kLabelGps1[] = "Primary GPS Receiver";
inline constexpr char kLabelGps2[] = "Secondary GPS Receiver";
inline constexpr char kGroupSensors[] = "Additional Sensors";
inline constexpr char kLabelDmi[] = "DMI Type";
inline constexpr char kLabelDmi2[] = "DMI2 Type";
inline constexpr char kLabelGimbal[] = "Gimbal Type";
inline constexpr char kGroupSystemMode[] = "System Mode";
inline constexpr char kLabelStartupMode[] = "Startup Mode";
// These three are added to the startup box in this order, so their indexes 0, 1 and 2 are the
// StartupMode values kStartImmediate, kStartControlled and kStartUnknown.
inline constexpr char kModeImmediate[] = "Immediate";
inline constexpr char kModeControlled[] = "Controlled";
inline constexpr char kModeUnknown[] = "N/A";
inline constexpr char kGroupOptions[] = "Options";
inline constexpr char kButtonUpdate[] = "Update";
inline constexpr char kButtonExit[] = "Exit";

// Shown in interactive runs when the FTP connection fails; the wizard then reopens the connect
// window.
inline constexpr char kCannotConnect[] = "Cannot connect!\nCheck ZEL IP Address.";
inline constexpr char kSelectImu[] = "Cannot proceed with update!\nYou must select an IMU.";
// Asked only when the mode read from the device was Immediate and the operator picks Controlled;
// Cancel puts Immediate back.
inline constexpr char kControlledWarning[] =
    "Are you sure?\n\nCONTROLLED mode can render the system unusable\nunless the ZEL power "
    "control pin is connected to a\nuser accessible switch.";
// Yes goes back to connecting and reading again (step 1); No ends the tool.
inline constexpr char kWriteFailed[] =
    "Failed to write the new configuraton due to a network problem!\nThe ZEL Software has not "
    "been modified. Try Again?";
// What ZEL sent cannot serve as the base of a new configuration.
inline constexpr char kOptionsNotRead[] =
    "Configuration Options cannot be used!\nconfig_options.txt could not be read.";
inline constexpr char kOptionsWithoutModel[] =
    "Configuration Options cannot be used!\nconfig_options.txt lists no model.";
// The model label's text replaces %1.
inline constexpr char kOptionsWithoutCurrentModel[] =
    "Configuration Options cannot be used!\nconfig_options.txt does not list the model \"%1\".";
// The Printable form of the refused name replaces %1.
inline constexpr char kModelNameRefused[] =
    "The model name \"%1\" cannot be written back!\nA model name is printable text without "
    "\"$\".";
// The Printable form of the trimmed line replaces %1.
inline constexpr char kOptionLineRefused[] =
    "Cannot proceed with update!\nThe option line \"%1\" holds control characters or \"$\".";
// Used only in unattended runs whose current configuration could not be read.
inline constexpr char kNothingWritten[] =
    "Current configuration not available!\nNothing was written.";
// Shown when a step number other than 0, 1 or 2 arrives; the wizard then starts again at step 0.
inline constexpr char kSequenceError[] =
    "Loader Sequence Error!\nContact your vendor for assistance.";

// Common buttons.
inline constexpr char kButtonNext[] = "Next >";
inline constexpr char kButtonCancel[] = "Cancel";
inline constexpr char kButtonOk[] = "Ok";

// Welcome.
inline constexpr char kWelcomeCaption[] = "Welcome";
inline constexpr char kWelcome1[] =
    "Welcome to the ZEL Configuration Tool. This program automates the configuration of ZEL.";
inline constexpr char kWelcome2[] =
    "Your computer must have an Ethernet port supporting the TCP/IP protocol.";
inline constexpr char kWelcome3[] =
    "If you do not wish to re-configure your ZEL system at this time, click on Cancel. Click Next "
    "to continue with the configuration program.";

// Success.
inline constexpr char kSuccessCaption[] = "Success";
inline constexpr char kSuccess1[] = "You have successfully updated the configuration!";
inline constexpr char kSuccess2[] =
    "For the changes to take affect, you must power down and then power up ZEL.";
inline constexpr char kSuccess3[] = "Click on Exit to close ZEL Config.";

// Models.
inline constexpr char kModelsCaption[] = "Select Model";
inline constexpr char kModelsText[] = "Select a Model from the list below.";

} // namespace ConfigTexts
