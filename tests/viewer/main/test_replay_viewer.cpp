// File > Replay Log... against the real main window and its windows: what
// the simulator's display port sent is kept in a log on its way to the
// viewer, then replayed in a viewer of its own and compared with what the
// live viewer showed; damaged logs, seeks, and the viewer keeping off the
// network while it replays.
#include "control_access.h"
#include "drive_log.h"
#include "file_dialog.h"
#include "form_moving_map.h"
#include "log_index.h"
#include "message_box.h"
#include "string_table.h"
#include "tests/viewer/views/sim_viewer_fixture.h"
#include "viewer/main/replay_bar.h"
#include "viewer/main/replay_session.h"
#include "window_names.h"
#include "zel_util.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

// What the simulator's display port sends, written to a log on its way to
// the viewer, datagram by datagram, as a recorder of the port would.
class DisplayTap : public QObject
{
public:
    DisplayTap(unsigned short from, unsigned short to, const QString& path) : _to(to), _file(path)
    {
        _file.open(QIODevice::WriteOnly);
        _in.bind(QHostAddress::LocalHost, from);
        connect(&_in, &QUdpSocket::readyRead, this, [this] {
            while (_in.hasPendingDatagrams()) {
                const QByteArray data = _in.receiveDatagram().data();
                _file.write(data);
                _file.flush();
                _out.writeDatagram(data, QHostAddress::LocalHost, _to);
            }
        });
    }
    bool Ready() const { return _file.isOpen() && _in.state() == QAbstractSocket::BoundState; }
    qint64 Bytes() const { return _file.pos(); }

private:
    unsigned short _to;
    QFile _file;
    QUdpSocket _in;
    QUdpSocket _out;
};

// The windows compared besides the main window, shown so that they paint.
constexpr const char* kCompared[] = {kFormGpsAndNavData, kFormSystemStatus, kFormMessageLog,
                                     kFormFaults, kFormMovingMap};

// Controls that tell live from replay, not what ZEL sent.
bool SessionControl(const QString& name)
{
    return name.startsWith(QLatin1String("Replay")) || name == QLatin1String("StatusPanel4") ||
           name == QLatin1String("ZelSelection");
}

using Values = std::map<QString, QString>;

Values Snapshot(TFormMain& main, ViewerContext& context)
{
    DrainEvents();
    context.windows.PaintFrame();
    Values values;
    for (const auto& [name, text] : WindowValues(&main))
        if (!SessionControl(name))
            values[QStringLiteral("main.") + name] = text;
    for (const char* window : kCompared)
        for (const auto& [name, text] : WindowValues(context.windows.Find(window)))
            values[QLatin1String(window) + QLatin1Char('.') + name] = text;
    const auto* plot = context.windows.Find<TFormMovingMap>(kFormMovingMap);
    values[QStringLiteral("plot.current")] = plot->CurrentText();
    values[QStringLiteral("plot.start")] = plot->StartText();
    values[QStringLiteral("plot.points")] = QString::number(plot->Track().Size());
    return values;
}

// The values of `keys` that differ, one line each ("" when none does).
std::string Differences(const Values& expected, const Values& actual,
                        bool (*compared)(const QString&) = nullptr)
{
    std::string lines;
    for (const auto& [key, text] : expected) {
        if (compared && !compared(key))
            continue;
        const auto found = actual.find(key);
        const QString got = found == actual.end() ? QStringLiteral("<missing>") : found->second;
        if (got != text)
            lines += (key + QStringLiteral(": live \"") + OneLine(text) +
                      QStringLiteral("\", replay \"") + OneLine(got) + QStringLiteral("\"\n"))
                         .toStdString();
    }
    if (!compared && actual.size() != expected.size())
        lines += "a different set of controls\n";
    return lines;
}

// The picture at a moment, not its history: what the message log and the
// position plot's track built up is left out.
bool StateOnly(const QString& key)
{
    return !key.startsWith(QLatin1String(kFormMessageLog)) && key != QLatin1String("plot.points") &&
           key != QLatin1String("plot.start");
}

// The message log's lines without their time prefix ("TIME BASE  text").
QStringList LoggedEvents(ViewerContext& context)
{
    static const QRegularExpression prefix(QStringLiteral("^.*? (GPS|UTC|User|ZEL)  "));
    const auto* list =
        context.windows.Find(kFormMessageLog)->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    QStringList events;
    for (int i = 0; i < list->count(); ++i)
        events << QString(list->item(i)->text()).remove(prefix);
    return events;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A viewer of its own for the replays: main window, start-up windows and
// the compared windows shown, in System mode as the live one.
struct ReplayViewer {
    ReplayViewer()
    {
        RegisterViewWindows(registry);
        main = std::make_unique<TFormZelVy>(context, registry);
        main->CreateStartupWindows();
        main->Timer1->stop();
        main->show();
        for (const char* window : kCompared)
            main->OpenWindow(QLatin1String(window));
    }

    // Replays the whole file as fast as possible.
    bool PlayToEnd(const QString& path)
    {
        QString error;
        if (!main->StartReplay(path, &error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        main->Replay()->SetSpeed(0);
        return WaitUntil([&] { return main->Replay()->AtEnd(); }, 60000);
    }
    Values Snapshot() { return ::Snapshot(*main, context); }

    ViewerContext context;
    WindowRegistry registry;
    std::unique_ptr<TFormZelVy> main;
};

// The live viewer hears the simulator through the tap; the log then holds
// exactly what its display port received.
class ReplayFromLive : public SimViewerFixture<::testing::Test>
{
protected:
    void Configure(SimOptions& sim) override
    {
        // The simulator on ports of its own; the tap forwards to the viewer's.
        do
            simOffset = FreePortOffset();
        while (simOffset > 0 && std::abs(simOffset - ports.offset()) < 7);
        sim.portOffset = simOffset;
        sim.displayGroups = {1, 2, 3, 10, 20018};
        sim.faultScenario = QStringLiteral("fdir-walk");
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        SimViewerFixture::SetUp();
        ASSERT_GT(simOffset, 0);
        tap = std::make_unique<DisplayTap>(static_cast<unsigned short>(5600 + simOffset),
                                           ports.Port(5600), Path("live.log"));
        ASSERT_TRUE(tap->Ready());
        for (const char* window : kCompared)
            main->OpenWindow(QLatin1String(window));
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    // Runs the unit to each time; what the live viewer shows then and how
    // much of the log was written by then.
    void RecordLive(std::initializer_list<double> times)
    {
        for (double until : times) {
            ASSERT_TRUE(Run([&] { return unit->Time() >= until; }));
            live.push_back({tap->Bytes(), Snapshot(*main, context)});
        }
        // The live viewer goes; the replays need its display port.
        main.reset();
        context.windows.DestroyAll();
        tap.reset();
        log = ReadFile(Path("live.log"));
        ASSERT_EQ(static_cast<qint64>(log.size()), live.back().bytes);
    }

    // The log as it was at a snapshot, written to a file of its own.
    QString Cut(size_t snapshot, const QByteArray& after = {})
    {
        const QString path = Path(QStringLiteral("cut%1.log").arg(snapshot));
        WriteFile(path, log.left(live[snapshot].bytes) + after);
        return path;
    }

    struct Moment {
        qint64 bytes;
        Values values;
    };
    QTemporaryDir folder;
    int simOffset = 0;
    std::unique_ptr<DisplayTap> tap;
    std::vector<Moment> live;
    QByteArray log;
};

TEST_F(ReplayFromLive, ShowsWhatTheLiveViewerShowedAtEachMoment)
{
    RecordLive({3.0, 7.0, 12.0});
    ASSERT_NE(live[0].values, live[2].values) << "the drive changes what is shown";

    // One viewer replays the three logs in turn, each replacing the last.
    ReplayViewer viewer;
    for (size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(viewer.PlayToEnd(Cut(i)));
        EXPECT_EQ(Differences(live[i].values, viewer.Snapshot()), "");
        EXPECT_EQ(viewer.main->PanelText(4), "Replay");
    }
}

TEST_F(ReplayFromLive, DamagedLogsPlayToTheirLastWholeRecord)
{
    RecordLive({4.0, 8.0});
    // Where the whole records of the log up to the first moment lie.
    std::vector<zel::replay::LogEntry> entries;
    {
        zel::replay::LogIndex index;
        QString error;
        ASSERT_TRUE(index.Open(Cut(0), &error)) << error.toStdString();
        ASSERT_TRUE(WaitUntil([&] { return index.Complete(); }));
        entries = index.Entries(0, index.Count());
        ASSERT_EQ(index.BadBytes(), 0u);
    }
    ASSERT_GT(entries.size(), 20u);
    const QByteArray next = log.mid(live[0].bytes, 64); // the records after the moment
    const QByteArray garbage("$GRP\x01\x00\xff\x7f noise $MSG$$GR", 27);
    QByteArray interleaved; // garbage between records and behind the last
    for (size_t i = 0; i < entries.size(); ++i) {
        interleaved += log.mid(static_cast<qsizetype>(entries[i].offset), entries[i].bytes);
        if (i % 7 == 3)
            interleaved += garbage;
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut in the next record's header", log.left(live[0].bytes) + next.left(6)},
        {"cut in the next record's data", log.left(live[0].bytes) + next.left(40)},
        {"garbage between records", interleaved + garbage},
    };
    ReplayViewer viewer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QString::fromLatin1(c.name).replace(' ', '_'));
        WriteFile(path, c.bytes);
        ASSERT_TRUE(viewer.PlayToEnd(path));
        EXPECT_EQ(Differences(live[0].values, viewer.Snapshot()), "");
        EXPECT_EQ(viewer.main->Replay()->RecordsPlayed(), entries.size());
    }
}

TEST_F(ReplayFromLive, SeeksShowTheStateAtTheSeekTime)
{
    RecordLive({3.0, 6.0, 10.0});
    const QString whole = Path("live.log");
    ReplayViewer viewer;
    QString error;
    ASSERT_TRUE(viewer.main->StartReplay(whole, &error)) << error.toStdString();
    ReplaySession& replay = *viewer.main->Replay();
    replay.Pause();
    ASSERT_TRUE(WaitUntil([&] { return replay.IndexComplete(); }));
    const zel::replay::LogIndex& index = replay.Index();

    // Forwards, backwards, forwards again: each against a replay of the
    // log up to the record the seek goes to.
    for (double share : {0.7, 0.25, 0.5}) {
        SCOPED_TRACE(share);
        const double time = replay.StartTime() + share * (replay.EndTime() - replay.StartTime());
        const size_t next = index.FindTime(time);
        ASSERT_LT(next, index.Count());
        const QString upTo = Path(QStringLiteral("upto%1.log").arg(share));
        WriteFile(upTo, log.left(static_cast<qsizetype>(index.At(next).offset)));
        ReplayViewer reference;
        // The reference viewer cannot bind the display port the other holds;
        // replay needs none.
        ASSERT_TRUE(reference.PlayToEnd(upTo));
        const Values expected = reference.Snapshot();
        const auto* expectedPlot = reference.context.windows.Find<TFormMovingMap>(kFormMovingMap);

        replay.Seek(time);
        const Values shown = viewer.Snapshot();
        EXPECT_EQ(Differences(expected, shown, StateOnly), "");
        // The position plot starts again at the seek point.
        const auto* plot = viewer.context.windows.Find<TFormMovingMap>(kFormMovingMap);
        ASSERT_EQ(plot->Track().Size(), 1u);
        EXPECT_EQ(plot->Track().Last().latitude, expectedPlot->Track().Last().latitude);
        EXPECT_EQ(plot->Track().Last().longitude, expectedPlot->Track().Last().longitude);
        // The message log tells the state then: every event it lists is one
        // the replay up to that point logged too, none from later on.
        const QStringList events = LoggedEvents(viewer.context);
        const QStringList expectedEvents = LoggedEvents(reference.context);
        ASSERT_FALSE(events.isEmpty());
        for (const QString& event : events)
            EXPECT_TRUE(expectedEvents.contains(event)) << event.toStdString();
    }

    // Played on from the last seek, the replay ends where the live run did.
    replay.SetSpeed(0);
    replay.Play();
    ASSERT_TRUE(WaitUntil([&] { return replay.AtEnd(); }, 60000));
    EXPECT_EQ(Differences(live.back().values, viewer.Snapshot(), StateOnly), "");
}

// Connected as controller to a live unit, the viewer replays a log: it
// leaves control, sends nothing while it replays (commands, display-port
// requests, connection attempts) and takes nothing from the live display
// port into its windows; closing the replay returns it to the live unit.
using ReplayOffline = SimViewerFixture<::testing::Test>;

TEST_F(ReplayOffline, SendsNothingAndHearsNoLiveDataWhileReplaying)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const DriveLog drive{.seconds = 20, .rate = 5};
    const QString path = folder.filePath("drive.log");
    WriteFile(path, drive.Bytes());

    ASSERT_TRUE(Connect());
    const QString liveLatitude = main->findChild<QLabel*>(QStringLiteral("Latitude"))->text();
    ASSERT_FALSE(liveLatitude.isEmpty());

    // Chosen from the menu through the file dialog.
    ScopedFileDialogResponder files;
    files.QueueAnswer(path);
    main->MenuItem(QStringLiteral("ReplayLog1"))->trigger();
    ASSERT_TRUE(main->Replaying());
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].kind, FileDialogRequest::Open);
    ASSERT_TRUE(WaitUntil([&] { return !unit->ControllerConnected(); }));
    const auto commands = unit->Commands().size();
    const auto heard = main->DisplayReceiver()->Statistics().packetsReceived;

    // What would reach ZEL if it could: commands, windows asking for their
    // groups, taking control again, the watchdog's keep-alive.
    ScopedMessageBoxResponder yes;
    for (int i = 0; i < 10; ++i)
        yes.QueueAnswer(kIdYes);
    main->Replay()->SetSpeed(5);
    main->NavigateClick();
    main->Reset1Click();
    main->OpenWindow(QLatin1String(kFormImuStatus));
    main->ConnectAction(true);
    main->Timer1Timer();
    ASSERT_TRUE(Run([&] { return main->Replay()->CurrentTime() >= drive.start + 10; }));
    main->Timer1Timer();
    main->Timer1Timer();
    EXPECT_EQ(unit->Commands().size(), commands);
    EXPECT_FALSE(unit->ControllerConnected());
    EXPECT_EQ(main->DisplayReceiver()->Statistics().packetsReceived, heard);
    for (const MessageBoxRequest& box : yes.boxes())
        EXPECT_NE(box.text, LoadStr(12015)) << "a paused replay is no lost ZEL";
    EXPECT_EQ(main->PanelText(4), "Replay");
    EXPECT_EQ(main->ReplayFile->text(), "drive.log");
    EXPECT_FALSE(main->ReplayBar->isHidden());

    // The summary shows the drive, not the unit: after a seek to 10 s, the
    // position of the Group 1 before it.
    main->Replay()->Pause();
    main->Replay()->Seek(drive.start + 10);
    context.windows.PaintFrame();
    const QString driveLatitude = main->findChild<QLabel*>(QStringLiteral("Latitude"))->text();
    EXPECT_EQ(driveLatitude, Latitude_text(drive.Latitude(9.8), 4));
    EXPECT_NE(driveLatitude, liveLatitude);
    // The bar's slider seeks by milliseconds from the start; its speeds are the factors.
    main->ReplayBar->ReplaySlider->setValue(5000);
    context.windows.PaintFrame();
    EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Latitude"))->text(),
              Latitude_text(drive.Latitude(4.8), 4));
    EXPECT_EQ(main->ReplayBar->ReplayTime->text(), ReplayTimeText(drive.start + 5));
    for (int i = 0; i < main->ReplayBar->ReplaySpeedBox->count(); ++i) {
        emit main->ReplayBar->ReplaySpeedBox->activated(i);
        EXPECT_EQ(main->Replay()->Speed(), ReplaySpeeds()[static_cast<size_t>(i)].factor);
    }
    EXPECT_EQ(ReplaySpeeds().back().factor, 0.0) << "the last: as fast as possible";

    // Closing returns to live monitoring of the unit.
    main->ReplayBar->ReplayClose->click();
    EXPECT_FALSE(main->Replaying());
    EXPECT_TRUE(main->ReplayBar->isHidden());
    ASSERT_TRUE(Run([&] {
        return main->DisplayReceiver()->Statistics().packetsReceived > heard + 3 &&
               main->PanelText(4) == "Monitor";
    }));
    context.windows.PaintFrame();
    EXPECT_NE(main->findChild<QLabel*>(QStringLiteral("Latitude"))->text(), driveLatitude);
    main->ConnectAction(true);
    EXPECT_TRUE(WaitUntil([&] { return unit->ControllerConnected(); }));
}

} // namespace

// A log still being written: played to its end, then on with what the file
// gained since, not again from its start.
TEST(ReplayGrowing, PlayGoesOnWithWhatTheFileGained)
{
    ScopedPortOffset ports(FreePortOffset());
    ScopedMessageBoxResponder boxes;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray bytes = DriveLog{.seconds = 6, .rate = 5}.Bytes();
    const QString path = folder.filePath("growing.log");
    const qsizetype half = bytes.indexOf("$GRP", bytes.size() / 2);
    WriteFile(path, bytes.left(half));

    ReplayViewer viewer;
    ASSERT_TRUE(viewer.PlayToEnd(path));
    ReplaySession& replay = *viewer.main->Replay();
    const quint64 firstHalf = replay.RecordsPlayed();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes.mid(half));
    file.close();
    replay.Index().Refresh();
    ASSERT_TRUE(WaitUntil([&] { return replay.Index().BytesIndexed() == quint64(bytes.size()); }));
    replay.Play();
    ASSERT_TRUE(WaitUntil([&] { return replay.AtEnd(); }));
    EXPECT_EQ(replay.RecordsPlayed(), replay.Index().Count());
    EXPECT_GT(replay.RecordsPlayed(), firstHalf);
}
