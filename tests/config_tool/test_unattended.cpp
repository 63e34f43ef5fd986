// The tool run from a command line, against the simulated unit's FTP server:
// in-process (TFormMain without windows) and as the ZelConfig program.
#include "config_tool/command_line.h"
#include "config_tool/config_texts.h"
#include "config_tool/form_main.h"
#include "ftp_client.h"
#include "simulator.h"
#include "test_support.h"
#include "zel_ftp_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The file the tool uploads; tests check whether it exists and what it holds.
const QString kNewConfig = QStringLiteral("/hxt/Config/selected_config.txt.new");

// The unit's configuration with the IMU code replaced: the model, both
// receivers and the installed options as they were; no DMI, DMI2 or gimbal
// lines, which only the windows write. LF line ends, as an ASCII transfer
// leaves them on ZEL.
QByteArray Zel220WithImu(const char* imu)
{
    // Callers change the receiver codes with QByteArray::replace on these exact texts, three
    // spaces included, so the spacing here must stay as it is.
    return QByteArray("$CURRENT   0\n"
                      "$MODEL   ZEL-220\n"
                      "   $IMU   ") +
           imu +
           "\n"
           "   $PRI_GPS   3\n"
           "   $SEC_GPS   0\n"
           "\n"
           "$OPTIONS   3\n"
           "   1, 0  RTK_ENABLE    1\n"
           "   4, 0  SBAS_ENABLE   1\n"
           "   4, 0  SBAS_PRN      136\n";
}

// Polls for up to 60 s and returns false on timeout. Processing events in between lets the tool's
// sockets and timers run on this thread.
bool WaitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // When no events are pending, this waits up to 50 ms instead of spinning.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

struct Outcome {
    // exitCode starts at 1, not at success.
    int exitCode = 1;
    QString reason;
};

// Parses the arguments as the program does and sets only the FTP port in the settings. It then
// builds TFormMain without a window and waits until it reports that it ended.
Outcome RunTool(const QStringList& arguments, unsigned short ftpPort)
{
    const ToolCommandLine line = ParseToolCommandLine(arguments);
    // A parse error is recorded as a test failure, but the tool still runs with what was parsed.
    EXPECT_EQ(line.error, kExitOk);
    FtpSettings settings;
    settings.port = ftpPort;
    TFormMain tool(line, settings);
    EXPECT_TRUE(WaitFor([&] { return tool.Ended(); })) << "the tool did not end";
    EXPECT_FALSE(tool.isVisible());
    return {tool.ExitCode(), tool.EndReason()};
}

// A fresh unit's FTP server, and a temporary folder of the tool's own that
// must be empty again after each run.
class UnattendedTest : public testing::Test
{
protected:
    void SetUp() override { Start({}); }

    // A test may call Start again with server options. The old server is destroyed when the new
    // one is assigned, and before is taken afresh.
    void Start(const QStringList& serverOptions)
    {
        qunsetenv("TMPDIR"); // the server's root is no file of the tool's
        server = std::make_unique<ZelFtpServer>(serverOptions);
        ASSERT_TRUE(server->Started()) << server->Errors().toStdString();
        ASSERT_TRUE(temp.isValid());
        // From here on, temporary files the tool makes go into temp, where TearDown can find any
        // that were left.
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        // Only names are recorded, so ExpectNothingWritten notices added or removed files but not
        // changed contents.
        before = server->Names("/hxt/Config");
    }

    void TearDown() override
    {
        // Hidden entries count too, and any file left under TMPDIR fails the test with its name
        // shown.
        EXPECT_TRUE(QDir(temp.path()).isEmpty())
            << "temporary files left behind: "
            << QDir(temp.path())
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                   .join(' ')
                   .toStdString();
        qunsetenv("TMPDIR");
    }

    void ExpectNothingWritten()
    {
        EXPECT_EQ(server->Names("/hxt/Config"), before);
        // The tool must leave nothing in the upgrade folder.
        EXPECT_TRUE(server->Names("/home/upgrade").isEmpty());
    }

    QTemporaryDir temp;
    std::unique_ptr<ZelFtpServer> server;
    QStringList before;
};

TEST_F(UnattendedTest, ImuCodeAloneWritesTheImuLineAndNoSensorLines)
{
    const QByteArray selected = server->Read("/hxt/Config/selected_config.txt");
    // "-iT12" gives the IMU code that appears in the written file. 724 shows that "-p" also works
    // with the address as a separate argument.
    const Outcome outcome = RunTool({"-p127.0.0.1", "-iT12"}, server->Port());
    EXPECT_EQ(outcome.exitCode, kExitOk) << outcome.reason.toStdString();
    EXPECT_EQ(server->Read(kNewConfig), Zel220WithImu("12"));
    // ZEL applies the new file at its next start; the startup mode is unchanged.
    EXPECT_EQ(server->Read("/hxt/Config/selected_config.txt"), selected);
    EXPECT_TRUE(server->Names("/home/upgrade").isEmpty());
    // Sorted because it is compared with the list Names returns.
    QStringList after = before + QStringList{"selected_config.txt.new"};
    after.sort();
    EXPECT_EQ(server->Names("/hxt/Config"), after);
}

TEST_F(UnattendedTest, GivenReceiverCodesAreWritten)
{
    const Outcome outcome = RunTool({"-p", "127.0.0.1", "-iT17", "-mT5", "-sT3"}, server->Port());
    EXPECT_EQ(outcome.exitCode, kExitOk) << outcome.reason.toStdString();
    QByteArray expected = Zel220WithImu("17");
    // -mT5 becomes $PRI_GPS 5 and -sT3 becomes $SEC_GPS 3, with the rest unchanged.
    expected.replace("$PRI_GPS   3", "$PRI_GPS   5").replace("$SEC_GPS   0", "$SEC_GPS   3");
    EXPECT_EQ(server->Read(kNewConfig), expected);
}

TEST_F(UnattendedTest, CodesTheModelDoesNotAllowEndBeforeAnythingIsWritten)
{
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    // Each case ends with the exit code of the first code the model does not allow. "12,15" names
    // two IMUs and is refused as a whole.
    const Case cases[] = {
        {{"-p127.0.0.1", "-iT99"}, kExitImuNotAllowed},
        {{"-p127.0.0.1", "-iT12", "-mT7"}, kExitGps1NotAllowed},
        {{"-p127.0.0.1", "-iT12", "-mT3", "-sT7"}, kExitGps2NotAllowed},
        {{"-p127.0.0.1", "-iT12,15"}, kExitImuNotAllowed},
        // The IMU is checked first.
        {{"-p127.0.0.1", "-iT21", "-mT7", "-sT7"}, kExitImuNotAllowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = RunTool(c.arguments, server->Port());
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_FALSE(outcome.reason.isEmpty());
        ExpectNothingWritten();
    }
}

TEST_F(UnattendedTest, NoImuAtAllIsNotWritten)
{
    // The current configuration names a model the options do not offer.
    server->Write("/hxt/Config/selected_config.txt", "$CURRENT 0\r\n$MODEL ZEL-999\r\n");
    const Outcome outcome = RunTool({"-p127.0.0.1"}, server->Port());
    EXPECT_EQ(outcome.exitCode, kExitImuNotAllowed);
    ExpectNothingWritten();
}

// Files that cannot serve as the base of a new configuration end the run
// with a reason that says so, and nothing is written.
TEST_F(UnattendedTest, UnusableFilesEndWithTheirReasonAndWriteNothing)
{
    const QByteArray options = server->Read("/hxt/Config/config_options.txt");
    const QByteArray selected = server->Read("/hxt/Config/selected_config.txt");
    // 4096 bytes that are not text, NULs among them.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 37) & 0xff);
    // The model's name carries a key of its own, or a NUL; an option line a "$".
    QByteArray injected = options;
    injected.replace("$MODEL   ZEL-220", "$MODEL   ZEL-220 $IMU 99");
    QByteArray nul = options;
    // The explicit length 17 keeps the NUL: "$MODEL   ZEL-220" is 16 characters, plus one.
    nul.replace("$MODEL   ZEL-220", QByteArray("$MODEL   ZEL-220\0", 17));
    QByteArray dollar = options;
    dollar.replace("1, RTK_ENABLE    1", "1, RTK_ENABLE    1 $PREVIOUS");
    // The reason shows the NUL as the printable text \x00.
    const QString nulName = QStringLiteral("ZEL-220\\x00");

    struct Case {
        const char* name;
        QByteArray options;
        QByteArray selected;
        const char* imu;
        int exitCode;
        QString reason;
    };
    // Options without a usable model end with kExitImuNotAllowed, and an unusable current
    // configuration ends with kExitNoCurrentConfig. When every file is empty, the
    // current-configuration exit is the one reported.
    const Case cases[] = {
        {"empty options", "", selected, "12", kExitImuNotAllowed,
         ConfigTexts::kOptionsWithoutModel},
        {"binary options", binary, selected, "12", kExitImuNotAllowed,
         ConfigTexts::kOptionsWithoutModel},
        {"options without sections", "ZEL-220 12, 15\r\n$IMU 12\r\n", selected, "12",
         kExitImuNotAllowed, ConfigTexts::kOptionsWithoutModel},
        {"model not listed", options, "$CURRENT 0\r\n$MODEL ZEL-999\r\n", "12", kExitImuNotAllowed,
         QString::fromLatin1(ConfigTexts::kOptionsWithoutCurrentModel).arg("ZEL-999")},
        {"empty current configuration", options, "", "12", kExitNoCurrentConfig,
         ConfigTexts::kNothingWritten},
        {"current configuration without sections", options, "ZEL-220\r\n", "12",
         kExitNoCurrentConfig, ConfigTexts::kNothingWritten},
        {"every file empty", "", "", "12", kExitNoCurrentConfig, ConfigTexts::kNothingWritten},
        {"key inside the model name", injected,
         QByteArray(selected).replace("$MODEL   ZEL-220", "$MODEL   ZEL-220 $IMU 99"), "99",
         kExitImuNotAllowed,
         QString::fromLatin1(ConfigTexts::kModelNameRefused).arg("ZEL-220 $IMU 99")},
        {"NUL in the model name", nul,
         QByteArray(selected).replace("$MODEL   ZEL-220", QByteArray("$MODEL   ZEL-220\0", 17)),
         "12", kExitImuNotAllowed,
         QString::fromLatin1(ConfigTexts::kModelNameRefused).arg(nulName)},
        {"\"$\" in an installed option line", dollar, selected, "12", kExitImuNotAllowed,
         QString::fromLatin1(ConfigTexts::kOptionLineRefused)
             .arg("1, 0  RTK_ENABLE    1 $PREVIOUS")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same server serves every case; each case overwrites both files before the run.
        server->Write("/hxt/Config/config_options.txt", c.options);
        server->Write("/hxt/Config/selected_config.txt", c.selected);
        const Outcome outcome =
            RunTool({"-p127.0.0.1", QStringLiteral("-iT") + c.imu}, server->Port());
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.reason, c.reason);
        ExpectNothingWritten();
    }
    // The same files with the unit's own names are written as before.
    server->Write("/hxt/Config/config_options.txt", options);
    server->Write("/hxt/Config/selected_config.txt", selected);
    EXPECT_EQ(RunTool({"-p127.0.0.1", "-iT12"}, server->Port()).exitCode, kExitOk);
}

// An options file that never ends is stopped at the limit; the run ends
// saying the options cannot be used, with nothing left behind.
TEST_F(UnattendedTest, EndlessOptionsFileEndsTheRun)
{
    // Replaces the fixture's server with one that streams config_options.txt without end.
    Start({"--endless-retr", "config_options.txt"});
    const Outcome outcome = RunTool({"-p127.0.0.1", "-iT12"}, server->Port());
    EXPECT_EQ(outcome.exitCode, kExitImuNotAllowed);
    // The reason is that the options could not be read, not that they lack a model.
    EXPECT_EQ(outcome.reason, QString::fromLatin1(ConfigTexts::kOptionsNotRead));
    ExpectNothingWritten();
    ASSERT_TRUE(server->WaitForLog("endless RETR of config_options.txt"));
    // The server reports the stopped stream in Errors once its log line has appeared.
    EXPECT_TRUE(server->Errors().contains("was stopped by the client"));
    // TearDown: the temporary folder is empty.
}

// A 1 MiB options file whose model offers thousands of IMUs, each named.
TEST_F(UnattendedTest, LargeOptionsFileIsRead)
{
    QByteArray list;
    QByteArray names;
    // Codes start at 100000 and rise by 7 until the list and the names reach 1,000,000 bytes
    // together. 100070 is 100000 + 10·7, so it is one of them.
    for (int code = 100000; names.size() + list.size() < 1000 * 1000; code += 7) {
        list += (list.isEmpty() ? "" : ", ") + QByteArray::number(code);
        names += QByteArray::number(code) + "   IMU type " + QByteArray::number(code) + "\r\n";
    }
    const QByteArray file = "$MODEL   ZEL-220\r\n   $IMU   " + list +
                            "\r\n   $PRI_GPS   3\r\n   $SEC_GPS   0\r\n   $OPTIONS\r\n"
                            "      1, RTK_ENABLE    1\r\n      4, SBAS_ENABLE   1\r\n"
                            "      4, SBAS_PRN      136\r\n      0\r\n$NAMES\r\n$IMU\r\n" +
                            names;
    // The whole file must stay within 1 MiB.
    ASSERT_LE(file.size(), 1024 * 1024);
    server->Write("/hxt/Config/config_options.txt", file);
    const Outcome outcome = RunTool({"-p127.0.0.1", "-iT100070"}, server->Port());
    EXPECT_EQ(outcome.exitCode, kExitOk) << outcome.reason.toStdString();
    QByteArray expected = Zel220WithImu("100070");
    // Neither the long list nor the options file's own option lines change what is written. The
    // installed options come from the current configuration, as in Zel220WithImu.
    EXPECT_EQ(server->Read(kNewConfig), expected);
}

TEST_F(UnattendedTest, UnreachableZel)
{
    UnusedPort refused;
    // Nothing listens on the refused port, so the run must end as unreachable, with nothing
    // written.
    const Outcome outcome = RunTool({"-p127.0.0.1", "-iT12"}, refused.Port());
    EXPECT_EQ(outcome.exitCode, kExitUnreachable);
    ExpectNothingWritten();
}

// A write that fails is a failure, not a success: -6, and nothing under the
// name ZEL reads.
TEST_F(UnattendedTest, BrokenUploadEndsAsUnreachable)
{
    // The server's option cuts the upload part way through.
    Start({"--cut-upload-after", "20"});
    const Outcome outcome = RunTool({"-p127.0.0.1", "-iT15"}, server->Port());
    EXPECT_EQ(outcome.exitCode, kExitUnreachable);
    // Every name left in /hxt/Config must have existed before the run.
    for (const QString& name : server->Names("/hxt/Config"))
        EXPECT_TRUE(before.contains(name)) << name.toStdString();
}

// The whole simulator with its FTP server, as an operator would run it.
TEST(UnattendedSimulator, ChangesTheSimulatedUnitsConfiguration)
{
    SimOptions options;
    options.quiet = true;
    options.ftp = true;
    options.ftpPort = 0;
    // Port 0 leaves the choice of FTP port to the simulator, and FreePortOffset must find an
    // offset of 0 or more.
    options.portOffset = FreePortOffset();
    ASSERT_GE(options.portOffset, 0);
    ZelSimulator simulator(options);
    ASSERT_EQ(simulator.Start(), QString());
    const auto port = static_cast<unsigned short>(simulator.FtpPort(0));

    const Outcome outcome = RunTool({"-p127.0.0.1", "-iT17", "-mT5"}, port);
    EXPECT_EQ(outcome.exitCode, kExitOk) << outcome.reason.toStdString();

    QTemporaryDir folder;
    FtpClient client;
    // A new client reads back what the tool wrote. Only $PRI_GPS changes, since no -sT was given.
    ASSERT_TRUE(client.Connect("127.0.0.1", port, "upgrade", "Vorlimpa").Ok());
    const std::string local = folder.filePath("new.txt").toStdString();
    ASSERT_TRUE(client.Download(kNewConfig.toStdString(), local).Ok());
    std::ifstream in(local, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    QByteArray expected = Zel220WithImu("17");
    expected.replace("$PRI_GPS   3", "$PRI_GPS   5");
    EXPECT_EQ(QByteArray::fromStdString(bytes.str()), expected);
}

// The program itself: its exit status is the code's low byte.
TEST(ZelConfigProgram, ExitStatusAndTheWrittenFile)
{
    ZelFtpServer server;
    ASSERT_TRUE(server.Started());
    UnusedPort refused;
    struct Case {
        QStringList arguments;
        unsigned short port;
        int status;
    };
    // The status is the exit code's low byte: 0 for success, and negative codes wrap, so -1 is
    // 255, -2 is 254, -3 is 253 and -6 is 250.
    const Case cases[] = {
        {{"-p127.0.0.1", "-iT15"}, server.Port(), 0},
        {{"-p127.0.0.1", "-x"}, server.Port(), 255},
        {{"-iT15"}, server.Port(), 254},
        {{"-p127.0.0.1", "-iT99"}, server.Port(), 253},
        {{"-p127.0.0.1"}, refused.Port(), 250},
    };
    QTemporaryDir home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Removes the previous case's upload, so Exists below reflects this run only.
        server.Remove(kNewConfig);
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The port reaches the program through ZEL_FTP_PORT. XDG_CONFIG_HOME points at an empty
        // temporary home, and without the display variables no window system is offered.
        environment.insert("ZEL_FTP_PORT", QString::number(c.port));
        environment.insert("XDG_CONFIG_HOME", home.path());
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(ZEL_CONFIG_PROGRAM), c.arguments);
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        const QByteArray errors = tool.readAllStandardError();
        EXPECT_EQ(tool.exitCode(), c.status) << errors.toStdString();
        // The password must never appear on standard error.
        EXPECT_FALSE(errors.contains("Vorlimpa"));
        EXPECT_EQ(server.Exists(kNewConfig), c.status == 0);
    }
    // Reading the login settings writes nothing (the password least of all).
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // After all runs the temporary home must hold no file.
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
}

// Unattended, no text asks for a button or promises a default that is not used.
TEST(ZelConfigProgram, UnattendedTextsAskForNoButton)
{
    ZelFtpServer server;
    ASSERT_TRUE(server.Started());
    // Without the version files and with an empty current configuration, the program must end with
    // 249, the low byte of -7, and print its progress and result.
    server.Remove("/hxt/Config/software_ver.txt");
    server.Remove("/hxt/Config/software_id.txt");
    server.Write("/hxt/Config/selected_config.txt", "");
    QTemporaryDir home;
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZEL_FTP_PORT", QString::number(server.Port()));
    environment.insert("XDG_CONFIG_HOME", home.path());
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(ZEL_CONFIG_PROGRAM), {"-p127.0.0.1", "-iT12"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(tool.readAllStandardError());
    EXPECT_EQ(tool.exitCode(), 249) << errors.toStdString();
    EXPECT_TRUE(errors.contains("Reading the backup file.")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("Nothing was written.")) << errors.toStdString();
    // Words that would ask an operator to act, or promise a default.
    for (const char* asking : {"Press", "Click", "click", "Using default"})
        EXPECT_FALSE(errors.contains(QString::fromLatin1(asking)))
            << asking << ": " << errors.toStdString();
    EXPECT_FALSE(server.Exists(kNewConfig));
}

} // namespace
