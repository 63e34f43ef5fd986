#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// What the simulator is told on its command line.
struct SimOptions {
    QString to = QStringLiteral("127.0.0.1"); // where display datagrams go
    int count = 1;                            // units at 127.0.0.1, .2, ...
    double displayRate = 1.0;                 // Hz of group 1
    double latitude = 45.4215, longitude = -75.6972, altitude = 70.0;
    bool fast = false;   // alignment in seconds instead of minutes
    bool quiet = false;  // no line per command
    double duration = 0; // seconds; 0 runs until a signal
    int portOffset = 0;  // ZEL_PORT_OFFSET
    bool ftp = false;    // serve each unit's file tree by FTP
    int ftpPort = 21;    // ZEL_FTP_PORT or --ftp-port; 0 = a free port

    // Faults on demand.
    double corruptShare = 0;      // share of records sent with a bad checksum
    bool split = false;           // every record split across two datagrams
    double silentAfter = -1;      // display port stops after S seconds
    QSet<int> rejected;           // message numbers answered with code 4
    bool saveTimeout = false;     // a save never ends
    double dropControlAfter = -1; // control connection closed after S seconds
    // Navigator fault words: a scenario of fault_scenarios.h ("fdir-walk",
    // "gnss-gap"), empty for none.
    QString faultScenario;

    // What the unit outputs on its display port and how often.
    QMap<int, double> groupRates; // --rate GROUP=HZ; others at 1 Hz, group 1 at displayRate
    QVector<int> displayGroups; // --display-groups: the selection at power-up; empty = 1, 2, 3, 10
    double GroupRate(int group) const;
    double MaxGroupRate() const;

    // A stricter peer: the login, the settings to start from, what it received.
    bool loginFault = false; // --fault login: 21, 24 and 32 answered "not logged in"
    QString settingsFile;    // --settings: a configuration file (.nvm) to start from
    QString logReceivedFile; // --log-received: one JSON line per message received

    // The GNSS receivers: how many satellites they track and their faults.
    int satellites = 0;    // --satellites N (1-60); 0: as many as the sky shows
    double drAt = -1;      // --fault dr: GNSS lost (dead reckoning) from this second ...
    double gnssGapAt = -1; // --fault gnss-gap: no GNSS records from this second ...
    static constexpr double kGnssFaultLength = 20; // ... for this many seconds, then back
    bool DeadReckoning(double t) const
    {
        return drAt >= 0 && t >= drAt && t < drAt + kGnssFaultLength;
    }
    bool GnssGap(double t) const
    {
        return gnssGapAt >= 0 && t >= gnssGapAt && t < gnssGapAt + kGnssFaultLength;
    }

    // Firmware upgrades: a power cycle unpacks the package in the FTP login
    // folder. The phases' lengths follow from `fast` (PowerCycleTimes).
    double autoPowerCycle = -1;      // --auto-power-cycle S after a complete package arrived
    bool unpackFails = false;        // --fault unpack-fails: unpacks, then runs the old version
    bool unpackHangs = false;        // --fault unpack-hangs: silent for good after the self-test
    double ftpLate = 0;              // --fault ftp-late=S: FTP back S seconds after the rest
    bool talkDuringSelfTest = false; // --fault talk-during-selftest: display port not silent
    struct PowerCycleTimes {
        double off, selfTest, unpack; // seconds
    };
    PowerCycleTimes PowerCycle() const
    {
        return fast ? PowerCycleTimes{3, 12, 3} : PowerCycleTimes{10, 40, 60};
    }
    // The receivers and the IMU the unit reports, and the older record sizes
    // of earlier units.
    int primaryGpsType = 9;   // --gps-type P,S: "GPS Type" of Group 3 ...
    int secondaryGpsType = 8; // ... and of Group 11
    int imuType = 17;         // --imu-type N: "IMU Type" of Group 4
    bool legacySizes = false; // --fault legacy: Messages 32, 34, 35, 36 in their older sizes
    // The data ports (TCP 5602, 5606, 5603 + offset, one client each) and the
    // logging medium, with their faults.
    bool dataUdp = false;             // --data-udp: datagrams to `to` instead of TCP
    QString dataLogDir;               // --data-log DIR: a file per data session
    bool refuseData = false;          // --fault refuse-data: nothing listens
    double dropDataAfter = -1;        // --fault drop-data-after=S: session closed after S
    double stallData = -1;            // --fault stall-data=S: session silent after S
    double mediaFullAfterKBytes = -1; // --fault media-full-after=KB: medium full then
    bool mediaWriteError = false;     // --fault media-write-error: writing fails
    int DataPort(int zelPort) const { return zelPort + portOffset; }
    // A recorded log served in place of the simulated groups.
    QString replayFile;      // --replay FILE
    double replaySpeed = 1;  // --speed X; 0 = as fast as possible
    double replayFrom = 0;   // --from S: seconds after the log's start
    bool replayLoop = false; // --loop: start again at the end
    bool Replaying() const { return !replayFile.isEmpty(); }

    int DisplayPort() const { return 5600 + portOffset; }
    int ControlPort() const { return 5601 + portOffset; }
};

// Parses the arguments after the program name. On error returns nothing and
// sets *error to a one-line message; "--help" sets *help instead.
std::optional<SimOptions> ParseSimArguments(const QStringList& arguments, QString* error,
                                            bool* help);

QString SimUsage();

// ZEL_PORT_OFFSET from the environment, 0 when unset or invalid.
int PortOffsetFromEnvironment();
