#pragma once

#include <QString>
#include <QStringList>

// Exit codes of an unattended run.
enum ToolExitCode : int {
    kExitOk = 0,
    kExitBadArgument = -1, // an argument is not one of the tool's, or a code lacks its "T"
    kExitNoAddress = -2,   // unattended without "-p"
    // The IMU code is not allowed for the model, there is none, or the
    // options cannot be used (no model, the model not listed, a name that
    // cannot be written back).
    kExitImuNotAllowed = -3,
    kExitGps1NotAllowed = -4,
    kExitGps2NotAllowed = -5,
    kExitUnreachable = -6, // ZEL cannot be reached by FTP (or the write failed)
    // ZEL's current configuration is missing, empty or has no "$CURRENT"
    // section: an unattended run writes nothing rather than drop its receivers
    // and options.
    kExitNoCurrentConfig = -7,
};

// One code given on the command line ("-i", "-m", "-s" followed by "T" and the code).
struct GivenCode {
    bool given = false;
    QString code;
};

// What the tool was told on its command line. Each argument is a
// two-character switch ("/" may stand for "-") followed by its value; the
// value may also come as the next argument. Any argument makes the run
// unattended, except our own "--screenshot FILE" and "--help" (the usage).
struct ToolCommandLine {
    bool unattended = false;
    QString address; // "-p"
    GivenCode imu;   // "-i"
    GivenCode gps1;  // "-m"
    GivenCode gps2;  // "-s"
    QString screenshot;
    bool help = false;

    int error = kExitOk; // kExitBadArgument or kExitNoAddress when the line is not usable
    QString errorText;   // one line for the operator, in that case
};

// The arguments after the program name.
ToolCommandLine ParseToolCommandLine(const QStringList& arguments);

// How the command line is written.
QString ToolUsage();
