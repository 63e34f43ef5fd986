#pragma once

#include "wizard/transfer_texts.h"

// Texts and fixed names of the configuration files over FTP, exactly as the
// operator and ZEL know them (the transfer's own texts are shared).
namespace FtpTexts {

// Failures of reading the configuration files.
inline constexpr char kStartModeFailure[] =
    "System Start Mode not available!\nPlease config at this time.";
inline constexpr char kRunHoursFailure[] = "Unable to read Run History!";
inline constexpr char kSoftwareFailure[] =
    "Unable to read Firmware Version!\nContact Ostrevik Corporation for a firmware upgrade.\n\n"
    "It may still be possible to complete\nthe configuration at this time.\n"
    "Press Ok to try reading the backup file.";
// The same without a box to answer (unattended runs).
inline constexpr char kSoftwareFailureUnattended[] =
    "Unable to read Firmware Version!\nContact Ostrevik Corporation for a firmware upgrade.\n\n"
    "It may still be possible to complete\nthe configuration at this time.\n"
    "Reading the backup file.";
inline constexpr char kSoftwareBackupFailure[] =
    "Still unable to read Firmware Version!\nUsing product QM, version 1.00.\n\n"
    "Please report this problem to Ostrevik Corporation.";
inline constexpr char kCurrentConfigFailure[] =
    "Current configuration not available!\nUsing default configuration.";
// Unattended runs write nothing without it.
inline constexpr char kCurrentConfigFailureUnattended[] = "Current configuration not available!";
inline constexpr char kConfigOptionsFailure[] =
    "Configuration Options not available!\nContact your vendor for assistance.";

// Files on ZEL.
inline constexpr char kConfigFolder[] = "/hxt/Config/";
inline constexpr char kUpgradeFolder[] = "/home/upgrade/";
inline constexpr char kSoftwareVersionFile[] = "software_ver.txt";
inline constexpr char kSoftwareIdFile[] = "software_id.txt";
inline constexpr char kRunHistoryFile[] = "run_history.txt";
inline constexpr char kSelectedConfigFile[] = "selected_config.txt";
inline constexpr char kConfigOptionsFile[] = "config_options.txt";
inline constexpr char kStartModeFile[] = "sys_mode.txt";
inline constexpr char kNewSuffix[] = ".new";

// Local temporary files.
inline constexpr char kTempPrefix[] = "ZEL";
inline constexpr char kTempExtension[] = ".TMP";

} // namespace FtpTexts
