/*
 * Runs ConfigFtp against a ZelFtpServer child process on loopback, one fresh server per test, some
 * started with fault options such as an endless download, a cut upload or a slow upload rate. The
 * fixture points TMPDIR at its own temporary folder, so the tool's temporary files can be checked
 * and counted, and it records every warning signal. Read tests cover values, fallbacks and
 * defaults. Upload tests cover the new configuration and the start mode file under refusals,
 * broken links, cancels and unreachable units, and check that no ".part" file or temporary file is
 * left.
 */
#include "config_tool/config_ftp.h"
#include "config_tool/ftp_texts.h"
#include "test_support.h"
#include "zel_ftp_server.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using Parser::GetField;
using Parser::ValueOf;

// Uploads go to this ".new" name. The unit's selected_config.txt itself stays unchanged, as
// checked after a successful upload.
const QString kNewConfig = QStringLiteral("/hxt/Config/selected_config.txt.new");
const QString kStartMode = QStringLiteral("/home/upgrade/sys_mode.txt");

const QStringList kNewLines{
    "$CURRENT   0",    "$MODEL   ZEL-420",         "   $IMU   17",
    "   $PRI_GPS   5", "   $SEC_GPS   7",          "   $DMI   2",
    "   $DMI2   1",    "   $GIMBAL   2",           "",
    "$OPTIONS   2",    "   1, 0  RTK_ENABLE    1", "   6, 0  DUAL_ANTENNA  1",
};

// What lands on ZEL: the lines with its own (LF) line ends, as an ASCII
// transfer to it gives them.
QByteArray OnZel(const QStringList& lines)
{
    // For example, {"a", "b"} gives "a\nb\n": LF line ends with one after the last line, in
    // Latin-1.
    return (lines.join(u'\n') + u'\n').toLatin1();
}

QStringList PartialFiles(const ZelFtpServer& server)
{
    QStringList partial;
    // Only the two folders that uploads write into are searched. A name ending in ".part" there is
    // a leftover of an upload.
    for (const QString& folder : {QStringLiteral("/hxt/Config"), QStringLiteral("/home/upgrade")})
        for (const QString& name : server.Names(folder))
            if (name.endsWith(QStringLiteral(".part")))
                partial.append(folder + u'/' + name);
    return partial;
}

// Waits, handling events, until the condition holds; false after a minute.
bool WaitFor(const std::function<bool()>& condition)
{
    // processEvents lets queued signals and socket events run while waiting. The 5 ms sleep keeps
    // the loop from spinning at full speed.
    QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A configuration tool against a fresh simulated unit, with its own
// temporary folder and every warning it would show recorded.
class ConfigFtpTest : public testing::Test
{
protected:
    void SetUp() override { Start({}); }

    void Start(const QStringList& serverOptions)
    {
        // The old tool is destroyed before its server is replaced. TMPDIR is cleared before the
        // server starts, so the server's root is made outside the test's folder, which TearDown
        // expects to be empty.
        tool.reset();
        qunsetenv("TMPDIR");
        server = std::make_unique<ZelFtpServer>(serverOptions);
        ASSERT_TRUE(server->Started()) << server->Errors().toStdString();
        ASSERT_TRUE(temp.isValid());
        // TMPDIR is set only after the server starts, so only the tool's temporary files land in
        // temp.
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        FtpSettings settings;
        settings.port = server->Port();
        tool = std::make_unique<ConfigFtp>(settings);
        QObject::connect(tool.get(), &FtpTransfer::warning,
                         [this](const QString& text) { warnings.append(text); });
    }

    void TearDown() override
    {
        // The tool is destroyed first, so the check sees whether destroying it removed its
        // temporary files.
        tool.reset();
        EXPECT_TRUE(QDir(temp.path()).isEmpty()) << "temporary files left behind";
        qunsetenv("TMPDIR");
    }

    QTemporaryDir temp;
    std::unique_ptr<ZelFtpServer> server;
    std::unique_ptr<ConfigFtp> tool;
    QStringList warnings;
};

TEST_F(ConfigFtpTest, ReadsTheUnitsConfiguration)
{
    ASSERT_TRUE(tool->ConnectTo("127.0.0.1"));
    // These values come from the served file tree.
    EXPECT_DOUBLE_EQ(tool->ReadRunHours(), 1234.5);
    QString product;
    double version = 0;
    tool->ReadSoftware(product, version);
    EXPECT_EQ(product, QStringLiteral("LV"));
    EXPECT_DOUBLE_EQ(version, 4.12);
    EXPECT_EQ(tool->ReadStartMode(), 0);

    Parser::Entries current;
    tool->ReadCurrentConfig(current);
    ASSERT_EQ(Parser::NamesOf(current), (QStringList{"$CURRENT", "$PREVIOUS", "$OPTIONS"}));
    EXPECT_EQ(GetField(ValueOf(current, "$CURRENT"), "$MODEL"), QStringLiteral("ZEL-220"));
    EXPECT_EQ(GetField(ValueOf(current, "$CURRENT"), "$DMI"), QStringLiteral("1"));
    EXPECT_EQ(GetField(ValueOf(current, "$PREVIOUS"), "$DMI"), QStringLiteral("0"));
    EXPECT_EQ(GetField(ValueOf(current, "$OPTIONS"), "$OPTIONS"), QStringLiteral("3"));
    // The $OPTIONS section must stop before the $PREVIOUS text that follows it in the file.
    EXPECT_FALSE(ValueOf(current, "$OPTIONS").contains("$PREVIOUS"));

    Parser::Entries options;
    tool->ReadConfigOptions(options);
    Parser::Entries models;
    Parser::SplitBlocks(models, ValueOf(options, "$MODEL"), "$MODEL");
    EXPECT_EQ(Parser::NamesOf(models), (QStringList{"ZEL-220", "ZEL-420", "ZEL-110"}));
    EXPECT_TRUE(ValueOf(options, "$NAMES").startsWith("$NAMES"));
    EXPECT_TRUE(ValueOf(options, "$CORE_PROCS").contains("nav_core"));

    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
    // The downloads went through a temporary file that is gone again.
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

// Each read that fails shows its own text once and keeps its default.
TEST_F(ConfigFtpTest, FailedReadsShowTheirOwnTextAndKeepDefaults)
{
    struct Case {
        const char* removed;
        std::function<QString(ConfigFtp&)> read;
        QString expected;
        const char* text;
    };
    // The defaults on failure are 0 run hours, start mode 255, and the section names still present
    // with empty values.
    const Case cases[] = {
        {"run_history.txt", [](ConfigFtp& t) { return QString::number(t.ReadRunHours()); }, "0",
         FtpTexts::kRunHoursFailure},
        {"sys_mode.txt", [](ConfigFtp& t) { return QString::number(t.ReadStartMode()); }, "255",
         FtpTexts::kStartModeFailure},
        {"selected_config.txt",
         [](ConfigFtp& t) {
             Parser::Entries list;
             t.ReadCurrentConfig(list);
             return Parser::NamesOf(list).join(',') + '/' + ValueOf(list, "$CURRENT");
         },
         "$CURRENT,$PREVIOUS,$OPTIONS/", FtpTexts::kCurrentConfigFailure},
        {"config_options.txt",
         [](ConfigFtp& t) {
             Parser::Entries list;
             t.ReadConfigOptions(list);
             return Parser::NamesOf(list).join(',') + '/' + ValueOf(list, "$MODEL");
         },
         "$MODEL,$CORE_PROCS,$NAMES/", FtpTexts::kConfigOptionsFailure},
    };
    ASSERT_TRUE(tool->ConnectTo("127.0.0.1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        // The file is saved before removal and written back at the end of the case, so each later
        // case reads a complete tree.
        const QByteArray kept = server->Read(QStringLiteral("/hxt/Config/") + c.removed);
        server->Remove(QStringLiteral("/hxt/Config/") + c.removed);
        warnings.clear();
        EXPECT_EQ(c.read(*tool), c.expected);
        EXPECT_EQ(warnings, QStringList{QString::fromLatin1(c.text)});
        // A failed read is reported only through the warning, not through FailureText.
        EXPECT_TRUE(tool->FailureText().isEmpty());
        server->Write(QStringLiteral("/hxt/Config/") + c.removed, kept);
    }
}

// A hostile unit announces 10 GB and sends without end: the read stops at
// the 1 MiB limit, says so, keeps nothing, and the session goes on.
TEST_F(ConfigFtpTest, EndlessDownloadStopsAtTheLimitAndKeepsNothing)
{
    // Start replaces both the server and the tool, so the endless download applies to this session
    // only.
    Start({"--endless-retr", "config_options.txt"});
    ASSERT_TRUE(tool->ConnectTo("127.0.0.1"));
    QStringList left;
    // Qt calls connected slots in the order they were connected, so this listing is taken while
    // the warning is being handled.
    QObject::connect(tool.get(), &FtpTransfer::warning,
                     [&] { left = QDir(temp.path()).entryList(QDir::Files | QDir::Hidden); });
    Parser::Entries options;
    EXPECT_FALSE(tool->ReadConfigOptions(options));
    // The section names stay and the partly downloaded data is discarded.
    EXPECT_EQ(Parser::NamesOf(options), (QStringList{"$MODEL", "$CORE_PROCS", "$NAMES"}));
    EXPECT_TRUE(ValueOf(options, "$MODEL").isEmpty());
    EXPECT_EQ(warnings, QStringList{QString::fromLatin1(FtpTexts::kConfigOptionsFailure) +
                                    "\n\nconfig_options.txt is larger than 1 MiB: its download "
                                    "was stopped and nothing of it was kept."});
    // Gone already when the operator is told, not only when the tool ends.
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The server's log confirms that the endless download ran and that the client broke it off.
    ASSERT_TRUE(server->WaitForLog("endless RETR of config_options.txt"));
    EXPECT_TRUE(server->Errors().contains("was stopped by the client"))
        << server->Errors().toStdString();
    warnings.clear();
    // The same session keeps working: another read succeeds without a warning.
    EXPECT_DOUBLE_EQ(tool->ReadRunHours(), 1234.5);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
}

// A current configuration without its "$CURRENT" section, an empty file
// above all, is treated as missing; unattended, the text promises no default.
TEST_F(ConfigFtpTest, EmptyOrSectionlessCurrentConfigIsNotAvailable)
{
    // The cases are an empty file, a few binary bytes (length given because they include a NUL),
    // and sections without $CURRENT.
    const QByteArray contents[] = {QByteArray(), QByteArray("\0\x01\xff$\r\n", 5),
                                   "$PREVIOUS 0\r\n$MODEL ZEL-220\r\n"};
    ASSERT_TRUE(tool->ConnectTo("127.0.0.1"));
    for (const bool unattended : {false, true}) {
        tool->SetUnattended(unattended);
        for (const QByteArray& content : contents) {
            SCOPED_TRACE(content.toStdString());
            server->Write("/hxt/Config/selected_config.txt", content);
            warnings.clear();
            Parser::Entries current;
            EXPECT_FALSE(tool->ReadCurrentConfig(current));
            for (const Parser::Entry& entry : current)
                EXPECT_TRUE(entry.value.isEmpty()) << entry.name.toStdString();
            // The text depends only on the unattended flag, not on which bad content was read.
            EXPECT_EQ(warnings, QStringList{QString::fromLatin1(
                                    unattended ? FtpTexts::kCurrentConfigFailureUnattended
                                               : FtpTexts::kCurrentConfigFailure)});
        }
    }
}

TEST_F(ConfigFtpTest, StartModeIsTheFirstCharacter)
{
    ASSERT_TRUE(tool->ConnectTo("127.0.0.1"));
    struct Case {
        QByteArray content;
        int mode;
        bool warned;
    };
    // Only the first character counts. An empty file or a non-digit first character gives 255 and
    // one warning.
    const Case cases[] = {{"1\r\n", 1, false}, {"0", 0, false}, {"", 255, true}, {"x1", 255, true}};
    for (const Case& c : cases) {
        server->Write("/hxt/Config/sys_mode.txt", c.content);
        warnings.clear();
        EXPECT_EQ(tool->ReadStartMode(), c.mode) << c.content.toStdString();
        EXPECT_EQ(warnings.size(), c.warned ? 1 : 0);
    }
}

TEST_F(ConfigFtpTest, SoftwareFallsBackToTheBackupFileThenToDefaults)
{
    ASSERT_TRUE(tool->ConnectTo("127.0.0.1"));
    // With the primary file gone, the backup is parsed and its trailing comment ignored. With both
    // gone, the defaults "QM" and 1.0 apply and both failure texts appear, in order.
    server->Remove("/hxt/Config/software_ver.txt");
    server->Write("/hxt/Config/software_id.txt", "PRODUCT KZ\r\nSOFTWARE 2.5 # backup\r\n");
    QString product;
    double version = 0;
    tool->ReadSoftware(product, version);
    EXPECT_EQ(product, QStringLiteral("KZ"));
    EXPECT_DOUBLE_EQ(version, 2.5);
    EXPECT_EQ(warnings, QStringList{FtpTexts::kSoftwareFailure});

    warnings.clear();
    server->Remove("/hxt/Config/software_id.txt");
    tool->ReadSoftware(product, version);
    EXPECT_EQ(product, QStringLiteral("QM"));
    EXPECT_DOUBLE_EQ(version, 1.0);
    EXPECT_EQ(warnings,
              (QStringList{FtpTexts::kSoftwareFailure, FtpTexts::kSoftwareBackupFailure}));
}

TEST_F(ConfigFtpTest, ChangedStartModeUploadsBothFiles)
{
    ASSERT_TRUE(tool->ConnectTo("127.0.0.1"));
    const QByteArray selected = server->Read("/hxt/Config/selected_config.txt");
    ASSERT_EQ(tool->ReadStartMode(), 0);

    // Mode "1" differs from the unit's 0, which was read above, so the start mode file is uploaded
    // along with the configuration.
    tool->ClearSecondUpload();
    tool->PrepareStartMode({"1"});
    QList<int> progress;
    QObject::connect(tool.get(), &FtpTransfer::progressChanged,
                     [&](int percent) { progress.append(percent); });
    EXPECT_EQ(tool->WriteSelectedConfig(kNewLines), FtpTransfer::kResultOk);

    EXPECT_EQ(server->Read(kNewConfig), OnZel(kNewLines));
    EXPECT_EQ(server->Read(kStartMode), QByteArray("1\n"));
    EXPECT_EQ(server->Read("/hxt/Config/selected_config.txt"), selected) << "ZEL applies it later";
    EXPECT_TRUE(PartialFiles(*server).isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
    ASSERT_FALSE(progress.isEmpty());
    // Progress runs from 0 to 100.
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(QDir(temp.path()).isEmpty()) << "the uploaded files are removed";
    EXPECT_FALSE(tool->IsBusy());
}

TEST_F(ConfigFtpTest, UnchangedStartModeUploadsTheConfigurationOnly)
{
    ASSERT_TRUE(tool->ConnectTo("127.0.0.1"));
    // No start mode is prepared here, so nothing goes to /home/upgrade.
    tool->ClearSecondUpload();
    EXPECT_EQ(tool->WriteSelectedConfig(kNewLines), FtpTransfer::kResultOk);
    EXPECT_EQ(server->Read(kNewConfig), OnZel(kNewLines));
    EXPECT_TRUE(server->Names("/home/upgrade").isEmpty());

    // A second write replaces the earlier new file; it connects by itself.
    ASSERT_FALSE(tool->IsConnected());
    const QStringList again{"$CURRENT   0", "$MODEL   ZEL-110", "   $IMU   12"};
    EXPECT_EQ(tool->WriteSelectedConfig(again), FtpTransfer::kResultOk);
    EXPECT_EQ(server->Read(kNewConfig), OnZel(again));
    EXPECT_TRUE(server->Names("/home/upgrade").isEmpty());
}

// The link breaks in the middle of the upload: ZEL must not find half a
// configuration under the name it reads, nor lose the one it had.
TEST_F(ConfigFtpTest, CutConnectionLeavesNoPartialFile)
{
    // The server cuts the upload off partway. An earlier complete file under the new name must
    // survive this.
    Start({"--cut-upload-after", "16"});
    server->Write(kNewConfig, "earlier complete file\n");
    ASSERT_TRUE(tool->ConnectTo("127.0.0.1"));
    tool->PrepareStartMode({"1"});
    EXPECT_EQ(tool->WriteSelectedConfig(kNewLines), FtpTransfer::kResultAbort);

    // The operation that failed, and what the link did (the server said nothing).
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith("FTP Failure, upload: "))
        << warnings.front().toStdString();
    EXPECT_EQ(server->Read(kNewConfig), QByteArray("earlier complete file\n"));
    // The start mode file is not uploaded once the configuration upload has failed.
    EXPECT_FALSE(server->Exists(kStartMode));
    EXPECT_TRUE(PartialFiles(*server).isEmpty()) << PartialFiles(*server).join(' ').toStdString();
}

// A failed upload names the operation and the server's refusal.
TEST_F(ConfigFtpTest, RefusedUploadOrRenameNamesTheOperationAndTheReply)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* warning;
    };
    // A missing upgrade folder makes an upload fail, and a folder under the ".new" name makes the
    // rename fail. Each warning starts with the operation and then the reply code.
    const Case cases[] = {
        {"no upgrade folder",
         [this] { QDir(server->LocalPath("/home/upgrade")).removeRecursively(); },
         "FTP Failure, upload: 550 "},
        {"a folder under the new name", [this] { QDir().mkpath(server->LocalPath(kNewConfig)); },
         "FTP Failure, rename: 550 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server per case, because each arrangement changes the tree. warnings is cleared
        // at the end of the case.
        Start({});
        c.arrange();
        ASSERT_TRUE(tool->ConnectTo("127.0.0.1"));
        tool->PrepareStartMode({"1"});
        EXPECT_EQ(tool->WriteSelectedConfig(kNewLines), FtpTransfer::kResultAbort);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.front().startsWith(c.warning)) << warnings.front().toStdString();
        EXPECT_FALSE(QFileInfo(server->LocalPath(kNewConfig)).isFile());
        EXPECT_TRUE(PartialFiles(*server).isEmpty())
            << PartialFiles(*server).join(" ").toStdString();
        warnings.clear();
    }
}

TEST_F(ConfigFtpTest, CancelDuringTheUploadLeavesNoPartialFile)
{
    // A slow unit and a long file, so that the transfer is surely still running.
    Start({"--upload-rate", "65536"});
    QStringList lines = kNewLines;
    for (int i = 0; i < 40000; ++i)
        lines.append(QStringLiteral("   # padding line %1 of the configuration").arg(i));
    ASSERT_TRUE(tool->ConnectTo("127.0.0.1"));
    // The cancel comes from inside the first progress signal above 0.
    QObject::connect(tool.get(), &FtpTransfer::progressChanged, [this](int percent) {
        if (percent > 0)
            tool->Cancel();
    });
    EXPECT_EQ(tool->WriteSelectedConfig(lines), FtpTransfer::kResultCancel);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
    EXPECT_FALSE(server->Exists(kNewConfig));
    EXPECT_TRUE(PartialFiles(*server).isEmpty()) << PartialFiles(*server).join(' ').toStdString();
    EXPECT_FALSE(tool->IsBusy());
}

// Where the unit cannot be reached, the upload tells why and ends with Abort;
// the connect before it, with no window open, tells nothing but the refused login.
TEST_F(ConfigFtpTest, UnreachableUnitOrWrongPassword)
{
    // Bound but not listening, so a connection attempt is refused.
    UnusedPort unused;
    struct Case {
        const char* host;
        unsigned short port;
        const char* password;
        QStringList connectWarnings;
        QString uploadWarning;
    };
    const Case cases[] = {
        {"127.0.0.1", unused.Port(), "Vorlimpa", {}, FtpTexts::kConnectionRefused},
        {"no host here!", server->Port(), "Vorlimpa", {}, FtpTexts::kInvalidHost},
        {"127.0.0.1", server->Port(), "wrong", {FtpTexts::kCannotLogin}, FtpTexts::kCannotLogin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        FtpSettings settings;
        settings.port = c.port;
        settings.password = c.password;
        // Each case uses its own tool with its own settings; the fixture's tool is not involved.
        ConfigFtp unit(settings);
        QStringList shown;
        QObject::connect(&unit, &FtpTransfer::warning,
                         [&](const QString& text) { shown.append(text); });
        // The connect shows only a refused login; the upload then names the reason it could not
        // proceed.
        EXPECT_FALSE(unit.ConnectTo(c.host));
        EXPECT_EQ(shown, c.connectWarnings);
        shown.clear();
        EXPECT_EQ(unit.WriteSelectedConfig(kNewLines), FtpTransfer::kResultAbort);
        EXPECT_EQ(shown, QStringList{c.uploadWarning});
        EXPECT_FALSE(server->Exists(kNewConfig));
    }
}

// A unit that takes the connection and never answers: Cancel stops the
// connect at once, and the window opened again right after (while that
// connect may still be winding down) runs and cancels like the first.
TEST_F(ConfigFtpTest, CancelWhileConnectingAndOpenAgain)
{
    // A listening port that nobody accepts on: the connection is made, but no greeting ever
    // arrives.
    UnusedPort silent(true);
    FtpSettings settings;
    settings.port = silent.Port();
    ConfigFtp unit(settings);
    QStringList shown;
    QObject::connect(&unit, &FtpTransfer::warning,
                     [&](const QString& text) { shown.append(text); });
    unit.SetHost("127.0.0.1");
    // The lambda passed to SetShowModal drives the transfer itself: it starts, waits for the
    // connect, cancels, opens again and cancels again.
    unit.SetShowModal([&] {
        unit.StartUpload();
        EXPECT_TRUE(WaitFor([&] { return unit.Connecting(); }));
        unit.Cancel();
        EXPECT_EQ(unit.Result(), FtpTransfer::kResultCancel);
        // Open again at once, then cancel the transfer that this one runs.
        unit.StartUpload();
        EXPECT_TRUE(unit.IsShowing());
        EXPECT_TRUE(WaitFor([&] { return unit.IsBusy() && unit.Connecting(); }));
        unit.Cancel();
        return unit.Result();
    });
    EXPECT_EQ(unit.WriteSelectedConfig(kNewLines), FtpTransfer::kResultCancel);
    EXPECT_FALSE(unit.IsBusy());
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
}

TEST_F(ConfigFtpTest, TemporaryFilesArePrivateUniqueAndRemoved)
{
    // Each call gives a new file. All of them must lie directly in temp, start with "ZEL", and
    // allow no group or other access.
    const QString first = tool->TempFileName();
    const QString second = tool->TempFileName();
    EXPECT_NE(first, second);
    for (const QString& name : {first, second, tool->TemporaryFile()}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.isFile()) << name.toStdString();
        EXPECT_EQ(info.absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith("ZEL"));
        // "ZEL" plus eight random characters makes at least 11.
        EXPECT_GE(info.fileName().size(), 11) << "a random part of eight characters";
        EXPECT_EQ(info.permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
    }
    // TearDown checks that ending the tool removed the rest.
}

} // namespace
