// The main window against simulated ZELs in-process: selection, taking and
// giving up control, the watchdog, refused connections, settings values.
#include "comm_fixtures.h"
#include "form_message_log.h"
#include "message_box.h"
#include "message_log_sink.h"
#include "message_numbers.h"
#include "messages.h"
#include "settings.h"
#include "sim_unit.h"
#include "socket_control.h"
#include "socket_display.h"
#include "test_support.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer/main/viewer_windows.h"
#include "viewer_context.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Stands in for the message log window: records what the main window writes.
class RecordingLog : public TFormZelView, public IMessageLog
{
public:
    // Registering under kFormMessageLog matters because StartViewer looks the log up by that name.
    // Without it, `log` stays null and StartViewer's assertion stops the test.
    explicit RecordingLog(ViewerContext& context) : TFormZelView(context)
    {
        setObjectName(kFormMessageLog);
    }
    // Each added line marks the log unsaved. This is what makes the main window ask about saving
    // when ClosingAsksForAnUnsavedLogOnce closes it.
    void Add_line(const QString& line) override
    {
        lines << line;
        saved = false;
    }
    bool Saved() const override { return saved; }
    // Saving always succeeds here, so a "Yes" answer lets close() go through, and `saves` counts
    // how often the main window asked for a save.
    bool Save_message_log() override
    {
        ++saves;
        saved = true;
        return true;
    }
    // Notices are kept in arrival order as (message, string id) pairs. The tests compare the first
    // pair and the total count.
    void HandleNotice(unsigned message, unsigned stringId) override
    {
        notices.push_back({message, stringId});
    }

    QStringList lines;
    // Starting as saved lets a fresh viewer close without a question.
    // SettingsValuesAtFirstStartAndAfterExit and SystemModeByAccessCodeKeepsItsValue rely on this,
    // since they assert that close() succeeds.
    bool saved = true;
    int saves = 0;
    std::vector<std::pair<unsigned, unsigned>> notices;
};

// Created after the main window, so it is told of each acknowledgement
// right after the main window was: counts them by the message acknowledged.
class AcknowledgementWatcher : public TFormZelView
{
public:
    // Because it is constructed after StartViewer, this watcher is told of each message after the
    // main window. It reads the CMessage0 that Get_or_register puts into `_acknowledgement`.
    explicit AcknowledgementWatcher(ViewerContext& context) : TFormZelView(context)
    {
        setObjectName("FormAcknowledgementWatcher");
        Get_or_register<CMessage0>(Messages(), _acknowledgement);
    }
    // The argument is ignored. A message is counted only when its Icd_id is 0, and it is keyed by
    // the number it acknowledges. For example, Of(90) rises by one for each acknowledged command
    // 90.
    int MessageReceived(int) override
    {
        if (_acknowledgement->Icd_header.Icd_id.Get() == 0)
            ++_counts[_acknowledgement->Message_ID_received.Get()];
        return 0;
    }
    // Uses find rather than operator[] so the method stays const and never inserts a key. A number
    // never acknowledged gives 0.
    int Of(int number) const
    {
        const auto found = _counts.find(number);
        return found == _counts.end() ? 0 : found->second;
    }

private:
    CMessage0* _acknowledgement = nullptr;
    std::map<int, int> _counts;
};

// This is the address RefusedConnectionShowsCannotConnect types into the selection box. That test
// expects the display receiver's source filter to equal it.
constexpr std::uint32_t kLoopback3 = 0x7F000003; // nobody listens there

class MainWindowTest : public ::testing::Test
{
protected:
    // The offset comes from FreePortOffset and is held for the fixture's whole life. SetUp treats
    // an offset of zero or less as a failure.
    MainWindowTest() : ports(FreePortOffset()) {}

    void SetUp() override
    {
        // Every test starts as at the first run of the program.
        QSettings(kSettingsOrganization, kSettingsApplication).clear();
        // The assertion ends SetUp early. In that case the options are never filled and no window
        // factory is registered.
        ASSERT_GT(ports.offset(), 0);
        // Every SimUnit that Unit() creates is built from these options. Tests that set
        // silentAfter or dropControlAfter must therefore do so before their first Unit() call.
        options.portOffset = ports.offset();
        options.quiet = true;
        options.fast = true;
        options.displayRate = 10;
        options.count = 2;
        // The factory hands the main window a RecordingLog instead of the real message log, so the
        // tests can read lines, notices and saves directly.
        registry.Add(kFormMessageLog, [](ViewerContext& c, QWidget*) -> TFormZelBase* {
            return new RecordingLog(c);
        });
        // A window of the System menu, so that the menu has an item.
        registry.Add(kFormIinStatus, [](ViewerContext& c, QWidget*) -> TFormZelBase* {
            return new TFormZelView(c);
        });
    }

    // The steps run in a fixed order. The main window is built, then its start-up windows are
    // created (which creates the recording log), then the timer is stopped, and only then is the
    // log looked up.
    void StartViewer()
    {
        main = std::make_unique<TFormZelVy>(context, registry);
        main->CreateStartupWindows();
        // With Timer1 stopped, the watchdog advances only when a test calls Timer1Timer. This
        // makes DataState changes deterministic.
        main->Timer1->stop(); // ticks are driven by the tests
        main->show();
        log = context.windows.Find<RecordingLog>(kFormMessageLog);
        ASSERT_NE(log, nullptr);
    }

    // Units are created on demand and in index order, each from the shared options and its own
    // index. For example, calling Unit(1) first creates unit 0 and then unit 1. A successful Start
    // returns an empty string.
    SimUnit& Unit(int index)
    {
        while (static_cast<int>(units.size()) <= index) {
            units.push_back(std::make_unique<SimUnit>(options, static_cast<int>(units.size())));
            // EXPECT rather than ASSERT, because this function returns a reference and ASSERT
            // needs a void function. A failed start is reported and the unit is still returned.
            EXPECT_TRUE(units.back()->Start().isEmpty());
        }
        return *units[static_cast<size_t>(index)];
    }

    // Lets a unit run until the condition holds (the viewer works meanwhile).
    bool Run(SimUnit& unit, const std::function<bool()>& done)
    {
        // Each step advances the unit by 0.1 simulated seconds, then waits up to 50 ms of real
        // time while the viewer handles events. At most 200 steps run, which is 20 simulated
        // seconds. The last check gives the result.
        for (int step = 0; step < 200 && !done(); ++step) {
            unit.Advance(0.1);
            WaitUntil(done, 50);
        }
        return done();
    }

    bool Connect()
    {
        // Asks for control and waits, with WaitUntil's default timeout, until status panel 4 reads
        // "Connected". Returns false on timeout.
        main->ConnectAction(true);
        return WaitUntil([&] { return main->PanelText(4) == "Connected"; });
    }

    int Count_commands(SimUnit& unit, int number)
    {
        // Each matching command adds one, because the bool converts to 0 or 1. In the watchdog
        // test, command 90 reaches 3: two keep-alives and one end of control.
        int count = 0;
        for (const auto& c : unit.Commands())
            count += c.number == number;
        return count;
    }

    // Members are destroyed in reverse order. Because `main` is declared after `context` and
    // `registry`, the main window is destroyed before the context and registry it was built with.
    ScopedPortOffset ports;
    ScopedMessageBoxResponder boxes;
    SimOptions options;
    std::vector<std::unique_ptr<SimUnit>> units;
    ViewerContext context;
    WindowRegistry registry;
    std::unique_ptr<TFormZelVy> main;
    // Set by StartViewer. It is not reset when `main` is reset, so after main.reset() it points to
    // a log of a window that is gone until StartViewer runs again.
    RecordingLog* log = nullptr;
};

} // namespace

// The first datagram selects its sender automatically and leaves the title alone. Once a second
// unit appears, the title names the selection. The application display name is process-wide, so
// the test puts it back at the end.
TEST_F(MainWindowTest, FirstDatagramSelectsTheZelAndASecondIsListed)
{
    StartViewer();
    const QString title = QGuiApplication::applicationDisplayName();
    ASSERT_TRUE(Run(Unit(0), [&] { return main->Addresses().size() == 1; }));
    EXPECT_EQ(main->ZelSelection->currentIndex(), 0);
    EXPECT_EQ(main->ZelSelection->currentText(), "127.0.0.1");
    EXPECT_EQ(main->DisplayReceiver()->GetSourceFilter(), kLoopback1);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), title) << "automatic selection";
    // "Monitor" appears only after data has been received from the selected unit, which happens
    // later than the selection itself.
    ASSERT_TRUE(Run(Unit(0), [&] { return main->PanelText(4) == "Monitor"; }));
    EXPECT_TRUE(main->PanelText(1).endsWith(" GPS")) << main->PanelText(1).toStdString();

    ASSERT_TRUE(Run(Unit(1), [&] { return main->Addresses().size() == 2; }));
    EXPECT_EQ(main->Addresses()[1], kLoopback2);
    EXPECT_EQ(main->ZelSelection->itemText(1), "127.0.0.2");
    EXPECT_EQ(main->ZelSelection->currentIndex(), 0);
    EXPECT_EQ(main->DisplayReceiver()->GetSourceFilter(), kLoopback1);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), title + " - 127.0.0.1");
    QGuiApplication::setApplicationDisplayName(title);
}

TEST_F(MainWindowTest, ConnectThenMonitorLogsBothAndSendsEndOfControl)
{
    StartViewer();
    SimUnit& unit = Unit(0);
    ASSERT_TRUE(Run(unit, [&] { return main->Addresses().size() == 1; }));
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(main->ToolButtonConnect->isChecked());
    EXPECT_TRUE(main->ToolButtonNavigate->isEnabled());
    EXPECT_EQ(log->lines, QStringList({"Connected as controller to 127.0.0.1"}));
    ASSERT_TRUE(WaitUntil([&] { return unit.ControllerConnected(); }));

    // Leaving control happens at once: the panel, the button, the control client and the log line
    // all change synchronously. The end-of-control command reaches the unit asynchronously, so the
    // test waits for it.
    main->MonitorAction(true);
    EXPECT_EQ(main->PanelText(4), "Waiting");
    EXPECT_TRUE(main->ToolButtonMonitor->isChecked());
    EXPECT_FALSE(main->ControlClient()->IsConnected());
    EXPECT_EQ(log->lines.last(), "Disconnected as controller from 127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return Count_commands(unit, 90) == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return !unit.ControllerConnected(); }));
}

TEST_F(MainWindowTest, SelectingAnotherZelWhileControllerMovesControl)
{
    StartViewer();
    ASSERT_TRUE(Run(Unit(0), [&] { return main->Addresses().size() == 1; }));
    ASSERT_TRUE(Run(Unit(1), [&] { return main->Addresses().size() == 2; }));
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(WaitUntil([&] { return Unit(0).ControllerConnected(); }));

    // The test sets the combo box index and then calls SelectZel itself with the matching address.
    main->ZelSelection->setCurrentIndex(1);
    main->SelectZel(kLoopback2);
    EXPECT_EQ(main->DisplayReceiver()->GetSourceFilter(), kLoopback2);
    // Entry 0 of the log is the earlier connection, so entry 1 must be the disconnection from the
    // first unit, written before the new connection.
    EXPECT_EQ(log->lines.at(1), "Disconnected as controller from 127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return main->PanelText(4) == "Connected"; }));
    EXPECT_EQ(log->lines.last(), "Connected as controller to 127.0.0.2");
    EXPECT_TRUE(WaitUntil([&] { return Unit(1).ControllerConnected(); }));
    EXPECT_TRUE(WaitUntil([&] { return Count_commands(Unit(0), 90) == 1; }));
}

TEST_F(MainWindowTest, RefusedConnectionShowsCannotConnect)
{
    StartViewer();
    // No unit listens at this address, and it is not among the received addresses. The typed text
    // is still used as the selection.
    main->ZelSelection->setEditText("127.0.0.3");
    main->ConnectAction(true);
    EXPECT_EQ(main->DisplayReceiver()->GetSourceFilter(), kLoopback3) << "typed address taken";
    ASSERT_TRUE(WaitUntil([&] {
        for (const MessageBoxRequest& box : boxes.boxes())
            if (box.text == "Cannot Connect!" || box.caption == "ZEL Communications Error")
                return true;
        return false;
    }));
    // After the first box shows up, remaining events are drained so that every box raised by the
    // refusal is recorded before they are checked.
    DrainEvents();
    bool cannotConnect = false;
    for (const MessageBoxRequest& box : boxes.boxes())
        if (box.text == "Cannot Connect!") {
            cannotConnect = true;
            EXPECT_EQ(box.caption, main->Title() + " Warning");
            EXPECT_EQ(box.icon, BoxIcon::Warning);
        }
    EXPECT_TRUE(cannotConnect);
    EXPECT_EQ(main->PanelText(4), "Waiting");
    EXPECT_TRUE(main->ToolButtonMonitor->isChecked());
    EXPECT_FALSE(main->ControlClient()->IsConnected());
}

// The trace runs like this. Data arrives, so DataState is 1. A tick moves it to 2 and sends
// keep-alive 90. Data arrives again in the next period, so the next tick keeps 2 and sends a
// second 90. A tick that finds state 2 still unchanged drops to 0, disconnects, posts one notice
// and sends end of control, making three 90 commands.
TEST_F(MainWindowTest, WatchdogKeepsAliveThenDropsControlWhenDataStops)
{
    // The display port falls silent at 3 s while the control port keeps
    // answering; Timer1's ticks are driven by hand, one per 10 s period.
    options.silentAfter = 3;
    StartViewer();
    AcknowledgementWatcher acknowledgements(context);
    SimUnit& unit = Unit(0);
    ASSERT_TRUE(Run(unit, [&] { return main->Addresses().size() == 1; }));
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Run(unit, [&] { return main->DataState() == 1; }));

    main->Timer1Timer(); // data flowed: keep-alive
    EXPECT_EQ(main->DataState(), 2);
    ASSERT_TRUE(WaitUntil([&] { return acknowledgements.Of(90) == 1; }));
    EXPECT_TRUE(main->ControlClient()->IsConnected());

    // Data flows again during the next period; then the display port stops.
    ASSERT_TRUE(Run(unit, [&] { return main->DataState() == 1; }));
    // Advances to silentAfter + 1 = 4 s of unit time. At each step the test waits until the
    // receiver has counted every datagram the unit sent, so the tick that follows sees all data.
    while (unit.Time() < options.silentAfter + 1) {
        unit.Advance(0.1);
        ASSERT_TRUE(WaitUntil([&] {
            return main->DisplayReceiver()->Statistics().packetsReceived >= unit.DatagramsSent();
        }));
    }
    DrainEvents();

    // The first tick after the data stopped (within 10 s of it) still sees
    // the period's data and keeps alive; the acknowledgement is no data.
    main->Timer1Timer();
    EXPECT_EQ(main->DataState(), 2);
    ASSERT_TRUE(WaitUntil([&] { return acknowledgements.Of(90) == 2; }));
    // The acknowledgement of the keep-alive arrives on the control port and must not count as
    // display data. If it did, the state would become 1 and the next tick would not drop control.
    EXPECT_EQ(main->DataState(), 2) << "an acknowledgement re-armed the watchdog";
    EXPECT_TRUE(main->ControlClient()->IsConnected());
    EXPECT_TRUE(log->notices.empty());

    main->Timer1Timer(); // a whole period without data: 10 to 20 s after it stopped
    EXPECT_EQ(main->DataState(), 0);
    EXPECT_EQ(main->PanelText(4), "Waiting");
    EXPECT_FALSE(main->ControlClient()->IsConnected());
    EXPECT_TRUE(main->ToolButtonMonitor->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return !log->notices.empty(); }));
    EXPECT_EQ(log->notices.front(), std::make_pair(WM_NOTICE_ERROR, 12015u));
    EXPECT_TRUE(WaitUntil([&] { return Count_commands(unit, 90) == 3; })) << "end of control";

    main->Timer1Timer(); // idle until data comes again
    EXPECT_EQ(main->DataState(), 0);
    DrainEvents();
    // A tick in state 0 neither drops again nor posts a second notice.
    EXPECT_EQ(log->notices.size(), 1u);
}

TEST_F(MainWindowTest, ZelClosingTheControlConnectionIsLoggedAndNoticed)
{
    options.dropControlAfter = 1; // ZEL ends the connection, its data goes on
    StartViewer();
    SimUnit& unit = Unit(0);
    ASSERT_TRUE(Run(unit, [&] { return main->Addresses().size() == 1; }));
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(WaitUntil([&] { return unit.ControllerConnected(); }));

    // With dropControlAfter set to 1, the unit closes the control connection while its display
    // data goes on. Run advances it until the client sees the close.
    ASSERT_TRUE(Run(unit, [&] { return !main->ControlClient()->IsConnected(); }));
    ASSERT_TRUE(WaitUntil([&] { return !log->notices.empty(); }));
    EXPECT_EQ(log->notices,
              (std::vector<std::pair<unsigned, unsigned>>{{WM_NOTICE_ERROR, 12015u}}));
    EXPECT_EQ(log->lines.last(), "Disconnected as controller from 127.0.0.1 (closed by ZEL)");
    EXPECT_EQ(main->PanelText(4), "Waiting");
    EXPECT_TRUE(main->ToolButtonMonitor->isChecked());
    EXPECT_TRUE(boxes.boxes().empty()) << "an orderly close is no socket error";

    // Monitoring goes on with the data; the operator may take control again.
    ASSERT_TRUE(Run(unit, [&] { return main->PanelText(4) == "Monitor"; }));
    // No command 90 is expected. The timer never ticked, so no keep-alive was sent, and no end of
    // control follows a close that the unit started.
    EXPECT_EQ(Count_commands(unit, 90), 0) << "nothing to end";
    ASSERT_TRUE(Connect());
    EXPECT_EQ(log->lines.last(), "Connected as controller to 127.0.0.1");
}

// SetUp cleared the settings, so these are first-run values. close() writes them under
// "FormZelVy", with booleans stored as 0 or 1 and the current context options used.
TEST_F(MainWindowTest, SettingsValuesAtFirstStartAndAfterExit)
{
    StartViewer();
    EXPECT_FALSE(context.options.alarmsEnabled);
    EXPECT_TRUE(context.options.promptMessageLog);
    EXPECT_FALSE(context.options.systemMode);
    EXPECT_FALSE(main->Menu("System")->menuAction()->isVisible());
    EXPECT_FALSE(main->Connect1->isVisible()) << "the variant uses the tool buttons";
    // Setting dataDir just before closing shows that close() writes the value the context holds at
    // that moment.
    context.options.dataDir = "/data/zel";
    ASSERT_TRUE(main->close());

    const WindowSettings settings("FormZelVy");
    EXPECT_EQ(settings.ReadString("DataDir", "?"), "/data/zel");
    EXPECT_EQ(settings.ReadInteger("UserAlarms", -1), 0);
    EXPECT_EQ(settings.ReadInteger("SaveMsgLog", -1), 1);
    EXPECT_EQ(settings.ReadInteger("System", -1), 0);
    EXPECT_TRUE(settings.contains("Width"));
}

TEST_F(MainWindowTest, SystemModeByAccessCodeKeepsItsValue)
{
    struct Case {
        const char* name;
        qlonglong siteCode; // 0: the default code
        qlonglong system;
        bool systemMode;
    };
    // System mode needs the stored System value to equal the access code. With no SystemAccessCode
    // setting, that is the default code. Once a site code is set, only the site code counts and
    // the default is refused. On close, the value is kept only in system mode; otherwise 0 is
    // written.
    const Case cases[] = {
        {"default code", 0, 0x5E27B06D, true},
        {"other value", 0, 12345, false},
        {"site code", 777, 777, true},
        {"default code replaced", 777, 0x5E27B06D, false},
    };
    for (const Case& c : cases) {
        {
            // The settings objects live in an inner block that ends before StartViewer reads the
            // settings.
            WindowSettings viewer("Viewer");
            if (c.siteCode)
                viewer.setValue("SystemAccessCode", c.siteCode);
            else
                viewer.remove("SystemAccessCode");
            WindowSettings settings("FormZelVy");
            settings.setValue("System", c.system);
            settings.setValue("UserAlarms", 1);
            settings.setValue("SaveMsgLog", 0);
        }
        // Each case starts from default options, so values read in an earlier case cannot carry
        // over into this one.
        context.options = ViewerOptions();
        StartViewer();
        EXPECT_EQ(context.options.systemMode, c.systemMode) << c.name;
        EXPECT_EQ(main->Menu("System")->menuAction()->isVisible(), c.systemMode) << c.name;
        EXPECT_TRUE(context.options.alarmsEnabled) << c.name;
        EXPECT_FALSE(context.options.promptMessageLog) << c.name;
        ASSERT_TRUE(main->close());
        const WindowSettings settings("FormZelVy");
        EXPECT_EQ(settings.value("System").toLongLong(), c.systemMode ? c.system : 0) << c.name;
        // Destroys this case's main window before the next case builds a new one on the same
        // context and registry.
        main.reset();
    }
}

// "Cancel" keeps the window open, and "Yes" saves the log once and closes. Ending the desktop
// session closes the window with no further box, even though the log has unsaved lines again.
TEST_F(MainWindowTest, ClosingAsksForAnUnsavedLogOnce)
{
    StartViewer();
    log->Add_line("a line");
    boxes.QueueAnswer(kIdCancel);
    EXPECT_FALSE(main->close());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Message log has changed.\nSave message log before exiting?");
    EXPECT_EQ(boxes.boxes()[0].buttons, BoxButtons::YesNoCancel);
    EXPECT_TRUE(main->isVisible());

    boxes.QueueAnswer(kIdYes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(log->saves, 1);
    EXPECT_EQ(boxes.boxes().size(), 2u);

    // The end of the desktop session closes without questions.
    log->Add_line("another");
    // The successful close() hid the window, so it is shown again to check that EndSession hides
    // it.
    main->show();
    main->EndSession();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_F(MainWindowTest, ProgramStartWithTheViewWindows)
{
    // Registering before the main window is built means CreateStartupWindows uses the real
    // factories. The expected list gives the order in which windows are created, including
    // repeated names.
    RegisterViewerWindows(registry); // the real message log replaces the stand-in
    main = std::make_unique<TFormZelVy>(context, registry);
    main->CreateStartupWindows();
    main->Timer1->stop();
    main->show();
    QStringList names;
    for (TFormZelBase* window : context.windows.Windows())
        names << window->objectName();
    EXPECT_EQ(names, QStringList({"FormZelVy",
                                  "FormScsiLogging",
                                  "FormOutputPort",
                                  "FormTimeSync",
                                  "FormEvents",
                                  "FormGeneralData",
                                  "FormDisplayPort",
                                  "FormGpsInstallation",
                                  "FormUserAccuracy",
                                  "FormMessageLog",
                                  "FormCommandReply",
                                  "FormFrameControl",
                                  "FormEthernetLogging",
                                  "FormDiskLogging",
                                  "FormDiskLogging",
                                  "FormGpsData",
                                  "FormStatistics",
                                  "FormSaveSettings",
                                  "FormCalibrationControl",
                                  "FormZeroVelocityUpdateControl",
                                  "FormMovingMap",
                                  "FormFaults",
                                  "FormGravityCorrection",
                                  "FormPositionFixControl",
                                  "FormEthernetLogging2",
                                  "FormDiskLogging",
                                  "FormInstallation",
                                  "FormGpsAndNavData",
                                  "FormStatisticsStatus",
                                  "FormAlarm",
                                  "FormIdgpsSettings",
                                  "FormDahsInstallation",
                                  "FormIpAddress",
                                  "FormModemBaseSettings",
                                  "FormAMTControl",
                                  "FormDistanceBased",
                                  "FormSbasSettings"}));
    ASSERT_NE(main->findChild<QAction*>("MenuFormCommandReply"), nullptr);
    main->OpenWindow("FormMessageLog");
    auto* messageLog = context.windows.Find<TFormMessageLog>("FormMessageLog");
    ASSERT_NE(messageLog, nullptr);
    EXPECT_TRUE(messageLog->isVisible());

    SimUnit& unit = Unit(0);
    ASSERT_TRUE(Run(unit, [&] { return main->Addresses().size() == 1; }));
    ASSERT_TRUE(Connect());
    // The newest line is item 0. Later, the lost-connection line takes that place.
    ASSERT_GE(messageLog->ListBox1->count(), 1);
    EXPECT_TRUE(
        messageLog->ListBox1->item(0)->text().endsWith("Connected as controller to 127.0.0.1"))
        << messageLog->ListBox1->item(0)->text().toStdString();

    ASSERT_TRUE(Run(unit, [&] { return main->DataState() == 1; }));
    // The unit is not advanced between the two ticks. The first tick sends a keep-alive. The
    // second finds no new data, drops control and raises the lost-connection box.
    main->Timer1Timer();
    main->Timer1Timer();
    ASSERT_TRUE(WaitUntil([&] {
        for (const MessageBoxRequest& box : boxes.boxes())
            if (box.text == "Lost connection with ZEL!")
                return true;
        return false;
    }));
    EXPECT_TRUE(messageLog->ListBox1->item(0)->text().endsWith("Lost connection with ZEL!"));
}
