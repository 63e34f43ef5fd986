/*
 * Holds the fixed English texts of the loader's dialogs as Latin-1 constants, which the dialogs
 * convert with QString::fromLatin1. Button texts mark their keyboard shortcut with an ampersand,
 * which is shown as an underlined letter. Texts with a Kz suffix replace their plain counterparts
 * when SetKz is called with true. The two messages at the end carry their own line breaks, and one
 * of them takes a %1 placeholder.
 */
#pragma once

// The loader's window texts, exactly as the operator knows them (the texts
// of its flow are string-table entries 24000 to 24016).
namespace LoaderTexts {

inline constexpr char kApplicationTitle[] = "ZEL Loader";
// Alt+X presses this button; the timeout, success, no-change and unpack windows all use it.
inline constexpr char kButtonExit[] = "E&xit";

inline constexpr char kWelcomeCaption[] = "Welcome";
inline constexpr char kWelcome1[] =
    "Welcome to the ZEL Software Loader. This program automates the "
    "installation of your ZEL Software upgrade.";
inline constexpr char kWelcome2[] = "Your computer must have an Ethernet port supporting TCP/IP.";
inline constexpr char kWelcome3[] =
    "Click Next to continue with the installation. If you do not wish to upgrade your ZEL system "
    "at this time, click on Cancel.";
// The ampersands make N and C the shortcuts of Next and Cancel.
inline constexpr char kWelcomeNext[] = "&Next >";
inline constexpr char kWelcomeCancel[] = "&Cancel";

inline constexpr char kPowerCycleCaption[] = "Data Transfer Successful";
inline constexpr char kPowerCycle1[] =
    "You have successfully transferred the software upgrade to ZEL. ZEL is now ready to unpack "
    "the software and complete this upgrade.";
// Drawn bold and blue; the three numbered steps below it are blue but not bold.
inline constexpr char kPowerCycle2[] = "Now you must cycle the power.";
inline constexpr char kPowerCycleStep1[] = "1. Press the Power button once to turn off the power.";
inline constexpr char kPowerCycleStep2[] = "2. Wait five (5) seconds.";
inline constexpr char kPowerCycleStep3[] = "3. Press the Power button again to restore power.";
inline constexpr char kPowerCycleCaution[] =
    "Caution: The unpacking process may take some time. Do NOT power down during the unpacking "
    "process. Any power loss during unpacking may damage ZEL making it inoperable.";
inline constexpr char kPowerCycleLight[] = "During the unpacking process the System light, located "
                                           "on the front panel, flashes red, then amber and then "
                                           "green. ";
// This long text needs the 260-pixel width the power-cycle dialog gives its button.
inline constexpr char kPowerCycleButton[] = "Cycle ZEL Power, then press this Button";
// TFormPowerCycle loads this through QMovie as a relative path, so the file is looked up against
// the working directory. If it cannot be read, the label stays empty.
inline constexpr char kPowerCycleClip[] = "Power_cycle.avi";

// Caption of the non-modal window that the unpack monitor shows once the target has gone quiet.
inline constexpr char kSystemLedCaption[] = "System Light on ZEL Front Panel";
inline constexpr char kSystemLed1[] =
    "The System Light remains red for 30-50 seconds after power on. During this time ZEL performs "
    "a power on self-test prior to unpacking the upgrade.";
inline constexpr char kSystemLed2[] = "Please be patient.";

// Caption of the question that the unpack monitor shows about half a minute in when no shutdown
// has been seen.
inline constexpr char kPowerCheckCaption[] = "ZEL Shutdown NOT detected!";
inline constexpr char kPowerCheck1[] = "Have you cycled the power on ZEL?";
// The leading space is part of the text; it sits on its own label below the question.
inline constexpr char kPowerCheck2[] = " If not, please do so now.";

inline constexpr char kUnpackCaption[] = "Unpacking...";
// Five minutes matches the 300 one-second ticks of the default bar.
inline constexpr char kUnpack1[] =
    "Please be patient. Unpacking may take up to five (5) minutes to complete.";
// Two minutes matches the 120 ticks set by SetKz(true).
inline constexpr char kUnpack1Kz[] =
    "Please be patient. Unpacking may take up to two (2) minutes to complete.";
inline constexpr char kUnpack2[] = "Do NOT cycle the power while the System light repeatedly "
                                   "flashes red, then amber and then green. ";

inline constexpr char kTimeoutCaption[] = "Unpack Timeout";
inline constexpr char kTimeout1[] = "The unpacking procedure may not be complete. Check the System "
                                    "light on the front panel.";
// Shown by the timeout dialog from construction, and again after SetKz(false).
inline constexpr char kTimeout2[] =
    "If it is still flashing red, then amber and then green, wait an additional three minutes. "
    "This particular upgrade may take an extra long time to complete.";
inline constexpr char kTimeout3[] =
    "If it is solid red, ZEL has detected a problem. Power cycle ZEL. Monitor the System light. If "
    "it stays solid red for more than two minutes, try re-installing the upgrade once again.";
// The KZ variant asks for one extra minute instead of three.
inline constexpr char kTimeout2Kz[] =
    "If it is still flashing red, then amber and then green, wait an additional minute. This "
    "particular upgrade may take an extra long time to complete.";
// For a KZ package, a solid red light is read as complete, the opposite of kTimeout3.
inline constexpr char kTimeout3Kz[] =
    "If it is solid red, unpacking is complete. Please power cycle the ZEL system";

inline constexpr char kSuccessCaption[] = "Success";
inline constexpr char kSuccess1[] = "Congratulations, you have successfully completed the upgrade!";
// Row labels shared by the success and no-change windows.
inline constexpr char kPreviousVersion[] = "Previous version:";
inline constexpr char kNewVersion[] = "New version:";
inline constexpr char kSuccessLight[] =
    "Check the System light on the front panel. This light should NOT be solid red.";
// The closing line shared by the success and no-change windows.
inline constexpr char kToExit[] = "To exit the ZEL Loader program, click on Exit.";

inline constexpr char kNoChangeCaption[] = "Version Number Unchanged!";
inline constexpr char kNoChange1[] = "ZEL Firmware version number has NOT changed! Please confirm "
                                     "that you are installing the correct upgrade.";
inline constexpr char kNoChange2[] =
    "This upgrade is considered successful only if you are re-applying the last upgrade.";
inline constexpr char kNoChange3[] =
    "If the New Version number does NOT match the upgrade's version number, then most likely the "
    "installation failed. Check the upgrade version number and try to reload the upgrade.";

// Ours: where the flow cannot go on as it should.
inline constexpr char kNotVerified[] =
    "The new software version could not be read after the restart, so the upgrade could not be "
    "verified.\nCheck the System light on the front panel and read the version again later.";
// The %1 is filled with the display port through QString::arg, and the embedded line breaks split
// the message into three lines.
inline constexpr char kPortInUse[] =
    "The ZEL display port %1 is in use by another program.\nZEL cannot be found on the network "
    "and its restart cannot be watched.\nClose the other program and start the ZEL Loader again.";

} // namespace LoaderTexts
