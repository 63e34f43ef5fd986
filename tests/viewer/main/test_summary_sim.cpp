// The vehicle summary against a simulated ZEL in-process: the display port
// check once control is taken, the summary filling from what ZEL then
// sends, and Delete Files as ZEL receives it.
#include "comm_fixtures.h"
#include "display_port_request.h"
#include "item_path.h"
#include "message51.h"
#include "message53.h"
#include "message_box.h"
#include "sim_unit.h"
#include "socket_display.h"
#include "test_support.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer_context.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the Display Port dialog: records what it is asked.
class DisplayPortStandIn : public TFormZelView, public IDisplayPortControl
{
public:
    explicit DisplayPortStandIn(ViewerContext& context) : TFormZelView(context)
    {
        setObjectName(kFormDisplayPort);
    }
    bool RequestDisplayGroup(unsigned short group) override
    {
        requests.push_back(group);
        return true;
    }
    std::vector<unsigned short> requests;
};

// Created after the main window, so it is told of each message right after
// it: records how many groups had been requested by then, for every message
// that finds ZEL's display selection known while the viewer is controller.
class MessageWatcher : public TFormZelBase
{
public:
    MessageWatcher(ViewerContext& context, const DisplayPortStandIn& dialog)
        : TFormZelBase(context), _dialog(dialog)
    {
        _selection = Get_or_register<CMessage51>(Messages());
    }
    int MessageReceived(int) override
    {
        if (_selection->Icd_header.Icd_id.Get() == CMessage51::kNumber && IsConnected() &&
            !IsConnecting())
            requestsSeen.push_back(static_cast<int>(_dialog.requests.size()));
        return 0;
    }
    std::vector<int> requestsSeen;

private:
    const DisplayPortStandIn& _dialog;
    CMessage51* _selection = nullptr;
};

class SummarySimTest : public ::testing::Test
{
protected:
    SummarySimTest() : ports(FreePortOffset()) {}

    void SetUp() override
    {
        ASSERT_GT(ports.offset(), 0);
        options.portOffset = ports.offset();
        options.quiet = true;
        options.fast = true;
        options.displayRate = 5;
        unit = std::make_unique<SimUnit>(options, 0);
        ASSERT_TRUE(unit->Start().isEmpty());
        main = std::make_unique<TFormZelVy>(context, registry);
        main->Timer1->stop(); // the watchdog is not under test
        main->show();
    }

    // Lets the unit run until the condition holds (the viewer works meanwhile).
    bool Run(const std::function<bool()>& done, double step = 0.2)
    {
        for (int i = 0; i < 300 && !done(); ++i) {
            unit->Advance(step);
            WaitUntil(done, 50);
        }
        return done();
    }
    // Runs the unit for a number of its seconds; each step waits until the
    // viewer has read every datagram sent.
    void RunFor(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.2) {
            unit->Advance(0.2);
            ASSERT_TRUE(WaitUntil([&] {
                return main->DisplayReceiver()->Statistics().packetsReceived >=
                       unit->DatagramsSent();
            }));
            DrainEvents();
        }
    }

    bool Connect()
    {
        if (!Run([&] { return main->Addresses().size() == 1; }))
            return false;
        main->ConnectAction(true);
        return WaitUntil([&] { return main->PanelText(4) == "Connected"; }) &&
               WaitUntil([&] { return unit->ControllerConnected(); });
    }

    int Commands(int number) const
    {
        int count = 0;
        for (const auto& c : unit->Commands())
            count += c.number == number;
        return count;
    }

    CMessage53* Logging() { return Get_or_register<CMessage53>(context.messages); }

    ScopedPortOffset ports;
    ScopedMessageBoxResponder boxes;
    SimOptions options;
    std::unique_ptr<SimUnit> unit;
    ViewerContext context;
    WindowRegistry registry;
    std::unique_ptr<TFormZelVy> main;
};

} // namespace

TEST_F(SummarySimTest, DisplayPortCheckOnceControlIsTakenThenTheSummaryFills)
{
    // Monitoring only: ZEL's selection is seen, nothing is asked of it.
    ASSERT_TRUE(Run([&] { return main->Addresses().size() == 1; }));
    RunFor(3);
    EXPECT_EQ(main->DisplayCheckCountdown(), 3);
    EXPECT_EQ(unit->DisplayGroups(), QVector<int>({1, 2, 3, 10}));

    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Run([&] { return main->DisplayCheckCountdown() == 0; }));
    // One Message 51 for each missing group, each adding to the last.
    ASSERT_TRUE(WaitUntil([&] { return Commands(51) == 5; }));
    ASSERT_TRUE(Run([&] { return unit->DisplayGroups().size() == 9; }));
    EXPECT_EQ(unit->DisplayGroups(), QVector<int>({1, 2, 3, 4, 5, 6, 7, 8, 10}));

    // The fourth and later messages leave the display port alone.
    RunFor(4);
    EXPECT_EQ(Commands(51), 5);

    // What the summary shows of the groups now arriving.
    ASSERT_TRUE(Run([&] { return !main->PpsCount->text().isEmpty(); }));
    ASSERT_TRUE(Run([&] { return !main->EventCount1->text().isEmpty(); }));
    ASSERT_TRUE(Run([&] { return main->ScsiGauge->value() > 0; }));
    EXPECT_TRUE(QRegularExpression("^ +\\d+:\\d\\d:\\d\\d\\.\\d{6} (GPS|UTC)$")
                    .match(main->PpsTime->text())
                    .hasMatch())
        << main->PpsTime->text().toStdString();
    EXPECT_EQ(main->ScsiGauge->palette().color(QPalette::Highlight), QColor(0, 255, 0));
    EXPECT_EQ(context.options.imuType, 17);
    EXPECT_FALSE(main->Latitude->text().isEmpty());
    EXPECT_FALSE(main->LatitudeAcc->text().isEmpty());
    EXPECT_EQ(main->ZelMode->text(), "Standby");
    EXPECT_EQ(main->ImuStatus->text(), "OK");
    // In Standby the unit's position comes from its primary receiver.
    EXPECT_TRUE(main->NavStatus->text() == "Pri. CA" || main->NavStatus->text() == "Pri. DGPS")
        << main->NavStatus->text().toStdString();

    // Giving up control and taking it again runs the check again; the
    // groups are there, so nothing is sent.
    main->MonitorAction(true);
    RunFor(2);
    EXPECT_EQ(main->DisplayCheckCountdown(), 3);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Run([&] { return main->DisplayCheckCountdown() == 0; }));
    RunFor(2);
    EXPECT_EQ(Commands(51), 5);
}

TEST_F(SummarySimTest, DeleteFilesSendsTheLoggingSettingsWithDeleteSet)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Run([&] { return Logging()->Icd_header.Icd_id.Get() == CMessage53::kNumber; }));
    emit main->Menu("Tools")->aboutToShow();
    EXPECT_TRUE(main->DeleteFiles1->isEnabled());

    boxes.QueueAnswer(kIdNo);
    main->DeleteFiles1Click();
    RunFor(1);
    EXPECT_EQ(Commands(53), 0) << "No sends nothing";

    const std::string fileName = Logging()->File_name_base.GetString();
    const int rate = Logging()->Logging_port_output_rate.Get();
    boxes.QueueAnswer(kIdYes);
    main->DeleteFiles1->trigger();
    EXPECT_NE(Logging()->Disk_logging_control.Get(), 2)
        << "the registered settings never hold the delete request";
    ASSERT_TRUE(WaitUntil([&] { return Commands(53) == 1; }));
    EXPECT_EQ(unit->Commands().last().code, 1) << "accepted";
    const CMessage_base* held = unit->Setting(53);
    ASSERT_NE(held, nullptr);
    const CItem* control = FindItem(*held->Data(), "Disk Logging Control");
    const CItem* name = FindItem(*held->Data(), "File Name Base");
    const CItem* outputRate = FindItem(*held->Data(), "Logging Port Output Rate");
    ASSERT_TRUE(control && name && outputRate);
    EXPECT_EQ(control->GetInteger(), 2);
    EXPECT_EQ(name->GetString(), fileName);
    EXPECT_EQ(outputRate->GetInteger(), rate);
}

TEST_F(SummarySimTest, CheckAsksTheDisplayPortDialogAtTheThirdMessage)
{
    // A program with the Display Port dialog.
    main.reset();
    registry.Add(kFormDisplayPort, [](ViewerContext& c, QWidget*) -> TFormZelBase* {
        return new DisplayPortStandIn(c);
    });
    main = std::make_unique<TFormZelVy>(context, registry);
    main->CreateStartupWindows();
    main->Timer1->stop();
    main->show();
    auto* dialog = context.windows.Find<DisplayPortStandIn>(kFormDisplayPort);
    ASSERT_NE(dialog, nullptr);
    MessageWatcher watcher(context, *dialog);

    // Not while the operator has the dialog open.
    dialog->show();
    ASSERT_TRUE(Connect());
    RunFor(4);
    EXPECT_EQ(main->DisplayCheckCountdown(), 3);
    EXPECT_TRUE(dialog->requests.empty());
    ASSERT_GE(watcher.requestsSeen.size(), 3u);

    dialog->hide();
    watcher.requestsSeen.clear();
    ASSERT_TRUE(Run([&] { return watcher.requestsSeen.size() >= 5; }));
    const std::vector<int> firstFive(watcher.requestsSeen.begin(),
                                     watcher.requestsSeen.begin() + 5);
    EXPECT_EQ(firstFive, std::vector<int>({0, 0, 6, 6, 6})) << "at the third message, once";
    EXPECT_EQ(dialog->requests, std::vector<unsigned short>({5, 6, 7, 8, 4, 3}));
    EXPECT_EQ(Commands(51), 0) << "the dialog sends the selection, not the summary";
}

TEST_F(SummarySimTest, SplitDatagramsAtFiftyHertzAllArriveAndTheSummaryFills)
{
    // Every record in two datagrams and group 1 at 50 Hz: each second's
    // settings echo comes as a burst of over a hundred datagrams.
    unit.reset();
    options.split = true;
    options.displayRate = 50;
    unit = std::make_unique<SimUnit>(options, 0);
    ASSERT_TRUE(unit->Start().isEmpty());

    ASSERT_TRUE(Connect());
    RunFor(3); // every datagram sent is read
    EXPECT_FALSE(main->PanelText(0).isEmpty()) << "the date of Message 56";
    // ZEL's display selection (Message 51) is known: the check asks for
    // the groups the summary shows, and they come.
    ASSERT_TRUE(Run([&] { return main->DisplayCheckCountdown() == 0; }));
    ASSERT_TRUE(WaitUntil([&] { return Commands(51) == 5; }));
    ASSERT_TRUE(Run([&] { return unit->DisplayGroups().size() == 9; }));
    ASSERT_TRUE(Run([&] { return !main->PpsCount->text().isEmpty(); }));
    RunFor(2);
    EXPECT_FALSE(main->Latitude->text().isEmpty());
    EXPECT_EQ(main->DisplayReceiver()->Statistics().packetsReceived, unit->DatagramsSent());
    EXPECT_EQ(main->DisplayReceiver()->Statistics().datagramsDropped, 0u);
}
