/*
 * Turns the simulator's command line into a SimOptions. ParseSimArguments starts from the
 * environment's port offset and FTP port and walks the arguments in order. It hands each --fault
 * value to ParseFault and each --rate or --display-groups value to their own parsers. At the end
 * it checks that the replay-only options came with --replay. Every parser fills the options in
 * place and reports the first error as one line through *error, and the caller then gets nothing.
 * GroupRate and MaxGroupRate read the parsed rates back.
 */
#include "sim_options.h"

#include "catalogue.h"
#include "fault_scenarios.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>

#include <algorithm>
#include <cstdlib>

// An unset variable, text that is not a number, a negative value or a value of 60000 and above all
// give 0 instead of an error.
int PortOffsetFromEnvironment()
{
    bool ok = false;
    const int offset = qEnvironmentVariableIntValue("ZEL_PORT_OFFSET", &ok);
    return ok && offset >= 0 && offset < 60000 ? offset : 0;
}

// The ranges stated here repeat the bounds the parsers check, for example --count 1-32 and
// --satellites 1-60, so a change to either side needs the other.
QString SimUsage()
{
    return QStringLiteral(
        "Usage: zelsim [options]\n"
        "Simulates ZEL units on loopback: groups and settings on the display port (UDP\n"
        "5600 + ZEL_PORT_OFFSET), commands on the control port (TCP 5601 + ZEL_PORT_OFFSET).\n"
        "\n"
        "  --to ADDR              send display datagrams to ADDR (default 127.0.0.1)\n"
        "  --count N              simulate N units (1-32), unit i on 127.0.0.i\n"
        "  --display-rate HZ      rate of group 1 (0.1-200, default 1); others 1 Hz or --rate\n"
        "  --rate GROUP=HZ        rate of one group (groups 1 and 4: 0.1-200 Hz, others\n"
        "                         0.1-50 Hz); repeatable\n"
        "  --display-groups all|N,N,...  groups output at power-up (default 1,2,3,10; all:\n"
        "                         every group the simulator fills)\n"
        "  --origin LAT,LON,ALT   centre of the simulated drive (degrees, metres)\n"
        "  --fast                 alignment after Navigate takes seconds, not minutes\n"
        "  --ftp                  serve each unit's configuration files by FTP (user \"upgrade\")\n"
        "  --ftp-port N           FTP port (default ZEL_FTP_PORT or 21; 0 picks a free one)\n"
        "  --duration S           stop after S seconds (default: until SIGINT/SIGTERM)\n"
        "  --quiet                do not print a line per command received\n"
        "  --fault corrupt=P      send a share P (0-1) of records with a bad checksum\n"
        "  --fault split          split every record across two datagrams\n"
        "  --fault silent-after=S display port stops after S seconds\n"
        "  --fault reject=N,...   answer these message numbers with code 4\n"
        "  --fault save-timeout   a settings save never reports its end\n"
        "  --fault drop-control-after=S  close the control connection S seconds after accepting "
        "it\n"
        "  --satellites N         satellites tracked by each receiver, 1-60 (default: the sky's)\n"
        "  --fault dr             GNSS lost after 10 s: dead reckoning for 20 s, then back\n"
        "  --fault gnss-gap       no GNSS records (groups 3, 11-13, 23, 24) from 10 s for 20 s,\n"
        "                         with the GNSS data gap bits of group 10 meanwhile\n"
        "  --fault login          answer messages 21, 24 and 32 with \"User NOT logged in\"\n"
        "  --settings FILE.nvm    start from the settings saved in a configuration file\n"
        "  --log-received FILE    write each message received, decoded, as a JSON line\n"
        "                         (unit i > 1 writes FILE.i)\n"
        "  --fault fdir-walk      raise and clear each FDIR bit of group 10 in turn (2 s each)\n"
        "  --auto-power-cycle S   cycle a unit's power S seconds after a complete package\n"
        "                         (every file under its \"ok\" name) arrived by FTP\n"
        "  --fault unpack-fails   unpacking ends with the old version still running\n"
        "  --fault unpack-hangs   with a package, the unit stays silent after its self-test\n"
        "  --fault ftp-late=S     FTP comes back S seconds after the other ports\n"
        "  --fault talk-during-selftest  the display port sends through the self-test\n"
        "  --gps-type P,S         GPS types of the primary and secondary receivers, 0-255\n"
        "                         (groups 3 and 11; default 9,8)\n"
        "  --imu-type N           IMU type of group 4, 0-255 (default 17)\n"
        "  --fault legacy         send messages 32, 34, 35 and 36 in their older sizes: 32\n"
        "                         without its mask, 34 without its port mask, 35 and 36\n"
        "                         without their port lists\n"
        "  --data-udp             data ports send datagrams to --to instead of taking TCP\n"
        "                         clients on 5602, 5606, 5603 (+ ZEL_PORT_OFFSET)\n"
        "  --data-log DIR         write each data-port session's bytes to DIR/ADDR-PORT-N.bin\n"
        "  --fault refuse-data    nothing listens on the data ports\n"
        "  --fault drop-data-after=S  close a data session S seconds after it began\n"
        "  --fault stall-data=S   a data session sends nothing after S seconds\n"
        "  --fault media-full-after=KB  the logging medium is full after KB KBytes\n"
        "  --fault media-write-error    writing to the logging medium fails\n"
        "  --replay FILE          serve a recorded log (any stream of records) as the unit:\n"
        "                         its groups on the display port and the data ports with\n"
        "                         their recorded timing, in place of the simulated groups;\n"
        "                         the control port and the settings echoes stay the unit's\n"
        "  --speed X              replay at X times the recorded pace (0.01-1000, default 1;\n"
        "                         0: as fast as possible)\n"
        "  --from S               replay from S seconds after the log's start\n"
        "  --loop                 at the log's end, replay again from the start (or --from)\n"
        "  --help                 show this text\n"
        "\n"
        "A line \"power-cycle\" (all units) or \"power-cycle N\" (unit N) on standard input\n"
        "cycles the power: every port silent while off (10 s, --fast 3 s) and through the\n"
        "self-test (40 s, --fast 12 s), then the display port sends while a package in the\n"
        "FTP login folder is unpacked (60 s, --fast 3 s), then the unit runs the package's\n"
        "version.\n"
        "\n"
        "Exit codes: 0 after --duration or a signal, 2 for bad options or a port in use.\n");
}

namespace {

// Writes *out only on success, so a value that fails leaves the default in place. The negated test
// also refuses a NaN, which compares false with both bounds. For example, ("0.5", 0, 1) stores
// 0.5, while "1.5" or "abc" returns false.
bool ToDouble(const QString& text, double low, double high, double* out)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !(value >= low && value <= high))
        return false;
    *out = value;
    return true;
}

// Splits NAME=VALUE at the first '='; section(1) keeps any later '=' inside the value. Flag faults
// must come without '=' and valued faults with one. So "split=1" or a bare "corrupt" fall through
// to ParsePortFault and the scenario lookup, and end as unknown if neither takes them.
bool ParseFault(const QString& fault, SimOptions& options, QString* error)
{
    const QString name = fault.section('=', 0, 0);
    const QString value = fault.section('=', 1);
    const bool hasValue = fault.contains('=');
    if (name == "split" && !hasValue) {
        options.split = true;
    } else if ((name == "dr" || name == "gnss-gap") && !hasValue) {
        (name == "dr" ? options.drAt : options.gnssGapAt) = 10;
        // Both dr and gnss-gap start at second 10 and, with kGnssFaultLength, stop at second 30.
        if (name == "gnss-gap")
            options.faultScenario = name; // and its FDIR gap bits
    } else if (name == "login" && !hasValue) {
        options.loginFault = true;
    } else if (name == "legacy" && !hasValue) {
        options.legacySizes = true;
    } else if (name == "save-timeout" && !hasValue) {
        options.saveTimeout = true;
    } else if (name == "corrupt" && hasValue) {
        if (!ToDouble(value, 0, 1, &options.corruptShare)) {
            *error = "zelsim: --fault corrupt takes a share from 0 to 1";
            return false;
        }
    } else if (name == "silent-after" && hasValue) {
        if (!ToDouble(value, 0, 1e6, &options.silentAfter)) {
            *error = "zelsim: --fault silent-after takes seconds";
            return false;
        }
    } else if (name == "drop-control-after" && hasValue) {
        if (!ToDouble(value, 0, 1e6, &options.dropControlAfter)) {
            *error = "zelsim: --fault drop-control-after takes seconds";
            return false;
        }
    } else if (name == "reject" && hasValue) {
        // Every comma-separated item must be a number from 0 to 65535. An empty item, as from a
        // trailing comma, fails toInt and fails the whole option. Repeated numbers collapse in the
        // QSet.
        for (const QString& number : value.split(',')) {
            bool ok = false;
            const int n = number.toInt(&ok);
            if (!ok || n < 0 || n > 65535) {
                *error = "zelsim: --fault reject takes message numbers separated by commas";
                return false;
            }
            options.rejected.insert(n);
        }
    } else if ((name == "unpack-fails" || name == "unpack-hangs" ||
                name == "talk-during-selftest") &&
               !hasValue) {
        (name == "unpack-fails"   ? options.unpackFails
         : name == "unpack-hangs" ? options.unpackHangs
                                  : options.talkDuringSelfTest) = true;
    } else if (name == "ftp-late" && hasValue) {
        if (!ToDouble(value, 0, 1e6, &options.ftpLate)) {
            *error = "zelsim: --fault ftp-late takes seconds";
            return false;
        }
    } else if (QString portError; ParsePortFault(fault, options, &portError)) {
        if (!portError.isEmpty()) {
            *error = portError;
            return false;
        }
    } else if (!hasValue && FaultScenarioNamed(name) != FaultScenario::None) {
        options.faultScenario = name;
    } else {
        *error = QStringLiteral("zelsim: unknown fault '%1' (see --help)").arg(fault);
        return false;
    }
    return true;
}

// --- Display port output: --rate and --display-groups --------------------------------

constexpr double kFastGroupRate = 200; // groups 1 and 4
constexpr double kGroupRate = 50;      // any other group

// The range test comes first so the cast cannot wrap: without it, 65537 would turn into group 1. A
// group counts as simulated only when the catalogue lookup finds it.
bool IsSimulatedGroup(int number)
{
    return number > 0 && number < 65536 &&
           FindCatalogueEntry(true, static_cast<unsigned short>(number)) != nullptr;
}

// Exactly one '=' is accepted. With "3=5=6" the split gives three parts and ok stays false. For
// example, "4=150" passes because groups 1 and 4 allow up to 200 Hz, but "3=150" fails at 50 Hz. A
// repeated --rate for the same group overwrites the earlier one.
bool ParseRate(const QString& value, SimOptions& options, QString* error)
{
    const QStringList parts = value.split('=');
    bool ok = false;
    const int group = parts.size() == 2 ? parts[0].toInt(&ok) : 0;
    if (!ok) {
        *error = QStringLiteral("zelsim: --rate takes GROUP=HZ, not '%1'").arg(value);
        return false;
    }
    if (!IsSimulatedGroup(group)) {
        *error = QStringLiteral("zelsim: --rate: the simulator does not send group %1").arg(group);
        return false;
    }
    const double high = group == 1 || group == 4 ? kFastGroupRate : kGroupRate;
    double rate = 0;
    if (!ToDouble(parts[1], 0.1, high, &rate)) {
        *error = QStringLiteral("zelsim: --rate: group %1 takes a rate from 0.1 to %2 Hz")
                     .arg(group)
                     .arg(high);
        return false;
    }
    options.groupRates[group] = rate;
    return true;
}

bool ParseDisplayGroups(const QString& value, SimOptions& options, QString* error)
{
    // Clearing first makes the last --display-groups replace earlier ones instead of adding to
    // them. "all" takes every entry of both catalogues in order, without a duplicate check. A list
    // refuses unknown groups and repeats, so "1,2,1" fails on the second 1 and "" fails on toInt.
    options.displayGroups.clear();
    if (value == "all") {
        for (auto table : {NavigationGroupCatalogue(), ExtendedGroupCatalogue()})
            for (const CatalogueEntry& entry : table)
                options.displayGroups.push_back(entry.number);
        return true;
    }
    for (const QString& number : value.split(',')) {
        bool ok = false;
        const int group = number.toInt(&ok);
        if (!ok || !IsSimulatedGroup(group)) {
            *error = QStringLiteral("zelsim: --display-groups takes all or group numbers the "
                                    "simulator sends, separated by commas; not '%1'")
                         .arg(number);
            return false;
        }
        if (options.displayGroups.contains(group)) {
            *error = QStringLiteral("zelsim: --display-groups names group %1 twice").arg(group);
            return false;
        }
        options.displayGroups.push_back(group);
    }
    return true;
}

} // namespace

double SimOptions::GroupRate(int group) const
{
    // An explicit --rate entry wins, including one for group 1. Otherwise group 1 runs at
    // displayRate and every other group at 1 Hz. For example, with --display-rate 10 and --rate
    // 3=5, group 1 is 10, group 3 is 5 and group 2 is 1.
    return groupRates.value(group, group == 1 ? displayRate : 1.0);
}

double SimOptions::MaxGroupRate() const
{
    // Takes the largest of displayRate and every --rate value; groups left at their 1 Hz default
    // are not looked at. For example, --display-rate 2 --rate 4=100 gives 100.
    double rate = displayRate;
    for (double r : groupRates)
        rate = std::max(rate, r);
    return rate;
}

std::optional<SimOptions> ParseSimArguments(const QStringList& arguments, QString* error,
                                            bool* help)
{
    // The environment is read first so --ftp-port can override ZEL_FTP_PORT. A ZEL_FTP_PORT of 0
    // or one out of range keeps 21, while --ftp-port itself accepts 0.
    SimOptions options;
    options.portOffset = PortOffsetFromEnvironment();
    bool portOk = false;
    const int ftpPort = qEnvironmentVariableIntValue("ZEL_FTP_PORT", &portOk);
    if (portOk && ftpPort > 0 && ftpPort < 65536)
        options.ftpPort = ftpPort;
    *help = false;
    bool replayOptions = false; // --speed, --from, --loop
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Consumes the next argument by advancing the loop index, so the loop does not read it
        // again as an option. A trailing option with no value reports its own name.
        auto value = [&](QString* out) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("zelsim: %1 needs a value").arg(arg);
                return false;
            }
            *out = arguments[++i];
            return true;
        };
        QString v;
        // Help returns at once, leaving later arguments unchecked and *error untouched.
        if (arg == "--help" || arg == "-h") {
            *help = true;
            return std::nullopt;
        } else if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--ftp") {
            options.ftp = true;
        } else if (arg == "--ftp-port") {
            if (!value(&v))
                return std::nullopt;
            bool ok = false;
            options.ftpPort = v.toInt(&ok);
            if (!ok || options.ftpPort < 0 || options.ftpPort > 65535) {
                *error = "zelsim: --ftp-port takes a port number from 0 to 65535";
                return std::nullopt;
            }
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--to") {
            if (!value(&v))
                return std::nullopt;
            // A hostname or an IPv6 address parses to some protocol other than IPv4 and is
            // refused.
            if (QHostAddress(v).protocol() != QAbstractSocket::IPv4Protocol) {
                *error = QStringLiteral("zelsim: --to takes an IPv4 address, not '%1'").arg(v);
                return std::nullopt;
            }
            options.to = v;
        } else if (arg == "--count") {
            if (!value(&v))
                return std::nullopt;
            bool ok = false;
            // The value is stored before its range check, but a failure returns nothing, so it
            // never reaches a caller.
            options.count = v.toInt(&ok);
            if (!ok || options.count < 1 || options.count > 32) {
                *error = "zelsim: --count takes a number from 1 to 32";
                return std::nullopt;
            }
        } else if (arg == "--display-rate") {
            if (!value(&v))
                return std::nullopt;
            if (!ToDouble(v, 0.1, 200, &options.displayRate)) {
                *error = "zelsim: --display-rate takes a rate from 0.1 to 200 Hz";
                return std::nullopt;
            }
        } else if (arg == "--duration") {
            if (!value(&v))
                return std::nullopt;
            // The lower bound keeps 0 off the command line, since a duration of 0 means running
            // until a signal.
            if (!ToDouble(v, 0.001, 1e7, &options.duration)) {
                *error = "zelsim: --duration takes a positive number of seconds";
                return std::nullopt;
            }
        } else if (arg == "--origin") {
            if (!value(&v))
                return std::nullopt;
            const QStringList parts = v.split(',');
            // All three parts must parse and lie in range. Latitude stops at ±89, for example
            // "45,-75,70".
            if (parts.size() != 3 || !ToDouble(parts[0], -89, 89, &options.latitude) ||
                !ToDouble(parts[1], -180, 180, &options.longitude) ||
                !ToDouble(parts[2], -1000, 20000, &options.altitude)) {
                *error = "zelsim: --origin takes LAT,LON,ALT in degrees and metres";
                return std::nullopt;
            }
        } else if (arg == "--rate" || arg == "--display-groups") {
            if (!value(&v) || !(arg == "--rate" ? ParseRate(v, options, error)
                                                : ParseDisplayGroups(v, options, error)))
                return std::nullopt;
        } else if (arg == "--settings" || arg == "--log-received") {
            if (!value(&v))
                return std::nullopt;
            (arg == "--settings" ? options.settingsFile : options.logReceivedFile) = v;
        } else if (arg == "--satellites") {
            if (!value(&v))
                return std::nullopt;
            bool ok = false;
            options.satellites = v.toInt(&ok);
            if (!ok || options.satellites < 1 || options.satellites > 60) {
                *error = "zelsim: --satellites takes a number from 1 to 60";
                return std::nullopt;
            }
        } else if (arg == "--auto-power-cycle") {
            if (!value(&v))
                return std::nullopt;
            if (!ToDouble(v, 0, 1e6, &options.autoPowerCycle)) {
                *error = "zelsim: --auto-power-cycle takes seconds";
                return std::nullopt;
            }
        } else if (arg == "--gps-type" || arg == "--imu-type") {
            if (!value(&v))
                return std::nullopt;
            const bool gps = arg == "--gps-type";
            const QStringList parts = v.split(',');
            // P,S needs exactly two parts and N exactly one. The loop stops at the first part that
            // fails to parse or falls outside 0-255, so "9,300" fails on 300 and "9" fails
            // --gps-type on the count.
            bool ok = parts.size() == (gps ? 2 : 1);
            int types[2] = {};
            for (int p = 0; ok && p < parts.size(); ++p) {
                types[p] = parts[p].toInt(&ok);
                ok = ok && types[p] >= 0 && types[p] <= 255;
            }
            if (!ok) {
                *error = gps ? "zelsim: --gps-type takes P,S, two types from 0 to 255"
                             : "zelsim: --imu-type takes a type from 0 to 255";
                return std::nullopt;
            }
            if (gps) {
                options.primaryGpsType = types[0];
                options.secondaryGpsType = types[1];
            } else {
                options.imuType = types[0];
            }
        } else if (arg == "--data-udp") {
            options.dataUdp = true;
        } else if (arg == "--data-log") {
            if (!value(&options.dataLogDir))
                return std::nullopt;
        } else if (arg == "--replay") {
            if (!value(&v))
                return std::nullopt;
            // The checks run in order: existence, then kind, then a trial open for reading. The
            // first failure supplies the reason, and a readable file yields an empty one.
            const QFileInfo info(v);
            QFile file(v);
            const QString why = !info.exists()                    ? QStringLiteral("no such file")
                                : !info.isFile()                  ? QStringLiteral("not a file")
                                : !file.open(QIODevice::ReadOnly) ? file.errorString()
                                                                  : QString();
            if (!why.isEmpty()) {
                *error =
                    QStringLiteral("zelsim: --replay: cannot read the log '%1': %2").arg(v, why);
                return std::nullopt;
            }
            options.replayFile = v;
        } else if (arg == "--speed") {
            if (!value(&v))
                return std::nullopt;
            if (!ToDouble(v, 0, 1000, &options.replaySpeed) ||
                (options.replaySpeed > 0 && options.replaySpeed < 0.01)) {
                *error = "zelsim: --speed takes 0 (as fast as possible) or 0.01 to 1000";
                return std::nullopt;
            }
            replayOptions = true;
        } else if (arg == "--from") {
            if (!value(&v))
                return std::nullopt;
            if (!ToDouble(v, 0, 1e9, &options.replayFrom)) {
                *error = "zelsim: --from takes seconds from the log's start";
                return std::nullopt;
            }
            replayOptions = true;
        } else if (arg == "--loop") {
            options.replayLoop = true;
            replayOptions = true;
        } else if (arg == "--fault") {
            if (!value(&v) || !ParseFault(v, options, error))
                return std::nullopt;
        } else {
            *error = QStringLiteral("zelsim: unknown option '%1' (see --help)").arg(arg);
            return std::nullopt;
        }
    }
    // Checked after the loop, so --replay may come before or after --speed, --from and --loop.
    if (replayOptions && !options.Replaying()) {
        *error = "zelsim: --speed, --from and --loop go with --replay FILE";
        return std::nullopt;
    }
    return options;
}
