#pragma once

// Texts of the FTP transfer shared by the wizard programs, exactly as the
// operator knows them.
namespace FtpTexts {

// The transfer window.
inline constexpr char kCaption[] = "Loading...";
inline constexpr char kPleaseWait[] = "Please wait, installation in progress.";

// Failures of the FTP transfer: "FTP Failure, upload: 553 Cannot create the file."
// names the operation that failed and what the server (or the link) said.
inline constexpr char kFailureOperation[] = "FTP Failure, %1: %2";
inline constexpr char kNoReply[] = "the server did not answer";
// A download stopped at its size limit; %1 the file, %2 the limit.
inline constexpr char kTooLarge[] =
    "%1 is larger than %2: its download was stopped and nothing of it was kept.";
inline constexpr char kCannotLogin[] = "Cannot login. User ID or password are incorrect.";
inline constexpr char kInvalidHost[] =
    "Cannot connect, the ZEL IP Address is invalid.\nEnter the correct ZEL IP Address.";
inline constexpr char kConnectionRefused[] = "Connection refused.\nCheck that ZEL IP Address is "
                                             "correct.\nVerify that ZEL is up and running.";

} // namespace FtpTexts
