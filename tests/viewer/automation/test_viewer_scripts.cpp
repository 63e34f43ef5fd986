// The viewer program driven by its options and scripts against a simulated
// ZEL (in this process, on free loopback ports): exit codes, what it prints,
// and the pictures it takes.
#include "comm_fixtures.h"
#include "drive_log.h"
#include "simulator.h"
#include "test_support.h"
#include "version.h"
#include "zeldump_cli.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

struct ViewerRun {
    // Stays -1 when the viewer crashed or had to be killed.
    int exitCode = -1;
    QString out;       // stdout but the boxes
    QStringList boxes; // "box: ..." lines (ZEL's own notices may come too)
    QString err;
};

class ViewerScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The viewer receives the same offset through ZEL_PORT_OFFSET, so both sides agree on the
        // ports. Zero or less means no free range was found.
        options.portOffset = FreePortOffset();
        ASSERT_GT(options.portOffset, 0);
        options.quiet = true;
        options.fast = true;
        options.displayRate = 5;
        simulator = std::make_unique<ZelSimulator>(options);
        // Start returns an empty string on success and error text otherwise.
        ASSERT_TRUE(simulator->Start().isEmpty());
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    // Runs the viewer with the script (if any) and the arguments; the
    // simulator keeps running meanwhile.
    ViewerRun Run(const QString& script, QStringList arguments = {})
    {
        // A null script adds no --script argument. An empty but non-null one still writes a file,
        // overwriting the one from an earlier call.
        if (!script.isNull()) {
            QFile file(Path("test.script"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
            file.write(script.toUtf8());
            file.close();
            arguments << "--script" << file.fileName();
        }
        QProcess viewer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZEL_PORT_OFFSET", QString::number(options.portOffset));
        // The config folder and the working folder are fixed per test, so settings carry over
        // between Run calls within one test. Relative file names in scripts and options, such as
        // "log.png", land in the temporary folder.
        environment.insert("XDG_CONFIG_HOME", Path("config"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        viewer.setProcessEnvironment(environment);
        viewer.setWorkingDirectory(folder.path());
        viewer.start(QStringLiteral(VY_ZELVIEW_PROGRAM), arguments);
        EXPECT_TRUE(viewer.waitForStarted(30000));
        // Two minutes at most. A viewer that has not ended is killed and given ten seconds to go.
        const bool ended =
            WaitUntil([&] { return viewer.state() == QProcess::NotRunning; }, 120000);
        EXPECT_TRUE(ended) << "the viewer did not end";
        if (!ended) {
            viewer.kill();
            viewer.waitForFinished(10000);
        }
        ViewerRun run;
        run.exitCode = viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
        // "box: " lines go to boxes; other non-empty lines go to out.
        for (const QString& line : QString::fromUtf8(viewer.readAllStandardOutput()).split('\n')) {
            if (line.startsWith("box: "))
                run.boxes << line;
            else if (!line.isEmpty())
                run.out += line + '\n';
        }
        // Only the viewer's own lines: the platform plugin has its say too.
        const QStringList errors = QString::fromUtf8(viewer.readAllStandardError()).split('\n');
        for (const QString& line : errors)
            if (line.startsWith("script: ") || line.startsWith("VY_ZELView: "))
                run.err += line + '\n';
        return run;
    }

    QTemporaryDir folder;
    SimOptions options;
    std::unique_ptr<ZelSimulator> simulator;
};

// Help > About through the menu, its version checked while the box is open
// (a modal dialog), closed with its button, then quit.
QString AboutScript(const QString& expectedVersion)
{
    // The version is placed inside an anchored pattern, so the caller must escape it.
    return QStringLiteral("# the About box\n"
                          "menu &Help/&About...\n"
                          "expect AboutBox.Version ^%1$\n"
                          "print AboutBox.ProductName\n"
                          "click AboutBox.OKButton\n"
                          "quit\n")
        .arg(expectedVersion);
}

TEST_F(ViewerScriptTest, AboutBoxThroughTheMenu)
{
    // Escaped so that dots in the version match only dots.
    const QString version = QRegularExpression::escape(QLatin1String(kProductVersion));
    const ViewerRun passed = Run(AboutScript(version));
    EXPECT_EQ(passed.exitCode, 0) << passed.err.toStdString();
    EXPECT_EQ(passed.out, "AboutBox.ProductName = VY-ZELView\n");

    const ViewerRun failed = Run(AboutScript("9\\.9\\.9"));
    // A failed expect ends the run with exit code 3. Nothing is printed because the print line
    // after it never runs.
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_EQ(failed.err, QStringLiteral("script: line 3: AboutBox.Version is \"%1\", expected "
                                         "/^9\\.9\\.9$/\n")
                              .arg(QLatin1String(kProductVersion)));
    EXPECT_EQ(failed.out, "");
}

TEST_F(ViewerScriptTest, ScriptErrorsNameTheLine)
{
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"wait 0\nfly main\nquit\n", "script: line 2: unknown command \"fly\"\n"},
        {"print FormNowhere.Label1\n", "script: line 1: unknown window \"FormNowhere\"\n"},
        {"wait 0\nclick main.NoSuchButton\n",
         "script: line 2: unknown control \"main.NoSuchButton\"\n"},
        {"menu Help/Nothing\n", "script: line 1: no visible menu item \"Help/Nothing\"\n"},
        {"answer Yes\nclick main.ToolButtonStandby\n",
         "script: line 1: the box \"Confirm Action\" has no button Yes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ViewerRun run = Run(QLatin1String(c.script));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, QLatin1String(c.error));
    }
}

TEST_F(ViewerScriptTest, WaitsForTheSummaryToFill)
{
    // Waits up to 60 seconds for the simulator's position to fill the latitude with digits and an
    // N.
    const ViewerRun run = Run("wait-for main.Latitude [0-9].*N 60\n"
                              "print main.Latitude\n"
                              "dump main\n"
                              "quit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(QRegularExpression("^main\\.Latitude = .*[0-9].*N$").match(lines[0]).hasMatch())
        << lines[0].toStdString();
    // The dump names each value control once, lamps by their colour.
    for (const char* line :
         {"^main\\.Latitude = .*[0-9].*N$", "^main\\.LedPosition = (red|green)$",
          "^main\\.StatusPanel4 = (Waiting|Monitor)$", "^main\\.ZelSelection = 127\\.0\\.0\\.1$"})
        EXPECT_EQ(lines.mid(1).filter(QRegularExpression(line)).size(), 1) << line << "\n"
                                                                           << run.out.toStdString();
}

TEST_F(ViewerScriptTest, WaitFileGoesOnOnceTheFileIsThereAndFailsWhenItNeverComes)
{
    QFile go(Path("go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    const ViewerRun run = Run(QStringLiteral("wait-file %1 60\n"
                                             "print main.StatusPanel4\n"
                                             "wait-file %2 0.5\n"
                                             "quit\n")
                                  .arg(Path("go"), Path("never")));
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.out.startsWith("main.StatusPanel4 = ")) << run.out.toStdString();
    EXPECT_EQ(run.err, QStringLiteral("script: line 3: %1 did not appear\n").arg(Path("never")));
}

TEST_F(ViewerScriptTest, BoxesArePrintedWithTheirAnswers)
{
    // Standby asks OK/Cancel: the first answered by the script, the second
    // left to its default button.
    const ViewerRun run = Run("answer Cancel\n"
                              "click main.ToolButtonStandby\n"
                              "click main.ToolButtonStandby\n"
                              "quit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A box line is the caption, the text with its newline escaped, and the button that closed it,
    // separated by " | ".
    const QString box = "box: Confirm Action | Transition to Standby Mode - Are you sure? \\nBe "
                        "aware that ZEL will reset all navigation states. | %1";
    EXPECT_EQ(run.boxes.filter("Confirm Action"), QStringList({box.arg("Cancel"), box.arg("OK")}));
}

TEST_F(ViewerScriptTest, PicturesOfWindows)
{
    // A window opened by option, pictured when the viewer ends.
    const ViewerRun opened = Run(QString(), {"--open", "FormMessageLog", "--screenshot-window",
                                             "FormMessageLog=log.png", "--quit-after", "1"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    const QImage log(Path("log.png"));
    ASSERT_FALSE(log.isNull());
    EXPECT_GT(log.width(), 100);

    // One opened and pictured by a script.
    const ViewerRun shot = Run("open FormCommandReply\n"
                               "shot FormCommandReply reply.png\n"
                               "quit\n");
    EXPECT_EQ(shot.exitCode, 0) << shot.err.toStdString();
    EXPECT_FALSE(QImage(Path("reply.png")).isNull());

    const ViewerRun unknown = Run(QString(), {"--open", "FormNowhere"});
    EXPECT_EQ(unknown.exitCode, 2);
    // An unknown window in an option gives exit code 2, and the message is prefixed with the
    // program name, not "script:".
    EXPECT_EQ(unknown.err, "VY_ZELView: --open: unknown window FormNowhere\n");
}

} // namespace

TEST_F(ViewerScriptTest, SettingsDialogEndToEndAsZelReceivesIt)
{
    // The simulator again, logging what it receives.
    simulator.reset();
    options.logReceivedFile = Path("received.jsonl");
    simulator = std::make_unique<ZelSimulator>(options);
    ASSERT_TRUE(simulator->Start().isEmpty());
    QFile script(QStringLiteral(ZEL_USER_ACCURACY_SCRIPT));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly | QIODevice::Text));
    const ViewerRun run = Run(QString::fromUtf8(script.readAll()));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();

    QFile log(options.logReceivedFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QJsonObject accuracy;
    // Each line is one JSON record. The last record with id 24 wins, and blank lines parse to
    // empty objects whose id reads as 0.
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QJsonObject record = QJsonDocument::fromJson(line).object();
        if (record["id"].toInt() == 24)
            accuracy = record;
    }
    ASSERT_FALSE(accuracy.isEmpty()) << "no Message 24 received";
    EXPECT_EQ(accuracy["status"].toInt(), 1) << "intact";
    std::map<QString, double> fields;
    // fields holds pairs of path and value. Only the part after the last '/' is kept: "a/b/User
    // Heading Accuracy" gives "User Heading Accuracy".
    for (const QJsonValue& field : accuracy["fields"].toArray())
        fields[field.toArray()[0].toString().section('/', -1)] = field.toArray()[1].toDouble();
    // The changed field, and the others as ZEL had echoed them.
    EXPECT_FLOAT_EQ(static_cast<float>(fields["User Attitude Accuracy"]), 1.25f);
    EXPECT_FLOAT_EQ(static_cast<float>(fields["User Heading Accuracy"]), 0.05f);
    EXPECT_FLOAT_EQ(static_cast<float>(fields["User Position Accuracy"]), 2.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(fields["User Velocity Accuracy"]), 0.5f);
}

// A script records the logging data port with group 1 at 100 Hz; the file is
// ZEL's stream of records, with group 1 a hundred times as often as the
// 1 Hz group 10 (about: the recording starts and ends between seconds).
TEST_F(ViewerScriptTest, ScriptRecordsTheLoggingPortAtTheChosenRate)
{
    QFile script(QStringLiteral(ZEL_ETHERNET_LOGGING_SCRIPT));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly | QIODevice::Text));
    const ViewerRun run = Run(QString::fromUtf8(script.readAll()));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join('\n').toStdString();

    std::string out;
    std::string err;
    // Both outputs are collected in strings. Each callback returns true through the comma
    // operator.
    const zeldump::DumpIo io{[&](std::string_view text) { return out.append(text), true; },
                             [&](std::string_view text) { return err.append(text), true; }};
    ASSERT_EQ(zeldump::RunZeldump({"--stats", Path("ethernet_logging.bin").toStdString()}, io), 0)
        << err;
    std::map<std::string, long> counts;
    // Picks out lines such as "group 1: 6000" or "status 2 ...: 7", mapping the label to its
    // count.
    const QRegularExpression line(QStringLiteral("^(group \\d+|status \\d+) ?[^:]*: (\\d+)$"),
                                  QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(QString::fromStdString(out)); match.hasNext();) {
        const auto found = match.next();
        counts[found.captured(1).toStdString()] = found.captured(2).toLong();
    }
    // At least three seconds of group 10 keep the ratio meaningful. The ideal is 100, and 70 to
    // 140 allows part seconds at each end: 250 records of group 1 against 3 of group 10 give about
    // 83.
    ASSERT_GE(counts["group 10"], 3) << out;
    const double ratio = double(counts["group 1"]) / double(counts["group 10"]);
    EXPECT_GT(ratio, 70) << out;
    EXPECT_LT(ratio, 140) << out;
    // Both at the port's rate; the stop may fall between the two of a tick.
    EXPECT_NEAR(counts["group 1"], counts["group 4"], 1) << out;
}

// The example script: a log replayed at 10x from its middle, the position
// plot pictured. The log needs no ZEL; the simulator only runs beside it.
TEST_F(ViewerScriptTest, ReplaysALogFromItsMiddleAndPicturesThePositionPlot)
{
    // A 60-second log is written to the folder and replayed; it needs no ZEL connection.
    const DriveLog drive{.seconds = 60, .rate = 5};
    QFile log(Path("drive.log"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write(drive.Bytes());
    log.close();

    const ViewerRun run =
        Run(QString(), {"--replay", log.fileName(), "--script", QStringLiteral(ZEL_REPLAY_SCRIPT)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Even an empty stderr is required, so no script line may report anything.
    EXPECT_EQ(run.err, "");
    const QImage picture(Path("position_plot.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 200);

    // A log that does not exist makes the replay option fail with exit code 2.
    const ViewerRun missing = Run(QString(), {"--replay", Path("nothing.log")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.startsWith("VY_ZELView: --replay: cannot replay"))
        << missing.err.toStdString();
}
