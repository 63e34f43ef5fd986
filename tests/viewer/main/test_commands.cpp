// The main window's commands against a simulated ZEL in-process: mode
// changes and the acknowledge skip, confirmations, resets and shutdown,
// calibration, saving and restoring ZEL's settings with the progress window,
// configuration files through the File menu, and the menu rules.
#include "catalogue.h"
#include "comm_fixtures.h"
#include "file_dialog.h"
#include "main_window_services.h"
#include "message_box.h"
#include "message_log_sink.h"
#include "messages.h"
#include "nvm_file.h"
#include "settings.h"
#include "sim_unit.h"
#include "socket_control.h"
#include "test_support.h"
#include "viewer/main/form_save_settings.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer/main/viewer_windows.h"
#include "viewer_context.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

// Stands in for the message log window. It keeps every line and every (message, string id) notice
// in arrival order, and reports the log as saved and every save as successful.
class RecordingLog : public TFormZelView, public IMessageLog
{
public:
    explicit RecordingLog(ViewerContext& context) : TFormZelView(context)
    {
        // Takes the message log's name, the name it is also registered under in SetUp.
        setObjectName(kFormMessageLog);
    }
    void Add_line(const QString& line) override { lines << line; }
    bool Saved() const override { return true; }
    bool Save_message_log() override { return true; }
    void HandleNotice(unsigned message, unsigned stringId) override
    {
        notices.push_back({message, stringId});
    }
    QStringList lines;
    std::vector<std::pair<unsigned, unsigned>> notices;
};

// Stands in for the settings dialogs: registers every message of the
// catalogue, so the configuration file holds what ZEL echoes.
class SettingsStandIn : public TFormZelView
{
public:
    explicit SettingsStandIn(ViewerContext& context) : TFormZelView(context)
    {
        setObjectName("FormSettingsStandIn");
        // Entries already registered are skipped, so records registered by earlier windows are
        // kept.
        for (const CatalogueEntry& entry : MessageCatalogue()) {
            if (Messages().Find_record(entry.number))
                continue;
            auto record = entry.make(nullptr, 0);
            // release() gives the record up from its unique_ptr; from here Register holds it.
            auto* message = static_cast<CMessage_base*>(record.release());
            // The id 0xFFFF stays until ZEL echoes the message. Because of this, a file saved
            // before any echo keys every record under 65535, as
            // ConfigurationFileRoundTripThroughTheFileMenu checks.
            message->Header().Icd_id.Set(0xFFFF);
            Messages().Register(message, entry.number);
        }
    }
};

// Records, at every delivered message, the mode buttons as the main window
// (earlier in the window list) has just left them and the mode reported.
class ModeRecorder : public TFormZelView
{
public:
    // One snapshot for each delivered message: the two mode buttons' checked states and the
    // Navigation_mode field.
    struct Report {
        bool navigateDown;
        bool standbyDown;
        int mode;
    };
    explicit ModeRecorder(ViewerContext& context) : TFormZelView(context)
    {
        setObjectName("FormModeRecorder");
        // Looks up the message 50 record, registering one if needed, and keeps a pointer to it in
        // _mode.
        Get_or_register<CMessage50>(Messages(), _mode);
    }
    int MessageReceived(int) override
    {
        auto* main = qobject_cast<TFormMain*>(Context().mainWindow);
        // The id check means only a record that holds a real message 50 produces a report. Without
        // a TFormMain as the main window, nothing is recorded.
        if (main && _mode->Icd_header.Icd_id.Get() == 50)
            reports.push_back({main->ToolButtonNavigate->isChecked(),
                               main->ToolButtonStandby->isChecked(), _mode->Navigation_mode.Get()});
        return 0;
    }
    std::vector<Report> reports;

private:
    CMessage50* _mode = nullptr;
};

// The display port dialog's service, recorded.
class DisplayPortStandIn : public TFormZelView, public IDisplayPortControl
{
public:
    explicit DisplayPortStandIn(ViewerContext& context) : TFormZelView(context)
    {
        setObjectName(kFormDisplayPort);
    }
    // Records the group in call order and always reports success.
    bool RequestDisplayGroup(unsigned short group) override
    {
        requested.push_back(group);
        return true;
    }
    std::vector<unsigned short> requested;
};

// Makes a factory that ignores the parent widget and builds Form from the context alone.
template <class Form> WindowFactory Make()
{
    return [](ViewerContext& c, QWidget*) -> TFormZelBase* { return new Form(c); };
}

// The records of a configuration file by number, as written.
std::map<int, QByteArray> RecordsOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    std::map<int, QByteArray> records;
    qsizetype at = 0;
    // The loop stops when fewer than 8 bytes remain; the check after it fails if those bytes are
    // not exactly the end of the file.
    while (at + 8 <= bytes.size()) {
        EXPECT_EQ(bytes.mid(at, 4), QByteArray("$MSG")) << at;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
        const int number = p[4] | (p[5] << 8);
        const int length = (p[6] | (p[7] << 8)) + 8;
        records[number] = bytes.mid(at, length);
        at += length;
    }
    EXPECT_EQ(at, bytes.size());
    return records;
}

// The data of a record: after the header and transaction number, before
// the checksum and end mark.
QByteArray DataOf(const QByteArray& record)
{
    // The first 10 bytes and the last 4 are dropped. For a 40-byte record this leaves bytes 10 to
    // 35, which is 26 bytes.
    return record.mid(10, record.size() - 14);
}

class CommandsTest : public ::testing::Test
{
protected:
    CommandsTest() : ports(FreePortOffset()) {}

    void SetUp() override
    {
        // Clears the stored viewer settings, so values kept by an earlier run cannot change what
        // these tests see.
        QSettings(kSettingsOrganization, kSettingsApplication).clear();
        // The port offset comes from FreePortOffset in the constructor; the test stops here if it
        // is not positive.
        ASSERT_GT(ports.offset(), 0);
        // The unit is built from these options in Unit(); the viewer is given the same port
        // offset.
        options.portOffset = ports.offset();
        options.quiet = true;
        options.fast = true;
        options.displayRate = 10;
        RegisterMainWindows(registry); // options dialog, progress window
        // Registers the recording log under the message log's name, after the main windows from
        // the line before.
        registry.Add(kFormMessageLog, Make<RecordingLog>());
    }

    void StartViewer()
    {
        // The main window gets the shared context and the registry that SetUp filled.
        main = std::make_unique<TFormZelVy>(context, registry);
        main->CreateStartupWindows();
        main->Timer1->stop(); // no keep-alives: every acknowledgement is a command's
        main->show();
        // The stand-ins come after the start-up windows, as the windows
        // registering these messages would (the window list owns them).
        new SettingsStandIn(context);
        // Made after the start-up windows, so the main window handles each message before the
        // recorder sees it.
        recorder = new ModeRecorder(context);
        progress = main->SaveSettingsWindow();
        ASSERT_NE(recorder, nullptr);
        ASSERT_NE(progress, nullptr);
    }

    SimUnit& Unit()
    {
        // The unit is created on first use. A test can therefore advance it before the viewer
        // starts, as OpenWindowAsksForItsGroupsAsControllerOnceZelsSelectionIsKnown does.
        if (!unit) {
            unit = std::make_unique<SimUnit>(options, 0);
            // Start returns an empty string on success.
            EXPECT_TRUE(unit->Start().isEmpty());
        }
        return *unit;
    }

    // Lets the unit run (0.1 s a step) until the condition holds.
    bool Run(const std::function<bool()>& done)
    {
        // Runs at most 300 steps of 0.1 s, which is 30 s of unit time. After each step it waits up
        // to 50 for the viewer to catch up.
        for (int step = 0; step < 300 && !done(); ++step) {
            Unit().Advance(0.1);
            WaitUntil(done, 50);
        }
        return done();
    }

    void Connect()
    {
        // The viewer must first see exactly one unit address before it can take control of it.
        ASSERT_TRUE(Run([&] { return main->Addresses().size() == 1; }));
        main->ConnectAction(true);
        // Connection is complete only when status panel 4 reads "Connected" and the unit itself
        // counts a controller.
        ASSERT_TRUE(WaitUntil([&] { return main->PanelText(4) == "Connected"; }));
        ASSERT_TRUE(WaitUntil([&] { return Unit().ControllerConnected(); }));
    }

    // The acknowledgements the unit sent for a message number.
    std::vector<SimUnit::Command> Answers(int number)
    {
        // Answers come in the order the unit received the commands, across the whole test.
        std::vector<SimUnit::Command> found;
        for (const auto& c : Unit().Commands())
            if (c.number == number)
                found.push_back(c);
        return found;
    }

    // Waits for the unit's answer to one more message of this number.
    bool Answered(int number, size_t count)
    {
        // The count is a running total, not a delta. For example, Answered(50, 2) waits for the
        // second message 50 since the unit started.
        return WaitUntil([&] { return Answers(number).size() >= count; });
    }

    // Waits until the unit's state reaches the viewer in its next reports.
    bool Reports(size_t count)
    {
        // The count includes every report since the recorder was last cleared.
        return Run([&] { return recorder->reports.size() >= count; });
    }

    ScopedPortOffset ports;
    // Answers the message boxes from a queue and records each request, so no dialog is shown.
    ScopedMessageBoxResponder boxes;
    // Answers file dialogs in the same way, recording each request.
    ScopedFileDialogResponder files;
    SimOptions options;
    std::unique_ptr<SimUnit> unit;
    ViewerContext context;
    WindowRegistry registry;
    // Declared after context and registry, so it is destroyed before them.
    std::unique_ptr<TFormZelVy> main;
    // Owned by the viewer's window list, not by the fixture.
    ModeRecorder* recorder = nullptr;
    TFormSaveSettings* progress = nullptr;
};

} // namespace

TEST_F(CommandsTest, NavigateHoldsTheButtonsThroughTheNextTwoModeReports)
{
    StartViewer();
    Connect();
    ASSERT_TRUE(Run([&] { return !recorder->reports.empty(); }));
    ASSERT_TRUE(main->ToolButtonStandby->isChecked());
    ASSERT_EQ(recorder->reports.back().mode, 1);
    // Cleared so that the reports counted below all come after the click.
    recorder->reports.clear();

    main->ToolButtonNavigate->click();
    // The button is down as soon as it is clicked, before the unit answers.
    EXPECT_TRUE(main->ToolButtonNavigate->isChecked());
    // The unit's acknowledgement arrives before its next echo: the message
    // 50 the viewer holds still says Standby.
    ASSERT_TRUE(Answered(50, 1));
    // Code 1 is the unit's acknowledgement, the value every accepted command is checked against in
    // these tests.
    EXPECT_EQ(Answers(50)[0].code, 1);
    EXPECT_EQ(Unit().NavigationMode(), SimUnit::kNavigate);
    ASSERT_TRUE(WaitUntil([&] { return !recorder->reports.empty(); }));
    // The first report after the click still carries mode 1. Even so, the loop below finds the
    // Navigate button held down through it.
    EXPECT_EQ(recorder->reports[0].mode, 1) << "a stale report";
    ASSERT_TRUE(Reports(4));
    for (size_t i = 0; i < recorder->reports.size(); ++i) {
        EXPECT_TRUE(recorder->reports[i].navigateDown) << "report " << i;
        EXPECT_FALSE(recorder->reports[i].standbyDown) << "report " << i;
    }
    // By the fourth report the unit itself reports mode 2.
    EXPECT_EQ(recorder->reports.back().mode, 2);
    EXPECT_TRUE(main->Navigate1->isChecked());
    EXPECT_EQ(main->Navigate1->data().toInt(), 2);
    // The unit aligns and navigates once told to.
    EXPECT_NE(Unit().StatusA() &
                  (SimUnit::kCoarseLevelling | SimUnit::kFineAlign | SimUnit::kFullNavigation),
              0u);
}

TEST_F(CommandsTest, StandbyAsksFirstAndCancelledSendsNothing)
{
    StartViewer();
    Connect();
    recorder->reports.clear();
    // Gets the unit into Navigate first, so that Standby is a real change.
    main->NavigateClick();
    ASSERT_TRUE(Answered(50, 1));
    ASSERT_TRUE(Reports(3));
    ASSERT_TRUE(main->ToolButtonNavigate->isChecked());
    recorder->reports.clear();

    // The first Standby click is refused through the confirmation box.
    boxes.QueueAnswer(kIdCancel);
    main->ToolButtonStandby->click();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const MessageBoxRequest& box = boxes.boxes()[0];
    EXPECT_EQ(box.text, "Transition to Standby Mode - Are you sure? \nBe aware that ZEL will reset "
                        "all navigation states.");
    EXPECT_EQ(box.caption, "Confirm Action");
    EXPECT_EQ(box.buttons, BoxButtons::OkCancel);
    EXPECT_FALSE(box.topmost);
    // The refused click leaves Standby down; only the next report corrects it.
    EXPECT_TRUE(main->ToolButtonStandby->isChecked()) << "until the next report";
    // The next report puts the buttons back as the unit is.
    ASSERT_TRUE(Reports(1));
    EXPECT_TRUE(main->ToolButtonNavigate->isChecked());
    // Still only the one message 50 from the Navigate step.
    EXPECT_EQ(Answers(50).size(), 1u);
    EXPECT_EQ(Unit().NavigationMode(), SimUnit::kNavigate);

    boxes.QueueAnswer(kIdOk);
    recorder->reports.clear();
    main->ToolButtonStandby->click();
    ASSERT_TRUE(Answered(50, 2));
    EXPECT_EQ(Unit().NavigationMode(), SimUnit::kStandby);
    ASSERT_TRUE(Reports(3));
    // The first report after the accepted Standby is stale (mode 2), yet Standby stays down
    // through every report.
    EXPECT_EQ(recorder->reports[0].mode, 2) << "a stale report";
    for (const auto& report : recorder->reports)
        EXPECT_TRUE(report.standbyDown);
    EXPECT_EQ(main->ModeText(), "Standby");
}

TEST_F(CommandsTest, ConfirmedCommandsReachTheUnitAndRefusedOnesSendNothing)
{
    // Each case is run twice, refused and then accepted: one message box each time, and exactly
    // one message sent in total.
    struct Case {
        const char* name;
        void (TFormMain::*command)();
        const char* question;
        int number;
        bool waiting;
    };
    const Case cases[] = {
        {"Reset GNSS", &TFormMain::ResetGNSS1Click,
         "Reset GNSS Receiver! You need to reboot ZEL after receiver reset.\nDo you wish to "
         "continue?",
         91, false},
        {"Reset DAHS", &TFormMain::ResetDAHS1Click, "Are you sure you want to Reset DAHS?", 90,
         true},
    };
    StartViewer();
    Connect();
    for (const Case& c : cases) {
        boxes.clear();
        const size_t before = Answers(c.number).size();
        boxes.QueueAnswer(kIdNo);
        (main.get()->*c.command)();
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.name;
        const MessageBoxRequest& box = boxes.boxes()[0];
        EXPECT_EQ(box.text, c.question) << c.name;
        EXPECT_EQ(box.caption, main->Title()) << c.name;
        EXPECT_EQ(box.buttons, BoxButtons::YesNo) << c.name;
        EXPECT_EQ(box.icon, BoxIcon::Question) << c.name;
        EXPECT_TRUE(box.topmost) << c.name;
        EXPECT_EQ(main->PanelText(4), "Connected") << c.name;

        boxes.QueueAnswer(kIdYes);
        (main.get()->*c.command)();
        // Only the DAHS reset puts the panel into "Waiting". The GNSS reset leaves it at
        // "Connected".
        EXPECT_EQ(main->PanelText(4), c.waiting ? "Waiting" : "Connected") << c.name;
        ASSERT_TRUE(Answered(c.number, before + 1)) << c.name;
        // Exactly one more answer than before shows that the refused call sent nothing.
        EXPECT_EQ(Answers(c.number).size(), before + 1)
            << c.name << ": the refused one was not sent";
        EXPECT_EQ(Answers(c.number).back().code, 1) << c.name;
    }
    // The DAHS reset uses message 90, the same number as shutdown, but leaves the shutdown flag
    // clear.
    EXPECT_FALSE(main->ShutdownRequested());
}

TEST_F(CommandsTest, CalibrationControlAndResetDahsChangeTheUnitsStatus)
{
    StartViewer();
    Connect();
    // The three status-B bits checked below: 4 for running, 11 for suspended, 12 for forced.
    constexpr quint32 kRunning = 1u << 4, kSuspended = 1u << 11, kForced = 1u << 12;
    struct Step {
        void (TFormMain::*command)();
        quint32 statusB;
    };
    const Step steps[] = {
        {&TFormMain::CalibrationStart1Click, kRunning},
        {&TFormMain::CalibrationSuspend1Click, kSuspended},
        {&TFormMain::CalibrationForce1Click, kForced},
        {&TFormMain::CalibrationStop1Click, 0},
        {&TFormMain::CalibrationStart1Click, kRunning},
    };
    size_t answered = 0;
    for (const Step& step : steps) {
        (main.get()->*step.command)();
        // The counter is cumulative. For example, the third step waits for the third message 58.
        ASSERT_TRUE(Answered(58, ++answered));
        EXPECT_EQ(Answers(58).back().code, 1);
        // Stop clears all three bits, so its expected value is 0.
        EXPECT_EQ(Unit().StatusB() & (kRunning | kSuspended | kForced), step.statusB) << answered;
    }
    boxes.QueueAnswer(kIdYes);
    main->ResetDAHS1Click();
    ASSERT_TRUE(Answered(90, 1));
    // Once the DAHS reset is acknowledged, the running bit is cleared.
    EXPECT_EQ(Unit().StatusB() & kRunning, 0u);
}

TEST_F(CommandsTest, ShutdownShowsWaitingSetsTheFlagAndStopsTheUnit)
{
    StartViewer();
    Connect();
    // Refused first: one box, and the flag stays clear.
    boxes.QueueAnswer(kIdNo);
    main->Shutdown1Click();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Are you sure you want to Shutdown ZEL?");
    EXPECT_FALSE(main->ShutdownRequested());

    boxes.QueueAnswer(kIdYes);
    main->Shutdown1Click();
    EXPECT_TRUE(main->ShutdownRequested());
    EXPECT_EQ(main->PanelText(4), "Waiting");
    ASSERT_TRUE(Answered(90, 1));
    // Exactly one message 90, from the accepted shutdown only.
    EXPECT_EQ(Answers(90).size(), 1u);
    EXPECT_FALSE(Unit().Outputting());
    // The unit stops its output and drops the controller connection.
    EXPECT_TRUE(WaitUntil([&] { return !Unit().ControllerConnected(); }));
}

TEST_F(CommandsTest, CommandsSendNothingWhileOnlyMonitoring)
{
    StartViewer();
    // The viewer sees the unit but only monitors it; none of the commands below send anything.
    ASSERT_TRUE(Run([&] { return main->Addresses().size() == 1; }));
    // A Yes is queued in case the shutdown asks; the flag must stay clear all the same.
    boxes.QueueAnswer(kIdYes);
    main->Shutdown1Click();
    main->NavigateClick();
    main->SaveSettings1Click();
    main->CalibrationStart1Click();
    main->ConfigureGNSS1Click();
    EXPECT_FALSE(main->ShutdownRequested());
    EXPECT_NE(main->PanelText(4), "Waiting");
    EXPECT_FALSE(progress->isVisible());
    // A connection made afterwards carries none of them.
    Connect();
    main->ConfigureGNSS1Click();
    ASSERT_TRUE(Answered(91, 1));
    // Lets anything still pending arrive before the unit's command list is counted.
    DrainEvents();
    // The single command shows that nothing from the monitoring phase was held back and sent after
    // connecting.
    ASSERT_EQ(Unit().Commands().size(), 1u);
    EXPECT_EQ(Unit().Commands()[0].number, 91);
}

TEST_F(CommandsTest, MenusEnableCommandsOnlyWhileConnected)
{
    StartViewer();
    // Emitting aboutToShow makes each menu set its items' states, as it would before being shown.
    const auto open = [&] {
        emit main->Menu("File")->aboutToShow();
        emit main->Menu("Settings")->aboutToShow();
        emit main->Menu("Tools")->aboutToShow();
    };
    // (The variant hides Settings > Mode; a hidden item is never enabled.)
    const std::vector<QAction*> connectedOnly = {
        main->LoadZelConfig1, main->DahsCalibrationControl1->menuAction(),
        main->SaveSettings1,  main->RestoreSettings1->menuAction(),
        main->ResetDAHS1,     main->Reset1,
        main->Shutdown1,      main->ConfigureGNSS1,
        main->ResetGNSS1};
    open();
    for (QAction* item : connectedOnly)
        EXPECT_FALSE(item->isEnabled())
            << item->objectName().toStdString() << item->text().toStdString();
    // Saving a configuration file stays enabled while only monitoring.
    EXPECT_TRUE(main->SaveZelConfig1->isEnabled());
    EXPECT_TRUE(main->Monitor1->isChecked());
    EXPECT_FALSE(main->Connect1->isChecked());

    Connect();
    open();
    for (QAction* item : connectedOnly)
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    EXPECT_TRUE(main->Connect1->isChecked());

    // While a save is followed, no second save or restore can start.
    main->SaveSettings1Click();
    ASSERT_TRUE(progress->isVisible());
    // Stopping the progress timer keeps the save being followed while the menus are checked.
    progress->Timer1->stop();
    open();
    EXPECT_FALSE(main->SaveSettings1->isEnabled());
    EXPECT_FALSE(main->RestoreSettings1->menuAction()->isEnabled());
    EXPECT_TRUE(main->DahsCalibrationControl1->menuAction()->isEnabled());
    EXPECT_TRUE(main->Shutdown1->isEnabled());
}

TEST_F(CommandsTest, SaveOnZelFollowedToSuccessAndRestoreMarksTheConfigurationChanged)
{
    StartViewer();
    Connect();
    main->SaveSettings1Click();
    // The test ticks in place of the timer.
    EXPECT_TRUE(progress->Timer1->isActive());
    // From here the progress window advances only when the test calls Timer1Timer.
    progress->Timer1->stop();
    ASSERT_TRUE(Answered(54, 1));
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->buttonClose->isVisible());
    EXPECT_FALSE(progress->buttonClose->isEnabled());
    EXPECT_TRUE(Unit().StatusA() & SimUnit::kSaveInProgress);
    progress->Timer1Timer();
    // The first tick takes the bar to 13.
    EXPECT_EQ(progress->ProgressBar1->value(), 13);
    // Group 10 reports the save running, then its end (bit 17 falling).
    ASSERT_TRUE(Run([&] { return progress->ProgressBar1->value() == 100; }));
    EXPECT_FALSE(Unit().StatusA() & SimUnit::kSaveInProgress);
    // At 100 the success label still waits for the next tick.
    EXPECT_FALSE(progress->LabelSuccess->isVisible());
    progress->Timer1Timer();
    EXPECT_TRUE(progress->LabelSuccess->isVisible());
    EXPECT_FALSE(progress->LabelTimeOut->isVisible());
    EXPECT_TRUE(progress->buttonClose->isEnabled()) << "a save from the menu waits for Ok";
    EXPECT_TRUE(progress->isVisible());
    progress->buttonClose->click();
    // Closing the window by hand is the only way it goes away after a menu save.
    EXPECT_FALSE(progress->isVisible());

    // Factory defaults differ from what was saved; restoring the user
    // settings brings the saved ones back.
    main->FactoryDefault1Click();
    // Factory defaults also travel as message 54, its second use in this test.
    ASSERT_TRUE(Answered(54, 2));
    EXPECT_TRUE(Unit().StatusA() & SimUnit::kConfigurationChanged);
    // The viewer learns of the change only from later reports, so the unit has to run until it
    // does.
    ASSERT_TRUE(Run([&] { return main->ConfigurationChanged(); }));
    main->UserSettings1Click();
    // Restoring the user settings is the third message 54; the unit clears its changed bit.
    ASSERT_TRUE(Answered(54, 3));
    EXPECT_FALSE(Unit().StatusA() & SimUnit::kConfigurationChanged);
    EXPECT_TRUE(Run([&] { return !main->ConfigurationChanged(); }));
    EXPECT_FALSE(progress->isVisible()) << "a restore shows no progress";
}

TEST_F(CommandsTest, OfferToSaveWhenLeavingControlClosesTheProgressByItself)
{
    StartViewer();
    Connect();
    // Factory defaults make the configuration differ, so leaving control offers to save.
    main->FactoryDefault1Click(); // the unit's settings now differ from the saved ones
    ASSERT_TRUE(Run([&] { return main->ConfigurationChanged(); }));

    bool closedByItself = false;
    boxes.QueueAnswer(kIdYes);
    // Reacts only to the save offer. The queued Yes starts the save, and its progress window runs
    // modal inside MonitorAction.
    boxes.onBox([&](const MessageBoxRequest& box) {
        if (box.text != "ZEL configuration has changed.\nSave configuration before disconnecting?")
            return;
        // Runs inside the progress window's modal loop.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(progress->isModal());
            // The close button is hidden, so this save cannot wait for a click.
            EXPECT_FALSE(progress->buttonClose->isVisible());
            EXPECT_TRUE(progress->Timer1->isActive());
            progress->Timer1->stop(); // the test ticks in place of the timer
            EXPECT_TRUE(Run([&] { return progress->ProgressBar1->value() == 100; }));
            progress->Timer1Timer();
            EXPECT_TRUE(progress->LabelSuccess->isVisible());
            // After success, Timer2 is running, and its tick closes the window without any click.
            EXPECT_TRUE(progress->Timer2->isActive());
            progress->Timer2Timer();
            closedByItself = !progress->isVisible();
        });
    });
    main->MonitorAction(true);
    // Checked only after MonitorAction returns, which shows that the modal window closed while
    // MonitorAction was still running.
    EXPECT_TRUE(closedByItself);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].buttons, BoxButtons::YesNo);
    EXPECT_TRUE(progress->ClosingSave());
    // Two messages 54: the factory defaults and the save made on leaving.
    EXPECT_EQ(Answers(54).size(), 2u);
    EXPECT_EQ(main->PanelText(4), "Waiting");
    EXPECT_TRUE(WaitUntil([&] { return !Unit().ControllerConnected(); }));
}

TEST_F(CommandsTest, ConfigurationFileRoundTripThroughTheFileMenu)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    StartViewer();
    // The save dialog should start in this folder.
    context.options.dataDir = folder.path();

    // Before ZEL has sent anything the file holds defaults, all unmarked.
    const QString defaults = folder.filePath("defaults.nvm");
    files.QueueAnswer(defaults);
    main->SaveZelConfig1Click();
    ASSERT_EQ(files.requests().size(), 1u);
    const FileDialogRequest& save = files.requests()[0];
    EXPECT_EQ(save.kind, FileDialogRequest::Save);
    EXPECT_EQ(save.filter, "ZEL Config files (*.nvm);;All files (*.*)");
    // The default suffix differs from the filter's extension; the test pins both as they are.
    EXPECT_EQ(save.defaultSuffix, "zel");
    EXPECT_TRUE(save.confirmOverwrite);
    EXPECT_EQ(save.directory, folder.path());
    const auto defaultRecords = RecordsOf(defaults);
    // Nothing has been echoed yet, so every record keeps id 0xFFFF and RecordsOf keeps only one of
    // them.
    ASSERT_EQ(defaultRecords.size(), 1u) << "every record numbered 65535";
    EXPECT_EQ(defaultRecords.begin()->first, 0xFFFF);

    Connect();
    auto* echoed = context.messages.Find_record(20);
    // Waiting for message 20 to be echoed makes sure the second file holds the unit's real
    // settings.
    ASSERT_TRUE(Run([&] { return echoed->Header().Icd_id.Get() == 20; }));
    const QString path = QDir(folder.filePath("sub")).filePath("settings.nvm");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("sub")));
    files.QueueAnswer(path);
    main->SaveZelConfig1Click();
    // The data folder follows the folder of the chosen file, as the load dialog checks below.
    EXPECT_EQ(context.options.dataDir, folder.filePath("sub"));
    const auto records = RecordsOf(path);
    std::set<int> expected;
    // Only numbers that a loaded file may send are expected back at the unit.
    for (const auto& [number, record] : records)
        if (!IsNeverSentFromFile(static_cast<unsigned>(number)))
            expected.insert(number);
    ASSERT_TRUE(records.count(50)) << "kept in the file, never sent";
    ASSERT_TRUE(expected.count(24));

    // Change a setting on the unit; loading the file puts the saved one back.
    CMessage24 changed;
    changed.User_position_accuracy.Set(9.0f);
    // SendCommand returns a positive value for a message it sent.
    ASSERT_GT(main->ControlClient()->SendCommand(changed), 0);
    ASSERT_TRUE(Answered(24, 1));
    const auto* held = dynamic_cast<CMessage24*>(Unit().Setting(24));
    ASSERT_NE(held, nullptr);
    // The unit now holds 9.0, so the load must visibly change it back.
    ASSERT_FLOAT_EQ(held->User_position_accuracy.Get(), 9.0f);

    // Commands before this index came before the load.
    const qsizetype before = Unit().Commands().size();
    files.QueueAnswer(path);
    main->LoadZelConfig1Click();
    const FileDialogRequest& load = files.requests().back();
    EXPECT_EQ(load.kind, FileDialogRequest::Open);
    EXPECT_TRUE(load.existingOnly);
    EXPECT_EQ(load.directory, folder.filePath("sub"));
    // The vehicle summary may add display selections (Message 51) of its own
    // while the file loads: every saved number arrives once, nothing else but 51.
    std::map<int, int> counts;
    // Counts each number sent since the load began, and returns true once every expected number
    // has arrived at least once.
    auto count = [&] {
        counts.clear();
        for (qsizetype i = before; i < Unit().Commands().size(); ++i)
            ++counts[Unit().Commands()[i].number];
        for (int number : expected)
            if (!counts.count(number))
                return false;
        return true;
    };
    ASSERT_TRUE(WaitUntil(count));
    // Recounts after pending events, so that any late duplicates are caught too.
    DrainEvents();
    count();
    for (qsizetype i = before; i < Unit().Commands().size(); ++i)
        EXPECT_EQ(Unit().Commands()[i].code, 1) << Unit().Commands()[i].number;
    for (const auto& [number, times] : counts) {
        EXPECT_TRUE(expected.count(number)) << number;
        // Message 51 may arrive more than once, because the vehicle summary sends its own
        // selections as well.
        if (number != 51) {
            EXPECT_EQ(times, 1) << number;
        }
    }
    // What the unit now holds is what was saved (but the display selection,
    // which the vehicle summary keeps supplied with its groups).
    for (int number : expected) {
        if (number == 51)
            continue;
        const CMessage_base* setting = Unit().Setting(number);
        ASSERT_NE(setting, nullptr) << number;
        const QByteArray image(reinterpret_cast<const char*>(setting->Get_data_pointer()),
                               setting->Get_size());
        // Compares only the data part, so header, transaction number and checksum may differ.
        EXPECT_EQ(DataOf(image), DataOf(records.at(number))) << number;
    }
    // The value from the file replaces the 9.0 sent after it was saved.
    EXPECT_FLOAT_EQ(held->User_position_accuracy.Get(), 2.0f);

    // The file of defaults sends nothing.
    const qsizetype afterLoad = Unit().Commands().size();
    files.QueueAnswer(defaults);
    main->LoadZelConfig1Click();
    // The marker arrives behind anything the load sent. Exactly one more command then proves the
    // defaults file sent nothing, and it raised no message box.
    main->ConfigureGNSS1Click(); // a marker behind anything the load might have sent
    ASSERT_TRUE(Answered(91, 1));
    EXPECT_EQ(Unit().Commands().size(), afterLoad + 1);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(CommandsTest, ViewWindowGetsItsGroupsOnTheDisplayPortOnlyWhileController)
{
    registry.Add(kFormDisplayPort, Make<DisplayPortStandIn>());
    // Counts how many times the window factory runs, to show the window is made once and then
    // reused.
    int created = 0;
    registry.Add(kFormImuData, [&created](ViewerContext& c, QWidget*) -> TFormZelBase* {
        ++created;
        return new TFormZelView(c);
    });
    StartViewer();
    auto* displayPort = context.windows.Find<DisplayPortStandIn>(kFormDisplayPort);
    ASSERT_NE(displayPort, nullptr);
    QAction* item = main->MenuItem("MenuFormImuData");
    ASSERT_NE(item, nullptr);
    // The item belongs to the View menu.
    EXPECT_EQ(qobject_cast<QMenu*>(item->parent()), main->Menu("View"));
    EXPECT_EQ(created, 0) << "created on first use";

    item->trigger();
    // While only monitoring, opening the window asks the display port for nothing.
    EXPECT_TRUE(displayPort->requested.empty());
    EXPECT_EQ(created, 1);
    TFormZelBase* window = context.windows.Find(kFormImuData);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());

    Connect();
    // The group request waits until ZEL's display selection (message 51) has been received.
    ASSERT_TRUE(Run([&] {
        return Get_or_register<CMessage51>(context.messages)->Icd_header.Icd_id.Get() == 51;
    }));
    window->hide();
    item->trigger();
    // Opened again as controller, the window asks for group 4 once, through the display port
    // service.
    EXPECT_EQ(displayPort->requested, (std::vector<unsigned short>{4}));
    EXPECT_EQ(created, 1) << "created on first use only";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CommandsTest, OpenWindowAsksForItsGroupsAsControllerOnceZelsSelectionIsKnown)
{
    const auto view = [](ViewerContext& c, QWidget*) -> TFormZelBase* {
        return new TFormZelView(c);
    };
    // Both kinds of window are plain views; only the groups in these comments tell them apart.
    registry.Add(kFormEventData, view);    // groups 30 to 33
    registry.Add(kFormUserTimeData, view); // group 17
    // The viewer starts just after ZEL echoed its settings (once a second):
    // it hears groups at once, ZEL's display selection only later.
    Unit().Advance(0.05);
    StartViewer();
    Connect();
    CMessage51* selection = Get_or_register<CMessage51>(context.messages);
    // The test depends on message 51 not having arrived yet.
    ASSERT_NE(selection->Icd_header.Icd_id.Get(), 51) << "the selection arrived too early";
    // Returns the unit's display groups sorted.
    const auto shown = [&] {
        QVector<int> groups = Unit().DisplayGroups();
        std::sort(groups.begin(), groups.end());
        return groups;
    };

    // Before ZEL's selection: nothing is sent (a selection of the window's
    // groups alone would drop ZEL's 1, 2, 3 and 10).
    main->MenuItem("MenuFormEventData")->trigger();
    EXPECT_TRUE(context.windows.Find(kFormEventData)->isVisible());
    // The marker's answer comes after anything the item might have sent, so an empty list of
    // message 51 answers is final.
    main->ConfigureGNSS1Click(); // a marker behind anything the item might have sent
    ASSERT_TRUE(Answered(91, 1));
    EXPECT_TRUE(Answers(51).empty());

    // Once it has arrived, the window's groups are added to it.
    ASSERT_TRUE(Run([&] { return selection->Icd_header.Icd_id.Get() == 51; }));
    main->MenuItem("MenuFormEventData")->trigger();
    // The window's groups are merged into ZEL's selection: ZEL's 1, 2, 3 and 10 stay alongside 30
    // to 33.
    ASSERT_TRUE(Run([&] { return shown().contains(33); }));
    for (int group : {1, 2, 3, 10, 30, 31, 32, 33})
        EXPECT_TRUE(shown().contains(group)) << group;

    // While only monitoring nothing is asked for.
    boxes.QueueAnswer(kIdNo); // ZEL's settings changed: not saved on leaving
    main->MonitorAction(true);
    ASSERT_TRUE(WaitUntil([&] { return !Unit().ControllerConnected(); }));
    // Commands from this index on come after control was given up.
    const qsizetype answered = Unit().Commands().size();
    main->MenuItem("MenuFormUserTimeData")->trigger();
    EXPECT_TRUE(context.windows.Find(kFormUserTimeData)->isVisible());
    Connect();
    main->ConfigureGNSS1Click();
    ASSERT_TRUE(Answered(91, 2));
    for (qsizetype i = answered; i < Unit().Commands().size(); ++i)
        EXPECT_NE(Unit().Commands()[i].number, 51) << "sent while monitoring";
    // Group 17, asked for while monitoring, never reaches the unit, even after reconnecting.
    EXPECT_FALSE(shown().contains(17));
}
