/*
 * Tests ParseSimArguments, which turns an argument list into SimOptions. On failure it returns an
 * empty result along with a single-line error beginning "zelsim: ", and for --help it returns
 * empty with the help flag set. The cases cover all options at once and a table of malformed
 * lists. They also cover replay settings against a real temporary file, and the FTP port taken
 * from the option or from ZEL_FTP_PORT. Per-group rates, display groups, and receiver and IMU type
 * codes are tested too. Each test parses on its own; the FTP test sets the environment variable
 * and removes it again.
 */
#include "sim_options.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <map>

TEST(SimOptions, ParsesEveryOption)
{
    QString error;
    bool help = false;
    // Counts the seconds in which all five FDIR words read zero.
    const auto options = ParseSimArguments({"--to",
                                            "127.0.0.5",
                                            "--count",
                                            "3",
                                            "--display-rate",
                                            "50",
                                            "--origin",
                                            "10.5,-20.25,100",
                                            "--fast",
                                            "--quiet",
                                            "--duration",
                                            "2.5",
                                            "--fault",
                                            "corrupt=0.25",
                                            "--fault",
                                            "split",
                                            "--fault",
                                            "silent-after=4",
                                            "--fault",
                                            "reject=50,51",
                                            "--fault",
                                            "save-timeout",
                                            "--fault",
                                            "drop-control-after=3",
                                            "--satellites",
                                            "60",
                                            "--fault",
                                            "dr",
                                            "--fault",
                                            "gnss-gap",
                                            "--auto-power-cycle",
                                            "2",
                                            "--fault",
                                            "unpack-fails",
                                            "--fault",
                                            "unpack-hangs",
                                            "--fault",
                                            "ftp-late=7.5",
                                            "--fault",
                                            "talk-during-selftest"},
                                           &error, &help);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->to, "127.0.0.5");
    EXPECT_EQ(options->count, 3);
    EXPECT_DOUBLE_EQ(options->displayRate, 50);
    // Of the "10.5,-20.25,100" origin, only the second of the three comma-separated numbers is
    // checked here.
    EXPECT_DOUBLE_EQ(options->longitude, -20.25);
    EXPECT_TRUE(options->fast && options->quiet && options->split && options->saveTimeout);
    EXPECT_DOUBLE_EQ(options->duration, 2.5);
    EXPECT_DOUBLE_EQ(options->corruptShare, 0.25);
    EXPECT_DOUBLE_EQ(options->silentAfter, 4);
    EXPECT_EQ(options->rejected, (QSet<int>{50, 51}));
    EXPECT_DOUBLE_EQ(options->dropControlAfter, 3);
    EXPECT_EQ(options->satellites, 60);
    // "dr" takes no value: DeadReckoning is true at the drAt time the option sets and false at
    // time 0.
    EXPECT_TRUE(options->DeadReckoning(options->drAt) && !options->DeadReckoning(0));
    // The gnss-gap window ends at gnssGapAt + kGnssFaultLength; at that exact time GnssGap already
    // reads false.
    EXPECT_FALSE(options->GnssGap(options->gnssGapAt + SimOptions::kGnssFaultLength));
    EXPECT_DOUBLE_EQ(options->autoPowerCycle, 2);
    EXPECT_TRUE(options->unpackFails && options->unpackHangs && options->talkDuringSelfTest);
    EXPECT_DOUBLE_EQ(options->ftpLate, 7.5);
}

TEST(SimOptions, RejectsBadOptionsWithOneLine)
{
    // Each entry is a whole argument list that must fail. The cases include counts out of range (0
    // and 33), non-numeric values, and a host name where an address is needed. Others are a
    // two-part origin, unknown faults, a corrupt share above 1, and options missing their value.
    // Some give values to fault names that take none, point --replay at a missing file or a
    // directory, or use --speed, --from or --loop without --replay.
    const QStringList bad[] = {
        {"--count", "0"},
        {"--count", "33"},
        {"--display-rate", "abc"},
        {"--to", "localhost"},
        {"--origin", "1,2"},
        {"--fault", "explode"},
        {"--fault", "corrupt=2"},
        {"--fault", "reject=x"},
        {"--bogus"},
        {"--duration"},
        {"--satellites", "0"},
        {"--satellites", "61"},
        {"--fault", "dr=3"},
        {"--auto-power-cycle"},
        {"--auto-power-cycle", "-1"},
        {"--fault", "ftp-late"},
        {"--fault", "ftp-late=x"},
        {"--fault", "unpack-fails=1"},
        {"--replay", "/nonexistent/drive.bin"},
        {"--replay", "/"},
        {"--replay"},
        {"--speed", "2"},
        {"--from", "3"},
        {"--loop"},
    };
    for (const QStringList& args : bad) {
        QString error;
        bool help = false;
        EXPECT_FALSE(ParseSimArguments(args, &error, &help)) << args.join(' ').toStdString();
        // Every failure yields exactly one line prefixed "zelsim: ".
        EXPECT_TRUE(error.startsWith("zelsim: ")) << error.toStdString();
        EXPECT_FALSE(error.contains('\n'));
    }
    QString error;
    bool help = false;
    // --help also returns no options; the help flag is what tells it apart from an error.
    EXPECT_FALSE(ParseSimArguments({"--help"}, &error, &help));
    EXPECT_TRUE(help);
}

TEST(SimOptions, ReplayTakesAReadableLogAndItsPace)
{
    // The temporary file exists and opens, so it passes the readable-log check that the missing
    // path and the directory fail.
    QTemporaryFile log;
    ASSERT_TRUE(log.open());
    QString error;
    bool help = false;
    const auto options = ParseSimArguments(
        {"--replay", log.fileName(), "--speed", "0", "--from", "12.5", "--loop"}, &error, &help);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->replayFile, log.fileName());
    // Speed 0 is accepted, while 0.001 is refused below.
    EXPECT_DOUBLE_EQ(options->replaySpeed, 0);
    EXPECT_DOUBLE_EQ(options->replayFrom, 12.5);
    EXPECT_TRUE(options->replayLoop);
    // Without --speed, replaySpeed is 1.
    EXPECT_DOUBLE_EQ(ParseSimArguments({"--replay", log.fileName()}, &error, &help)->replaySpeed,
                     1);

    for (const QStringList& bad : {QStringList{"--replay", log.fileName(), "--speed", "-1"},
                                   QStringList{"--replay", log.fileName(), "--speed", "0.001"},
                                   QStringList{"--replay", log.fileName(), "--from", "x"}}) {
        EXPECT_FALSE(ParseSimArguments(bad, &error, &help)) << bad.join(' ').toStdString();
        // Errors tied to a particular option begin "zelsim: --".
        EXPECT_TRUE(error.startsWith("zelsim: --")) << error.toStdString();
    }
    // A missing log is named in the one line.
    EXPECT_FALSE(ParseSimArguments({"--replay", "/nonexistent/drive.bin"}, &error, &help));
    EXPECT_TRUE(error.contains("/nonexistent/drive.bin")) << error.toStdString();
}

TEST(SimOptions, FtpPortFromOptionOrEnvironment)
{
    QString error;
    bool help = false;
    // With ZEL_FTP_PORT set and no --ftp-port, the port comes from the environment. An explicit
    // --ftp-port, even 0, takes precedence over it.
    qputenv("ZEL_FTP_PORT", "2121");
    auto options = ParseSimArguments({"--ftp"}, &error, &help);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->ftp);
    EXPECT_EQ(options->ftpPort, 2121);
    options = ParseSimArguments({"--ftp", "--ftp-port", "0"}, &error, &help);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->ftpPort, 0);
    // The variable is removed so later parses do not see it. 70000 is beyond the 16-bit port range
    // and is refused.
    qunsetenv("ZEL_FTP_PORT");
    EXPECT_FALSE(ParseSimArguments({"--ftp-port", "70000"}, &error, &help));
}

TEST(SimOptions, RatesAndDisplayGroups)
{
    // A table row holds the arguments, the groupRates map they must yield, and the displayGroups
    // list they must yield.
    struct Good {
        QStringList args;
        std::map<int, double> rates;
        QVector<int> groups;
    };
    // A later --rate for the same group replaces the earlier one: "1=0.5" followed by "1=2" leaves
    // group 1 at 2. Groups not named keep no entry in groupRates.
    const Good good[] = {
        {{"--rate", "4=200"}, {{4, 200}}, {}},
        {{"--rate", "1=0.5", "--rate", "20005=50", "--rate", "1=2"}, {{1, 2}, {20005, 50}}, {}},
        {{"--display-groups", "1,4,20005"}, {}, {1, 4, 20005}},
        {{"--display-groups", "99"}, {}, {99}},
    };
    for (const Good& c : good) {
        QString error;
        bool help = false;
        const auto options = ParseSimArguments(c.args, &error, &help);
        ASSERT_TRUE(options) << c.args.join(' ').toStdString() << ": " << error.toStdString();
        EXPECT_EQ(options->groupRates.toStdMap(), c.rates) << c.args.join(' ').toStdString();
        EXPECT_EQ(options->displayGroups, c.groups) << c.args.join(' ').toStdString();
    }

    QString error;
    bool help = false;
    auto options =
        ParseSimArguments({"--display-groups", "all", "--display-rate", "5"}, &error, &help);
    ASSERT_TRUE(options);
    // "all" expands to the decodable groups, including 1 and 20047 but not 15.
    EXPECT_TRUE(options->displayGroups.contains(1) && options->displayGroups.contains(20047));
    EXPECT_FALSE(options->displayGroups.contains(15)) << "not decoded, so not simulated";
    // The display rate of 5 applies to group 1, while group 20005 keeps a rate of 1 unless --rate
    // names it.
    EXPECT_DOUBLE_EQ(options->GroupRate(1), 5);
    EXPECT_DOUBLE_EQ(options->GroupRate(20005), 1);
    options = ParseSimArguments({"--rate", "20005=10"}, &error, &help);
    ASSERT_TRUE(options);
    EXPECT_DOUBLE_EQ(options->GroupRate(20005), 10);
    // MaxGroupRate is the highest rate over the groups; here that is the 10 set for 20005.
    EXPECT_DOUBLE_EQ(options->MaxGroupRate(), 10);

    // Refused rate forms: above the per-group ceiling (201 for group 4, 51 for group 20005), zero,
    // a missing or non-numeric part, group 15, and a second "=". Refused display lists: empty, an
    // empty item, a duplicate, group 15, "Al" instead of "all", and ";" as the separator.
    const QStringList bad[] = {
        {"--rate", "4=201"},
        {"--rate", "20005=51"},
        {"--rate", "1=0"},
        {"--rate", "4"},
        {"--rate", "x=5"},
        {"--rate", "4=fast"},
        {"--rate", "15=1"},
        {"--rate", "4=1=2"},
        {"--rate"},
        {"--display-groups", ""},
        {"--display-groups", "1,,2"},
        {"--display-groups", "1,1"},
        {"--display-groups", "15"},
        {"--display-groups", "Al"},
        {"--display-groups", "1;2"},
    };
    for (const QStringList& args : bad) {
        EXPECT_FALSE(ParseSimArguments(args, &error, &help)) << args.join(' ').toStdString();
        EXPECT_TRUE(error.startsWith("zelsim: --")) << error.toStdString();
        EXPECT_FALSE(error.contains('\n'));
    }
}

TEST(SimOptions, ReceiverAndImuTypesAndLegacySizes)
{
    struct Good {
        QStringList args;
        int primary, secondary, imu;
        bool legacy;
    };
    // With no arguments, the primary, secondary and IMU types are 9, 8 and 17 and legacy sizes are
    // off. "--fault legacy" turns legacy sizes on without touching the types.
    const Good good[] = {
        {{}, 9, 8, 17, false},
        {{"--gps-type", "17,10", "--imu-type", "0"}, 17, 10, 0, false},
        {{"--gps-type", "255,0", "--fault", "legacy"}, 255, 0, 17, true},
    };
    for (const Good& c : good) {
        QString error;
        bool help = false;
        const auto options = ParseSimArguments(c.args, &error, &help);
        ASSERT_TRUE(options) << c.args.join(' ').toStdString() << ": " << error.toStdString();
        EXPECT_EQ(options->primaryGpsType, c.primary) << c.args.join(' ').toStdString();
        EXPECT_EQ(options->secondaryGpsType, c.secondary) << c.args.join(' ').toStdString();
        EXPECT_EQ(options->imuType, c.imu) << c.args.join(' ').toStdString();
        EXPECT_EQ(options->legacySizes, c.legacy) << c.args.join(' ').toStdString();
    }
    // --gps-type needs exactly two comma-separated numbers from 0 to 255, while --imu-type takes
    // one non-negative number.
    const QStringList bad[] = {
        {"--gps-type", "9"},   {"--gps-type", "9,8,7"}, {"--gps-type", "9,256"},
        {"--gps-type", "x,8"}, {"--gps-type"},          {"--imu-type", "-1"},
        {"--imu-type", "1,2"}, {"--fault", "legacy=1"},
    };
    for (const QStringList& args : bad) {
        QString error;
        bool help = false;
        EXPECT_FALSE(ParseSimArguments(args, &error, &help)) << args.join(' ').toStdString();
        EXPECT_TRUE(error.startsWith("zelsim: ")) << error.toStdString();
        EXPECT_FALSE(error.contains('\n'));
    }
}
