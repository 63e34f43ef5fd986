// The tool run from a command line, against the simulated unit's FTP server:
// in-process (TFormMain without windows) and as the ZelConfig program.
#include "command_line.h"
#include "form_main.h"
#include "ftp_client.h"
#include "simulator.h"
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

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kNewConfig = QStringLiteral("/hxt/Config/selected_config.txt.new");

// The unit's configuration with the IMU code replaced: the model, both
// receivers and the installed options as they were; no DMI, DMI2 or gimbal
// lines, which only the windows write. LF line ends, as an ASCII transfer
// leaves them on ZEL.
QByteArray Zel220WithImu(const char* imu)
{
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

bool WaitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

struct Outcome {
    int exitCode = 1;
    QString reason;
};

Outcome RunTool(const QStringList& arguments, unsigned short ftpPort)
{
    const ToolCommandLine line = ParseToolCommandLine(arguments);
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

    void Start(const QStringList& serverOptions)
    {
        qunsetenv("TMPDIR"); // the server's root is no file of the tool's
        server = std::make_unique<ZelFtpServer>(serverOptions);
        ASSERT_TRUE(server->Started()) << server->Errors().toStdString();
        ASSERT_TRUE(temp.isValid());
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        before = server->Names("/hxt/Config");
    }

    void TearDown() override
    {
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
        EXPECT_TRUE(server->Names("/home/upgrade").isEmpty());
    }

    QTemporaryDir temp;
    std::unique_ptr<ZelFtpServer> server;
    QStringList before;
};

TEST_F(UnattendedTest, ImuCodeAloneWritesTheImuLineAndNoSensorLines)
{
    const QByteArray selected = server->Read("/hxt/Config/selected_config.txt");
    const Outcome outcome = RunTool({"-p127.0.0.1", "-iT12"}, server->Port());
    EXPECT_EQ(outcome.exitCode, kExitOk) << outcome.reason.toStdString();
    EXPECT_EQ(server->Read(kNewConfig), Zel220WithImu("12"));
    // ZEL applies the new file at its next start; the startup mode is unchanged.
    EXPECT_EQ(server->Read("/hxt/Config/selected_config.txt"), selected);
    EXPECT_TRUE(server->Names("/home/upgrade").isEmpty());
    QStringList after = before + QStringList{"selected_config.txt.new"};
    after.sort();
    EXPECT_EQ(server->Names("/hxt/Config"), after);
}

TEST_F(UnattendedTest, GivenReceiverCodesAreWritten)
{
    const Outcome outcome = RunTool({"-p", "127.0.0.1", "-iT17", "-mT5", "-sT3"}, server->Port());
    EXPECT_EQ(outcome.exitCode, kExitOk) << outcome.reason.toStdString();
    QByteArray expected = Zel220WithImu("17");
    expected.replace("$PRI_GPS   3", "$PRI_GPS   5").replace("$SEC_GPS   0", "$SEC_GPS   3");
    EXPECT_EQ(server->Read(kNewConfig), expected);
}

TEST_F(UnattendedTest, CodesTheModelDoesNotAllowEndBeforeAnythingIsWritten)
{
    struct Case {
        QStringList arguments;
        int exitCode;
    };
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

TEST_F(UnattendedTest, UnreachableZel)
{
    UnusedPort refused;
    const Outcome outcome = RunTool({"-p127.0.0.1", "-iT12"}, refused.Port());
    EXPECT_EQ(outcome.exitCode, kExitUnreachable);
    ExpectNothingWritten();
}

// A write that fails is a failure, not a success: -6, and nothing under the
// name ZEL reads.
TEST_F(UnattendedTest, BrokenUploadEndsAsUnreachable)
{
    Start({"--cut-upload-after", "20"});
    const Outcome outcome = RunTool({"-p127.0.0.1", "-iT15"}, server->Port());
    EXPECT_EQ(outcome.exitCode, kExitUnreachable);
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
    options.portOffset = FreePortOffset();
    ASSERT_GE(options.portOffset, 0);
    ZelSimulator simulator(options);
    ASSERT_EQ(simulator.Start(), QString());
    const auto port = static_cast<unsigned short>(simulator.FtpPort(0));

    const Outcome outcome = RunTool({"-p127.0.0.1", "-iT17", "-mT5"}, port);
    EXPECT_EQ(outcome.exitCode, kExitOk) << outcome.reason.toStdString();

    QTemporaryDir folder;
    FtpClient client;
    ASSERT_TRUE(client.connect("127.0.0.1", port, "upgrade", "Vorlimpa").Ok());
    const std::string local = folder.filePath("new.txt").toStdString();
    ASSERT_TRUE(client.download(kNewConfig.toStdString(), local).Ok());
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
        server.Remove(kNewConfig);
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
        EXPECT_FALSE(errors.contains("Vorlimpa"));
        EXPECT_EQ(server.Exists(kNewConfig), c.status == 0);
    }
    // Reading the login settings writes nothing (the password least of all).
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
}

} // namespace
