/*
 * Parses the tool's arguments in a single pass and returns at the first error, with its exit code
 * and text set in the result. "--help" stops parsing at once, and "--screenshot" takes the next
 * argument verbatim. Every other argument makes the run unattended and must be a switch whose
 * second character selects the address or one of three codes.
 */
#include "command_line.h"

namespace {

// A lone "-" or "/" is not a switch, so it can still be taken as the value that follows a bare
// switch.
bool IsSwitch(const QString& argument)
{
    return argument.size() >= 2 && (argument[0] == u'-' || argument[0] == u'/');
}

// Takes the line by value, so the fields parsed so far come back together with the error.
ToolCommandLine Fail(ToolCommandLine line, int code, const QString& text)
{
    line.error = code;
    line.errorText = text;
    return line;
}

} // namespace

ToolCommandLine ParseToolCommandLine(const QStringList& arguments)
{
    ToolCommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Later arguments are never looked at, so errors after "--help" go unreported.
        if (argument == QStringLiteral("--help")) {
            line.help = true;
            return line;
        }
        if (argument == QStringLiteral("--screenshot")) {
            if (i + 1 >= arguments.size())
                return Fail(line, kExitBadArgument,
                            QStringLiteral("--screenshot needs a file name"));
            line.screenshot = arguments[++i];
            continue;
        }
        // Set before the argument is checked, so a failed result from a bad argument is still
        // marked unattended.
        line.unattended = true;
        if (!IsSwitch(argument))
            return Fail(line, kExitBadArgument,
                        QStringLiteral("unknown argument \"%1\"").arg(argument));
        QString value = argument.mid(2);
        if (value.isEmpty() && i + 1 < arguments.size() && !IsSwitch(arguments[i + 1]))
            value = arguments[++i];

        const QChar key = argument[1];
        if (key == u'p') {
            line.address = value.trimmed();
            continue;
        }
        // A repeated key overwrites its earlier code. For example "-iT12" sets imu.code to "12".
        GivenCode* code = key == u'i'   ? &line.imu
                          : key == u'm' ? &line.gps1
                          : key == u's' ? &line.gps2
                                        : nullptr;
        if (!code)
            return Fail(line, kExitBadArgument,
                        QStringLiteral("unknown argument \"%1\"").arg(argument));
        // The "T" must be the value's first character, so " T12" fails. The rest is trimmed and
        // may be empty, as with "-iT".
        if (!value.startsWith(u'T'))
            return Fail(line, kExitBadArgument,
                        QStringLiteral("\"%1\" needs \"T\" before the code").arg(argument));
        code->given = true;
        code->code = value.mid(1).trimmed();
    }
    // Checked after the loop, so "-p" may come after the codes. A run with only "--screenshot" is
    // not unattended and needs no address.
    if (line.unattended && line.address.isEmpty())
        return Fail(line, kExitNoAddress, QStringLiteral("no ZEL address: give it with -p"));
    return line;
}

QString ToolUsage()
{
    return QStringLiteral(
        "Usage: ZelConfig [-pADDRESS [-iTCODE] [-mTCODE] [-sTCODE]] [--screenshot FILE] | --help\n"
        "  -p  ZEL address; any of these arguments runs the tool without windows\n"
        "  -i  IMU code, -m primary and -s secondary GNSS receiver code, each after \"T\"\n"
        "  --screenshot FILE  walk through the first windows with their default buttons,\n"
        "                     save a picture of the filled editor to FILE and end\n"
        "Exit codes: 0 done, -1 bad argument, -2 no address, -3/-4/-5 IMU/primary/secondary\n"
        "code not allowed for the model (-3 also: the configuration options cannot be used),\n"
        "-6 ZEL cannot be reached by FTP or the write failed, -7 ZEL's current\n"
        "configuration is missing or empty (nothing written)\n");
}
