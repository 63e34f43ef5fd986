// The settings dialogs against a simulated ZEL in-process: each change
// reaches ZEL as ZEL's own echo with that field changed; refusals send
// nothing; the echo refills a hidden dialog; monitor mode follows ZEL; after
// another ZEL is selected nothing of the first is sent.
#include "comm_fixtures.h"
#include "display_port_request.h"
#include "form_command_reply.h"
#include "form_dahs_installation.h"
#include "form_display_port.h"
#include "form_general_data.h"
#include "form_gps_installation.h"
#include "form_installation.h"
#include "form_ip_address.h"
#include "form_modem_base_settings.h"
#include "form_output_port.h"
#include "form_sbas_settings.h"
#include "form_zel_settings.h"
#include "item_path.h"
#include "message34.h"
#include "message35.h"
#include "message_box.h"
#include "messages_setup.h"
#include "radio_group.h"
#include "record_access.h"
#include "record_buffers.h"
#include "sim_unit.h"
#include "socket_display.h"
#include "spin_float_edit.h"
#include "test_support.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer/main/viewer_windows.h"
#include "viewer_context.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <variant>

namespace {

using Value = std::variant<double, QString>;

// Puts a value in a control the way the operator would leave it.
void SetControl(QWidget* control, const Value& value)
{
    // The first cast that matches decides how the value is put. A radio group takes the double as
    // its item index, any other button is checked when the double is nonzero, and a spin edit or
    // line edit takes the text. Passing the other variant alternative makes std::get throw
    // std::bad_variant_access, so each case's Value type must match its control.
    if (auto* radio = qobject_cast<TRadioGroup*>(control))
        radio->SetItemIndex(static_cast<int>(std::get<double>(value)));
    else if (auto* box = qobject_cast<QAbstractButton*>(control))
        box->setChecked(std::get<double>(value) != 0);
    else if (auto* spin = qobject_cast<TSpinFloatEdit*>(control))
        spin->SetText(std::get<QString>(value));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(std::get<QString>(value));
    else
        ADD_FAILURE() << "no way to set " << control->objectName().toStdString();
}

QString ControlText(QWidget* control)
{
    if (auto* radio = qobject_cast<TRadioGroup*>(control))
        return QString::number(radio->ItemIndex());
    if (auto* box = qobject_cast<QAbstractButton*>(control))
        return box->isChecked() ? "1" : "0";
    if (auto* spin = qobject_cast<TSpinFloatEdit*>(control))
        return spin->GetText();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return {};
}

// Every leaf of a message by path, as comparable text.
std::map<std::string, QString> Leaves(const CMessage_base& message)
{
    // Keyed by item path, so comparing two maps compares every field of two messages at once.
    // Numbers are printed with 17 significant digits so any difference in a double shows.
    std::map<std::string, QString> leaves;
    VisitLeaves(message.Message_data, [&](const std::string& path, const CItem& leaf) {
        leaves[path] = leaf.ValueKind() == EValue_kind::Text
                           ? QString::fromStdString(leaf.GetString())
                           : QString::number(leaf.GetReal(), 'g', 17);
    });
    return leaves;
}

// Starts two simulated units and a main window with its start-up dialogs. Each test drives the
// dialogs and reads back what the units received through their Commands and Setting records.
class DialogSimTest : public ::testing::Test
{
protected:
    // The port offset is taken when the fixture is built; SetUp stops at once if it is not
    // positive.
    DialogSimTest() : portOffset(FreePortOffset()) {}

    void SetUp() override
    {
        ASSERT_GT(portOffset.offset(), 0);
        options.portOffset = portOffset.offset();
        options.quiet = true;
        options.fast = true;
        // Two units give the two addresses that Connect waits for and that the tests switching ZEL
        // choose between.
        options.count = 2;
        for (int i = 0; i < 2; ++i) {
            units.push_back(std::make_unique<SimUnit>(options, i));
            ASSERT_TRUE(units.back()->Start().isEmpty());
        }
        // A phone number, so that the modem dialog has something to send.
        PutText(*units[0]->Setting(37), "Phone Number", "*99#");
        RegisterViewerWindows(registry);
        main = std::make_unique<TFormZelVy>(context, registry);
        main->CreateStartupWindows();
        main->Timer1->stop(); // the watchdog is not under test
        main->show();
    }

    // Lets the units run until the condition holds (the viewer works meanwhile).
    bool Run(const std::function<bool()>& done)
    {
        // Each round steps every unit a quarter second, then lets the viewer work up to 50 ms or
        // until done holds. At most 300 rounds, 75 simulated seconds, pass before Run gives up.
        // The final call to done means a condition met in the last round still counts.
        for (int i = 0; i < 300 && !done(); ++i) {
            for (auto& unit : units)
                unit->Advance(0.25);
            WaitUntil(done, 50);
        }
        return done();
    }
    // Two seconds of the units, each step read by the viewer.
    void RunEchoes()
    {
        // Eight quarter-second steps make two simulated seconds, each followed by 20 ms of viewer
        // work with no early exit. Tests run it before counting commands, so a message that should
        // not have been sent has had time to arrive.
        for (int i = 0; i < 8; ++i) {
            for (auto& unit : units)
                unit->Advance(0.25);
            WaitUntil([] { return false; }, 20);
        }
    }

    // Selects the address both in the combo box and through SelectZel, then connects. It requires
    // both the viewer's panel 4 to read Connected and the unit to see its controller. kLoopback1
    // is unit 0, and any other address is taken to be unit 1.
    bool Connect(std::uint32_t address = kLoopback1)
    {
        if (!Run([&] { return main->Addresses().size() == 2; }))
            return false;
        main->ZelSelection->setCurrentIndex(main->Addresses().indexOf(address));
        main->SelectZel(address);
        main->ConnectAction(false);
        const int index = address == kLoopback1 ? 0 : 1;
        return WaitUntil([&] { return main->PanelText(4) == "Connected"; }) &&
               WaitUntil([&] { return units[index]->ControllerConnected(); });
    }

    // Counts every command of that number, whatever its code; the tests check code 1 separately on
    // the last command.
    int Commands(int unit, int number) const
    {
        int count = 0;
        for (const auto& c : units[static_cast<size_t>(unit)]->Commands())
            count += c.number == number;
        return count;
    }

    template <class T = TFormZelSettings> T* Dialog(const char* name)
    {
        return context.windows.Find<T>(QString::fromLatin1(name));
    }
    // The dialog shows ZEL's echo of the message.
    bool Shows(TFormZelSettings* dialog, unsigned short number)
    {
        // True once the dialog has a binding and that binding has been filled with the message
        // number, that is, once ZEL's echo has reached it.
        return Run([&] { return dialog->Binding() && dialog->Binding()->Filled(number); });
    }
    bool BoxShown(const QString& text) const
    {
        for (const MessageBoxRequest& box : boxes.boxes())
            if (box.text == text)
                return true;
        return false;
    }

    ScopedPortOffset portOffset;
    ScopedMessageBoxResponder boxes;
    SimOptions options;
    std::vector<std::unique_ptr<SimUnit>> units;
    ViewerContext context;
    WindowRegistry registry;
    // Declared last, so it is destroyed first, before the registry, context and units it refers
    // to.
    std::unique_ptr<TFormZelVy> main;
};

// The cases run in table order in one test against unit 0, so a change applied by one case stays
// in ZEL's setting for the next. The RadioDmi case expects 192: the 128 left by CheckAiding plus
// 64 for item 2, while item 1 alone gives 0x20 in a later test.
struct DialogCase {
    const char* window;
    const char* control;
    Value value;
    int message;
    const char* path;
    Value sent;         // the field as ZEL keeps it
    // When set, it is passed to SetControl as text, so only cases whose control takes text have
    // one.
    QString outOfRange; // a value Apply refuses, with its range text; empty: none
    const char* rangeText = "";
};

// clang-format off
const DialogCase kCases[] = {
    {kFormUserAccuracy, "EditAttitude", QString("1.25"), 24, "User Attitude Accuracy", 1.25, "25", "Value must be in the range 0.01 to 20."},
    {kFormUserAccuracy, "EditVelocity", QString("0.75"), 24, "User Velocity Accuracy", 0.75, "0.01", "Value must be in the range 0.05 to 20."},
    {kFormEvents, "GuardTime3", QString("300"), 33, "Event 3 Guard Time", 300.0, "10001", "Value must be in the range 0 to 10000."},
    {kFormEvents, "EdgeTrigger5", 1.0, 33, "Event 5 Trigger", 1.0, {}},
    {kFormEvents, "PpsPolarity", 2.0, 33, "PPS Out Polarity", 2.0, {}},
    {kFormDistanceBased, "EditDistance", QString("12.5"), 66, "Distance Interval", 12.5, "0.5", "Value must be in the range 1 to 200."},
    {kFormDistanceBased, "EditChannel", QString("3"), 66, "Out Channel Id", 3.0, "4", "Value must be in the range 0 to 3."},
    {kFormFrameControl, "CheckAiding", 1.0, 93, "Override Control", 128.0, {}},
    {kFormFrameControl, "RadioDmi", 2.0, 93, "Override Control", 192.0, {}}, // the tick stays
    {kFormAMTControl, "RadioGear", 2.0, 65, "gear Select", 2.0, {}},
    {kFormModemBaseSettings, "SpinRedial", QString("20"), 37, "Number of Redialing", 20.0, "101", "Value must be in the range 1 to 100."},
    {kFormModemBaseSettings, "EditPhone", QString("5551234"), 37, "Phone Number", QString("5551234"), {}},
};
// clang-format on

} // namespace

TEST_F(DialogSimTest, ChangeOneFieldApplyAndZelHasExactlyThatChange)
{
    ASSERT_TRUE(Connect());
    SimUnit& unit = *units[0];
    for (const DialogCase& c : kCases) {
        SCOPED_TRACE(std::string(c.window) + "." + c.control);
        TFormZelSettings* dialog = Dialog(c.window);
        ASSERT_NE(dialog, nullptr);
        // Waits for ZEL's echo of the message first, so the snapshot and the dialog's fields both
        // start from what ZEL holds.
        ASSERT_TRUE(Shows(dialog, static_cast<unsigned short>(c.message)));
        // The snapshot taken before any edit is the baseline: after Apply every other leaf must
        // still equal it, and only c.path may differ.
        const auto echoed = Leaves(*unit.Setting(c.message));
        QWidget* control = dialog->findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr);

        dialog->show();
        EXPECT_TRUE(dialog->buttonApply->isEnabled());
        // The refusal is checked first; the valid value set afterwards then replaces the refused
        // text in the control.
        if (!c.outOfRange.isEmpty()) {
            // Out of range: the range text, the field has the focus, nothing sent,
            // and Ok keeps the dialog open.
            const int before = Commands(0, c.message);
            SetControl(control, c.outOfRange);
            boxes.clear();
            dialog->buttonApply->click();
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].caption, "Value out of Range");
            EXPECT_EQ(boxes.boxes()[0].text, c.rangeText);
            // Focus inside the control is accepted as well as focus on it, for controls made of
            // child widgets.
            EXPECT_TRUE(control->isAncestorOf(dialog->focusWidget()) ||
                        dialog->focusWidget() == control);
            // Only dialogs that show an Ok button are checked for it; a refused Ok must leave the
            // dialog open.
            if (dialog->buttonClose->isVisible()) {
                dialog->buttonClose->click();
                EXPECT_TRUE(dialog->isVisible()) << "Ok after a refused Apply";
            }
            // Two seconds of echoes give any command that slipped through time to be counted.
            RunEchoes();
            EXPECT_EQ(Commands(0, c.message), before);
        }

        const int before = Commands(0, c.message);
        SetControl(control, c.value);
        boxes.clear();
        dialog->buttonApply->click();
        EXPECT_TRUE(boxes.boxes().empty());
        // Apply must bring exactly one more command of this message number, with no box in
        // between.
        ASSERT_TRUE(WaitUntil([&] { return Commands(0, c.message) == before + 1; }));
        EXPECT_EQ(unit.Commands().back().code, 1);

        auto expected = echoed;
        // A numeric expectation is narrowed to float before printing, and the held field at c.path
        // is narrowed the same way below. A field ZEL keeps in single precision therefore matches
        // the table's double: 0.1 printed as float gives 0.10000000149011612 on both sides instead
        // of differing from the double's digits.
        const QString sent =
            std::holds_alternative<QString>(c.sent)
                ? std::get<QString>(c.sent)
                : QString::number(static_cast<float>(std::get<double>(c.sent)), 'g', 17);
        expected[c.path] = sent;
        auto kept = Leaves(*unit.Setting(c.message));
        // Only the changed leaf is narrowed; every other leaf is compared exactly as Leaves
        // printed it.
        if (!std::holds_alternative<QString>(c.sent))
            kept[c.path] = QString::number(
                static_cast<float>(Field(*unit.Setting(c.message), c.path)->GetReal()), 'g', 17);
        // Equal maps mean the send changed that one field and nothing else of ZEL's echo.
        EXPECT_EQ(kept, expected);

        // Closed, the dialog refills from the next echo: the value ZEL keeps.
        dialog->buttonCancel->click();
        // With the dialog hidden, the control is spoiled with 7 or 0, so only a refill from the
        // next echo can bring back the applied value.
        EXPECT_FALSE(dialog->isVisible());
        SetControl(control,
                   std::holds_alternative<QString>(c.value) ? Value(QString("7")) : Value(0.0));
        const double applied = std::holds_alternative<QString>(c.value)
                                   ? std::get<QString>(c.value).toDouble()
                                   : std::get<double>(c.value);
        // Controls are compared as numbers, so a shown 1.250 equals the applied 1.25 however the
        // edit formats it.
        EXPECT_TRUE(Run([&] { return ControlText(control).toDouble() == applied; }))
            << ControlText(control).toStdString();
    }
}

TEST_F(DialogSimTest, MonitorModeFollowsZelWithOkAndApplyDisabled)
{
    // Only SelectZel is called, with no ConnectAction, so the viewer watches unit 0 without a
    // connection.
    ASSERT_TRUE(Run([&] { return main->Addresses().size() == 2; }));
    main->SelectZel(kLoopback1);
    auto* dialog = Dialog(kFormUserAccuracy);
    ASSERT_TRUE(Shows(dialog, 24));
    dialog->show();
    // Ok and Apply stay disabled, leaving Cancel as the default button.
    EXPECT_FALSE(dialog->buttonClose->isEnabled());
    EXPECT_FALSE(dialog->buttonApply->isEnabled());
    EXPECT_TRUE(dialog->buttonCancel->isDefault());
    auto* heading = dialog->findChild<QLineEdit*>("EditHeading");
    Put(*units[0]->Setting(24), "User Heading Accuracy", 3.5);
    // A change made in the unit's own setting reaches the dialog through its echo and shows with
    // three decimals.
    EXPECT_TRUE(Run([&] { return heading->text() == "3.500"; })) << heading->text().toStdString();
    // Without a connection Apply is no refusal, but it sends nothing.
    EXPECT_TRUE(dialog->ApplySettings());
    // Two seconds later unit 0 still has no Message 24, although ApplySettings reported no
    // refusal.
    RunEchoes();
    EXPECT_EQ(Commands(0, 24), 0);
}

TEST_F(DialogSimTest, AfterAnotherZelIsSelectedNothingOfTheFirstIsSent)
{
    // Different values in the two units show which ZEL a later send went to.
    Put(*units[0]->Setting(24), "User Position Accuracy", 111);
    Put(*units[1]->Setting(24), "User Position Accuracy", 222);
    ASSERT_TRUE(Connect(kLoopback1));
    auto* dialog = Dialog(kFormUserAccuracy);
    auto* position = dialog->findChild<QLineEdit*>("EditPosition");
    ASSERT_TRUE(Run([&] { return position->text() == "111.000"; }));
    dialog->show(); // open while the ZEL changes: it keeps what it shows

    // Switches to the second unit while the dialog is open; its position edit must keep 111 rather
    // than take 222.
    main->ZelSelection->setCurrentIndex(main->Addresses().indexOf(kLoopback2));
    main->SelectZel(kLoopback2);
    ASSERT_TRUE(WaitUntil([&] { return main->PanelText(4) == "Connected"; }));
    ASSERT_TRUE(WaitUntil([&] { return units[1]->ControllerConnected(); }));
    RunEchoes();
    EXPECT_EQ(position->text(), "111.000");
    boxes.clear();
    // Apply now refuses with a warning box, since what the dialog shows came from the first ZEL.
    EXPECT_FALSE(dialog->ApplySettings());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].icon, BoxIcon::Warning);
    dialog->buttonClose->click();
    EXPECT_TRUE(dialog->isVisible()) << "Ok refused as Apply was";
    RunEchoes();
    // Neither unit received Message 24 from the refused Apply or Ok.
    EXPECT_EQ(Commands(0, 24) + Commands(1, 24), 0);

    // Closed, it takes the new ZEL's values; those are what Apply sends.
    dialog->buttonCancel->click();
    // Only once Cancel hides it does the dialog refill from the second unit's echo.
    ASSERT_TRUE(Run([&] { return position->text() == "222.000"; }));
    dialog->show();
    dialog->findChild<QLineEdit*>("EditAttitude")->setText("1.5");
    dialog->buttonApply->click();
    ASSERT_TRUE(WaitUntil([&] { return Commands(1, 24) == 1; }));
    // Apply sent the second unit its own position 222 along with the edited attitude 1.5, and unit
    // 0 received nothing.
    EXPECT_FLOAT_EQ(
        static_cast<float>(Field(*units[1]->Setting(24), "User Position Accuracy")->GetReal()),
        222.0f);
    EXPECT_FLOAT_EQ(
        static_cast<float>(Field(*units[1]->Setting(24), "User Attitude Accuracy")->GetReal()),
        1.5f);
    EXPECT_EQ(Commands(0, 24), 0);
}

TEST_F(DialogSimTest, AnUnknownCodeSelectsNothingAndGoesBackAsReceived)
{
    // 7 matches no item of RadioFrame, so the group shows no selection, index -1.
    Put(*units[0]->Setting(92), "Output Data Control", 7);
    ASSERT_TRUE(Connect());
    auto* dialog = Dialog(kFormFrameControl);
    ASSERT_TRUE(Shows(dialog, 92));
    EXPECT_EQ(dialog->findChild<TRadioGroup*>("RadioFrame")->ItemIndex(), -1);
    dialog->show();
    dialog->findChild<TRadioGroup*>("RadioDmi")->SetItemIndex(1);
    dialog->buttonApply->click();
    // Although only RadioDmi was changed, Apply sends both 92 and 93. Message 92 carries the
    // unmatched 7 back unchanged, and 93 carries DMI item 1 as 0x20.
    ASSERT_TRUE(WaitUntil([&] { return Commands(0, 93) == 1 && Commands(0, 92) == 1; }));
    EXPECT_EQ(Get(*units[0]->Setting(92), "Output Data Control"), 7);
    EXPECT_EQ(Get(*units[0]->Setting(93), "Override Control"), 0x20);
    // In the table's order, one transaction each.
    const auto& commands = units[0]->Commands();
    ASSERT_GE(commands.size(), 2u);
    // Message 92 comes right before 93, and 93 has the next transaction number.
    EXPECT_EQ(commands[commands.size() - 2].number, 92);
    EXPECT_EQ(commands.back().number, 93);
    EXPECT_EQ(commands.back().transaction, commands[commands.size() - 2].transaction + 1);
}

TEST_F(DialogSimTest, IpAddressLastGroupMustNotBeBroadcast)
{
    ASSERT_TRUE(Connect());
    auto* dialog = Dialog<TFormIpAddress>(kFormIpAddress);
    // Waits until the address edit holds digits, not just the dots of an empty mask.
    ASSERT_TRUE(Run([&] { return !dialog->EditAddress->text().remove('.').isEmpty(); }));
    EXPECT_EQ(dialog->EditAddress->text(), "129.100.000.151");
    EXPECT_EQ(dialog->EditMask->text(), "255.255.000.000");
    dialog->show();
    struct Case {
        const char* address;
        bool sent;
        int lastGroup;
    };
    const Case cases[] = {
        {"129100000255", false, 0},  {"000100000001", false, 0}, {"129100000000", true, 0},
        {"129100001254", true, 254}, {"129100256001", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const int before = Commands(0, 32);
        dialog->EditAddress->setText(c.address);
        boxes.clear();
        dialog->buttonApply->click();
        if (c.sent) {
            EXPECT_TRUE(boxes.boxes().empty());
            ASSERT_TRUE(WaitUntil([&] { return Commands(0, 32) == before + 1; }));
            EXPECT_EQ(units[0]->Commands().back().code, 1);
            EXPECT_EQ(Get(*units[0]->Setting(32), "IP Address: Host Part2"), c.lastGroup);
            // Only the address changed; the mask part goes back as ZEL reported it.
            EXPECT_EQ(Get(*units[0]->Setting(32), "IP Addr: Network Mask Part2"), 255)
                << "the mask goes as ZEL sent it";
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].icon, BoxIcon::Warning);
            // A refusal puts the focus back on the address edit, and two seconds later no Message
            // 32 has been sent.
            EXPECT_EQ(dialog->focusWidget(), dialog->EditAddress);
            RunEchoes();
            EXPECT_EQ(Commands(0, 32), before);
        }
    }
}

TEST_F(DialogSimTest, DisplayPortListsItsGroupsWaitsForZelAndCountsAsTheReceiver)
{
    // System mode lists the diagnostic groups too; the dialog is made anew.
    context.options.systemMode = true;
    // The registered display port dialog is deleted and a new one built, so its list is made with
    // System mode on.
    delete Dialog(kFormDisplayPort);
    auto* dialog = new TFormDisplayPort(context);
    dialog->ResetData(0);
    // 32 standard groups plus the 37 diagnostic groups of System mode.
    ASSERT_EQ(dialog->groupSelect->count(), 32 + 37);
    EXPECT_EQ(dialog->groupSelect->item(24)->text(), "  29 Onmistar Status");
    EXPECT_EQ(dialog->ListedGroups().back(), 20047);

    ASSERT_TRUE(Connect());
    // Waits until the main window's own display check has finished before using the dialog.
    ASSERT_TRUE(Run([&] { return main->DisplayCheckCountdown() == 0; }));
    RunEchoes();
    // As after another ZEL was selected: its selection is not known.
    context.windows.ResetData();
    // After ResetData the dialog no longer knows ZEL's display selection, so both Apply and a
    // single-group request are refused with one box and send nothing.
    const int before = Commands(0, 51);
    boxes.clear();
    EXPECT_FALSE(dialog->ApplySettings());
    EXPECT_FALSE(dialog->RequestDisplayGroup(44));
    EXPECT_EQ(boxes.boxes().size(), 1u);
    RunEchoes();
    EXPECT_EQ(Commands(0, 51), before) << "nothing before ZEL's own selection";

    // The next echo of ZEL's selection ticks groups 1 and 10, after which requests are taken
    // again.
    ASSERT_TRUE(Run([&] { return dialog->Ticked(1) && dialog->Ticked(10); }));
    // The summary's own check of the display port runs again first.
    ASSERT_TRUE(Run([&] { return main->DisplayCheckCountdown() == 0; }));
    RunEchoes();
    const int checked = Commands(0, 51);
    EXPECT_FALSE(dialog->Ticked(44));
    // Requesting group 44 sends one Message 51 that adds 44 to ZEL's groups and keeps the ones ZEL
    // already had, such as 10.
    EXPECT_TRUE(dialog->RequestDisplayGroup(44));
    ASSERT_TRUE(WaitUntil([&] { return Commands(0, 51) == checked + 1; }));
    EXPECT_EQ(units[0]->Commands().back().code, 1);
    EXPECT_TRUE(units[0]->DisplayGroups().contains(44));
    EXPECT_TRUE(units[0]->DisplayGroups().contains(10)) << "ZEL's own groups stay";
    // A group already ticked is accepted without sending, and a group not in the list is refused;
    // two seconds later the count is still only one above.
    EXPECT_TRUE(dialog->RequestDisplayGroup(44)) << "already ticked";
    EXPECT_FALSE(dialog->RequestDisplayGroup(18)) << "not in the list";
    RunEchoes();
    EXPECT_EQ(Commands(0, 51), checked + 1);

    // The counters are the receiver's, refreshed when asked for messages.
    CSocket_display* display = main->DisplayReceiver();
    // AcceptsMessages refreshes the counters from the receiver's statistics. Counter 8 shows drops
    // only when the receiver reports them, and N/A otherwise.
    dialog->AcceptsMessages();
    EXPECT_EQ(dialog->Counter[0]->text(), QString::number(display->Statistics().packetsReceived));
    EXPECT_EQ(dialog->Counter[1]->text(), QString::number(display->Statistics().groupsReceived));
    EXPECT_EQ(dialog->Counter[8]->text(),
              display->DropsReported() ? QString::number(display->Statistics().datagramsDropped)
                                       : QString("N/A"));
    EXPECT_NE(dialog->Counter[0]->text(), "0");
    // ResetData(0) clears both the counter texts and the receiver's own statistics.
    dialog->ResetData(0);
    EXPECT_EQ(dialog->Counter[0]->text(), "0");
    EXPECT_EQ(display->Statistics().packetsReceived, 0u);

    // Shown, they follow the receiver by themselves: bad records and drops
    // reach no window that would refresh them.
    ASSERT_TRUE(Run([&] { return display->Statistics().packetsReceived > 2; }));
    // Showing the dialog refreshes the counters at once. While shown, they follow the receiver
    // with no message involved, so a reset of its statistics shows as 0.
    dialog->show();
    EXPECT_EQ(dialog->Counter[0]->text(), QString::number(display->Statistics().packetsReceived));
    display->ResetStatistics();
    EXPECT_TRUE(WaitUntil([&] { return dialog->Counter[0]->text() == "0"; }));
    dialog->hide();
}

TEST_F(DialogSimTest, RulesOfTheirOwn)
{
    ASSERT_TRUE(Connect());
    SimUnit& unit = *units[0];

    // Modem: an empty phone number to dial automatically is refused; texts
    // longer than their fields cannot be typed.
    auto* modem = Dialog<TFormModemBaseSettings>(kFormModemBaseSettings);
    // Waits for Message 37, whose phone number SetUp put in unit 0.
    ASSERT_TRUE(Shows(modem, 37));
    EXPECT_EQ(modem->EditPhone->text(), "*99#");
    // The edits' length limits keep a longer text from being typed at all.
    EXPECT_EQ(modem->EditPhone->maxLength(), 32);
    EXPECT_EQ(modem->EditCommand->maxLength(), 64);
    EXPECT_FALSE(modem->buttonClose->isVisible());
    modem->show();
    // An empty phone number is refused with a warning when Apply is pressed.
    modem->EditPhone->clear();
    boxes.clear();
    modem->buttonApply->click();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_EQ(boxes.boxes()[0].text, "Phone Number Empty!");
    modem->buttonCancel->click();

    // AMT: a group's own Apply sends that selection with ZEL's echo of the
    // other three, which then show ZEL's values again.
    auto* amt = Dialog(kFormAMTControl);
    ASSERT_TRUE(Shows(amt, 65));
    amt->show();
    auto* gear = amt->findChild<TRadioGroup*>("RadioGear");
    auto* load = amt->findChild<TRadioGroup*>("RadioLoad");
    gear->SetItemIndex(3);
    load->SetItemIndex(1);
    // The second group's own Apply sends gear 3 but load as ZEL's echo had it, 0. The load radio
    // returns to 0 although 1 was picked.
    amt->findChild<QPushButton*>("ButtonApply2")->click();
    ASSERT_TRUE(WaitUntil([&] { return Commands(0, 65) == 1; }));
    EXPECT_EQ(Get(*unit.Setting(65), "gear Select"), 3);
    EXPECT_EQ(Get(*unit.Setting(65), "load Status"), 0);
    EXPECT_EQ(load->ItemIndex(), 0);
    amt->buttonCancel->click();

    // Events: a bad field on a tab behind others brings its tab forward.
    auto* events = Dialog(kFormEvents);
    ASSERT_TRUE(Shows(events, 33));
    events->show();
    auto* tabs = events->findChild<QTabWidget*>("PageControl1");
    tabs->setCurrentIndex(0);
    // GuardTime6 lies on the sixth tab, index 5. The first tab is shown when Apply finds the bad
    // value, so the dialog switches to tab 5.
    events->findChild<TSpinFloatEdit*>("GuardTime6")->SetText("20000");
    boxes.clear();
    events->buttonApply->click();
    EXPECT_EQ(tabs->currentIndex(), 5);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Value must be in the range 0 to 10000.");
    RunEchoes();
    // Neither the refused events dialog nor the cancelled modem dialog sent anything.
    EXPECT_EQ(Commands(0, 33), 0);
    EXPECT_EQ(Commands(0, 37), 0);
}

TEST_F(DialogSimTest, CloseKeepsEditsUntilZelsNextEchoNotItsAcknowledgement)
{
    ASSERT_TRUE(Connect());
    auto* dialog = Dialog(kFormUserAccuracy);
    ASSERT_TRUE(Shows(dialog, 24));
    // The command reply window lists ZEL's acknowledgements; one entry there means the Apply was
    // answered.
    auto* replies = context.windows.Find<TFormCommandReply>(kFormCommandReply);
    ASSERT_NE(replies, nullptr);
    auto* heading = dialog->findChild<QLineEdit*>("EditHeading");
    auto* velocity = dialog->findChild<QLineEdit*>("EditVelocity");
    dialog->show();
    heading->setText("4.5");
    // Apply sends heading 4.5, and Cancel hides the dialog before ZEL answers.
    dialog->buttonApply->click();
    // Closed before ZEL answers, with an edit that was not applied.
    dialog->buttonCancel->click();
    // This edit is made after Cancel and is never applied.
    velocity->setText("9.5");
    ASSERT_TRUE(WaitUntil([&] { return replies->ListView1->topLevelItemCount() == 1; }));
    DrainEvents();
    // DrainEvents lets the acknowledgement be handled completely before checking that the edit
    // survived it.
    EXPECT_EQ(velocity->text(), "9.5") << "the acknowledgement refills nothing";
    // The next echo replaces the unapplied 9.5 with ZEL's 0.500 and shows the applied heading as
    // 4.500.
    EXPECT_TRUE(Run([&] { return velocity->text() == "0.500"; })) << "ZEL's echo does";
    EXPECT_EQ(heading->text(), "4.500");
}

TEST(IpAddressDialog, AMessageWithoutItsMaskPartShowsTheDefaultMaskDisabled)
{
    ScopedMessageBoxResponder boxes;
    ViewerContext context;
    // A dialog with no units: the message is filled by hand and handed to MessageReceived
    // directly.
    TFormIpAddress dialog(context);
    auto* message = Get_or_register<CMessage32>(context.messages);
    struct Case {
        unsigned short byteCount;
        const char* mask;
        bool enabled;
    };
    for (const Case& c : {Case{12, "255.255.000.000", false}, Case{16, "255.255.255.000", true}}) {
        message->Icd_header.Icd_id.Set(32);
        message->Icd_header.Byte_count.Set(c.byteCount);
        FindItem(message->Message_data, "IP Addr: Host Mask Part1")->SetInteger(255);
        dialog.MessageReceived(0);
        EXPECT_EQ(dialog.EditMask->text(), c.mask) << c.byteCount;
        EXPECT_EQ(dialog.EditMask->isEnabled(), c.enabled) << c.byteCount;
    }
    EXPECT_EQ(dialog.EditAddress->text(), "129.100.000.151");
}

TEST_F(DialogSimTest, OutputPortsSendEveryMessageInOrderWithOnlyTheEditsChanged)
{
    ASSERT_TRUE(Connect());
    SimUnit& unit = *units[0];
    auto* ports = Dialog<TFormOutputPort>(kFormOutputPort);
    ASSERT_NE(ports, nullptr);
    // Waits until ZEL's port report gives five ports, one tab each.
    ASSERT_TRUE(Run([&] { return ports->PortCount() == 5; }));
    ASSERT_EQ(ports->TabControl1->count(), 5);
    EXPECT_EQ(ports->TabControl1->tabText(4), "COM5");
    EXPECT_EQ(ports->Entry(4).input, 4);
    EXPECT_FALSE(ports->buttonClose->isVisible());
    ports->show();

    // "GNSS 1" only on COM3's lists, "GNSS 2" only on COM4's.
    ports->TabControl1->setCurrentIndex(2);
    // The third tab, COM3, shows GNSS 1 as input and output, and its interface combo is disabled.
    EXPECT_EQ(ports->ComboInput->currentText(), "GNSS 1");
    EXPECT_EQ(ports->ComboOutput->currentText(), "GNSS 1");
    EXPECT_FALSE(ports->ComboInterface->isEnabled());
    ports->TabControl1->setCurrentIndex(0);
    // COM1's input list has five entries.
    EXPECT_EQ(ports->ComboInput->count(), 5);

    // COM1: GGA and ZDA at 5 Hz, applied without leaving the tab.
    ASSERT_TRUE(ports->GroupNmea->isVisible());
    // Rate and sentence are edited on COM1 and applied without switching tabs.
    ports->ComboNmeaRate->setCurrentText("5 Hz");
    ports->ListSentences->item(3)->setCheckState(Qt::Checked); // ZDA
    const int before = static_cast<int>(unit.Commands().size());
    ports->buttonApply->click();
    // Waits for Message 30, the last of the set, then collects every command numbered 30 to 39
    // sent since Apply.
    ASSERT_TRUE(WaitUntil([&] { return Commands(0, 30) == 1; }));
    RunEchoes();
    std::vector<int> order;
    for (int i = before; i < static_cast<int>(unit.Commands().size()); ++i)
        if (unit.Commands()[i].number >= 30 && unit.Commands()[i].number <= 39)
            order.push_back(unit.Commands()[i].number);
    // Messages 34 to 39 go out in order, with 30 last.
    EXPECT_EQ(order, (std::vector<int>{34, 35, 36, 37, 38, 39, 30}));

    CMessage35 expected;
    // One NMEA port: COM1 with GGA as bit 1 and ZDA, list item 3, as bit 3, together 0x0A, at 5
    // Hz.
    expected.Set_counts(1);
    COutputPort& com1 = expected.Assigned_NMEA_ports.Get_item(0);
    com1.Assigned_port_number.Set(1);
    com1.Output_selection.Set((1u << 1) | (1u << 3));
    com1.Update_rate_selection.Set(5);
    expected.Update_rate.Set(5);
    expected.Message_select.Set((1u << 1) | (1u << 3));
    const CMessage_base& held = *unit.Setting(35);
    // Equal byte counts show the held message has the length of a one-port Message 35.
    EXPECT_EQ(held.Header().Byte_count.Get(), expected.Header().Byte_count.Get());
    auto heldLeaves = Leaves(held);
    auto expectedLeaves = Leaves(expected);
    // Transaction numbers differ between sends, so they are left out of the comparison.
    heldLeaves.erase("Transaction Number");
    expectedLeaves.erase("Transaction Number");
    EXPECT_EQ(heldLeaves, expectedLeaves);
    // Each base keeps its own phone number.
    EXPECT_EQ(QString::fromStdString(Field(*unit.Setting(37), "Phone Number")->GetString()),
              "*99#");
    EXPECT_EQ(QString::fromStdString(Field(*unit.Setting(38), "Phone Number")->GetString()),
              "5550202");
    // The port mask held is 0x3E, bits 1 to 5, one for each of the five ports.
    EXPECT_EQ(Get(*unit.Setting(34), "Port Mask"), 0x3E);

    // A second base 1 input: the box, the input back to None, nothing sent.
    ports->show();
    ports->TabControl1->setCurrentIndex(1);
    boxes.clear();
    const int sent = static_cast<int>(unit.Commands().size());
    // Picks input item 1 on COM2 and emits activated as a user's choice would; the same input on
    // COM5 brings the warning.
    ports->ComboInput->setCurrentIndex(1);
    emit ports->ComboInput->activated(1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_EQ(boxes.boxes()[0].text,
              "Duplicated input selection!\r\n\r\nSame input selection on COM5");
    // The duplicate choice is undone in both the combo and the port's entry, and nothing is sent.
    EXPECT_EQ(ports->ComboInput->currentText(), "None");
    EXPECT_EQ(ports->Entry(1).input, 0);
    RunEchoes();
    EXPECT_EQ(static_cast<int>(unit.Commands().size()), sent);
    ports->buttonCancel->click();

    // A mask with more ports than the message holds: tabs for those held.
    Put(*unit.Setting(34), "Number of Ports", 2);
    // Number of Ports drops to 2 and the message is laid out again; the mask then claims six ports
    // with 0x3F. The dialog opens only the two ports the message holds.
    Relayout(*unit.Setting(34));
    Put(*unit.Setting(34), "Port Mask", 0x3F);
    ASSERT_TRUE(Run([&] { return ports->PortCount() == 2; }));
    EXPECT_EQ(ports->TabControl1->count(), 2);
    EXPECT_EQ(ports->TabControl1->tabText(1), "COM2");
}

TEST_F(DialogSimTest, OutputPortsSendNothingBeforeZelReportsItsPorts)
{
    auto* ports = Dialog<TFormOutputPort>(kFormOutputPort);
    ASSERT_NE(ports, nullptr);
    // With no connection, no port report has arrived, so there are no ports and Apply is refused
    // with a box.
    EXPECT_EQ(ports->PortCount(), 0);
    boxes.clear();
    EXPECT_FALSE(ports->ApplySettings());
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(DialogSimTest, InitializationDataTextsKeepTheDegreesZeroPadded)
{
    ASSERT_TRUE(Connect());
    SimUnit& unit = *units[0];
    auto* dialog = Dialog<TFormGeneralData>(kFormGeneralData);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Shows(dialog, 56));
    dialog->show();
    // The latitude text is degrees, minutes and seconds: 33°30'00" south is -33.5. Longitude uses
    // three degree digits: 075°30' west is -75.5.
    dialog->Latitude->setText("3330000000S");
    dialog->Longitude->setText("07530000000W");
    dialog->buttonApply->click();
    ASSERT_TRUE(WaitUntil([&] { return Commands(0, 56) == 1; }));
    EXPECT_EQ(Field(*unit.Setting(56), "Initial Latitude")->GetReal(), -33.5);
    EXPECT_EQ(Field(*unit.Setting(56), "Initial Longitude")->GetReal(), -75.5);
    dialog->buttonCancel->click();
    // ZEL's echo of a longitude below 100 degrees shows 075, not shifted.
    Put(*unit.Setting(56), "Initial Longitude", -75.7);
    // 0.7 degrees is 42 minutes, so -75.7 shows as 075 42 west with zero seconds. The latitude
    // edit is untouched since its echo did not change.
    EXPECT_TRUE(Run([&] { return dialog->Longitude->text() == "07542000000W"; }))
        << dialog->Longitude->text().toStdString();
    EXPECT_EQ(dialog->Latitude->text(), "3330000000S");
}

TEST(InitializationData, TextsAndTheirDegrees)
{
    struct Case {
        double degrees;
        bool latitude;
        const char* text;
    };
    // Texts are two (latitude) or three (longitude) degree digits, two minute digits and seconds
    // with four decimals. For example, -0.0001° is 0.36″, giving 00 00 003600 S, and 179.99999999°
    // is 179°59'59.99996", which rounds to 180°00'00.0000".
    const Case cases[] = {
        {45.5, true, "4530000000N"},    {-5.25, true, "0515000000S"},
        {-75.7, false, "07542000000W"}, {8.0, false, "00800000000E"},
        {-0.0001, true, "0000003600S"}, {179.99999999, false, "18000000000E"},
    };
    for (const Case& c : cases) {
        const QString text = c.latitude ? TFormGeneralData::LatitudeMask(c.degrees)
                                        : TFormGeneralData::LongitudeMask(c.degrees);
        EXPECT_EQ(text, c.text) << c.degrees;
        const double back = c.latitude ? TFormGeneralData::LatitudeDegrees(text)
                                       : TFormGeneralData::LongitudeDegrees(text);
        // Converting back must land within 1e-7 degrees, more than the rounding to a fourth
        // decimal of a second: 0.00005″ is about 1.4e-8 degrees.
        EXPECT_NEAR(back, c.degrees, 1e-7) << c.text;
    }
}

TEST_F(DialogSimTest, DahsThresholdAtItsLowerEdgeIsReplacedOnlyOnOk)
{
    ASSERT_TRUE(Connect());
    SimUnit& unit = *units[0];
    auto* dialog = Dialog<TFormDahsInstallation>(kFormDahsInstallation);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Shows(dialog, 21));
    dialog->show();
    auto* threshold = dialog->findChild<QLineEdit*>("headingCalibrationThreshold");
    // The edit accepts 0.1, but the dialog's own rule wants more than 0.1.
    threshold->setText("0.1"); // inside the edit's range, not above 0.1
    boxes.clear();
    // The queued answer is what the error box returns: Cancel makes ApplySettings fail and sends
    // nothing.
    boxes.QueueAnswer(kIdCancel);
    EXPECT_FALSE(dialog->ApplySettings());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Calibration Threshold Error");
    EXPECT_EQ(boxes.boxes()[0].text, "Calibration threshold must be greater than 0.1!");
    RunEchoes();
    EXPECT_EQ(Commands(0, 21), 0) << "Cancel sends nothing";

    // Answering Ok lets the send go ahead, with the threshold replaced by 0.5.
    boxes.QueueAnswer(kIdOk);
    EXPECT_TRUE(dialog->ApplySettings());
    ASSERT_TRUE(WaitUntil([&] { return Commands(0, 21) == 1; }));
    EXPECT_EQ(Field(*unit.Setting(21), "Heading Calibration Threshold")->GetReal(), 0.5);
    dialog->buttonCancel->click();
}

TEST_F(DialogSimTest, LeverArmsTagsItemOpensTheTagsTabAndOkSends20Then22)
{
    SimUnit& unit = *units[0];
    Put(*unit.Setting(22), "DMI 2 Scale Factor", 1.25);
    Put(*unit.Setting(22), "Ref to DMI 2 Lever Arm/X Component", 0.75);
    // Type 3 has no item of its own and shows as item 1, DMI; Ok sends it back as 2.
    Put(*unit.Setting(20), "Distance Tag Type", 3); // no name of its own
    ASSERT_TRUE(Connect());
    auto* dialog = Dialog<TFormInstallation>(kFormInstallation);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Shows(dialog, 20));
    ASSERT_TRUE(Shows(dialog, 22));
    // Time Types holds Time 1 in its low four bits and Time 2 in the next four. Index 2 for Time 2
    // is sent as 0x20, with the low nibble as received.
    EXPECT_EQ(dialog->timeTag1->ItemIndex(), 1) << "Time 1 Type in its four bits";
    EXPECT_EQ(dialog->distanceTag->ItemIndex(), 1) << "shows as DMI";
    const long long timeTypes = Get(*unit.Setting(20), "Time Types");

    // Opened from the Tags item after the first tab was shown last; the
    // edits are applied by Ok without leaving their tab.
    dialog->SelectPage(0);
    // Records the tab the dialog showed when the queued lambda ran.
    int page = -1;
    const int before = static_cast<int>(unit.Commands().size());
    // The zero-timeout lambda runs from the event loop. Because trigger returns only after it ran,
    // it runs while the Tags action has the dialog up: it makes the edits on the tab shown and
    // presses Ok.
    QTimer::singleShot(0, dialog, [&] {
        page = dialog->PageControl1->currentIndex();
        dialog->autoStart->SetItemIndex(1);
        dialog->timeTag2->SetItemIndex(2);
        dialog->findChild<QLineEdit*>("ref2ImuLeverArmX")->setText("1.5");
        dialog->findChild<QLineEdit*>("DmiScaleFactor")->setText("2.5");
        dialog->buttonClose->click();
    });
    main->findChild<QAction*>("TagsMultipath1")->trigger();
    // The Tags item opened tab 2 although tab 0 was selected last.
    EXPECT_EQ(page, 2);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return Commands(0, 22) == 1; }));
    // Ok sent exactly two commands, 20 and then 22, with consecutive transaction numbers.
    ASSERT_EQ(static_cast<int>(unit.Commands().size()), before + 2);
    const auto& tags = unit.Commands()[before];
    const auto& dmi = unit.Commands()[before + 1];
    EXPECT_EQ(tags.number, 20);
    EXPECT_EQ(dmi.number, 22);
    EXPECT_EQ(dmi.transaction, tags.transaction + 1);
    EXPECT_EQ(tags.code, 1);
    EXPECT_EQ(dmi.code, 1);

    const CMessage_base& held20 = *unit.Setting(20);
    EXPECT_EQ(Get(held20, "autoStart Enable/Disable"), 1);
    EXPECT_EQ(Get(held20, "Time Types"), (timeTypes & 0x0F) | 0x20) << "Time 1 as it was";
    EXPECT_EQ(Get(held20, "Distance Tag Type"), 2);
    EXPECT_FLOAT_EQ(
        static_cast<float>(Field(held20, "Ref to IMU Lever Arm/X Component")->GetReal()), 1.5f);
    const CMessage_base& held22 = *unit.Setting(22);
    EXPECT_FLOAT_EQ(static_cast<float>(Field(held22, "DMI Scale Factor")->GetReal()), 2.5f);
    // The second DMI is not shown: ZEL's values go back.
    EXPECT_FLOAT_EQ(static_cast<float>(Field(held22, "DMI 2 Scale Factor")->GetReal()), 1.25f);
    // The second DMI's fields are not shown, so ZEL's 1.25 and 0.75 go back unchanged.
    EXPECT_FLOAT_EQ(
        static_cast<float>(Field(held22, "Ref to DMI 2 Lever Arm/X Component")->GetReal()), 0.75f);
}

TEST(GnssReceiverDialog, RateListsByReceiverType)
{
    struct Case {
        int type;
        QStringList primary, secondary;
    };
    // Types 16, 17 and 13 offer a single secondary rate, types 2, 9 and 10 offer the same list for
    // both, and type 8 offers only 1 Hz.
    const Case cases[] = {
        {2, {" 1 Hz", " 2 Hz", " 4 Hz"}, {" 1 Hz", " 2 Hz", " 4 Hz"}},
        {9, {" 1 Hz", " 5 Hz"}, {" 1 Hz", " 5 Hz"}},
        {16, {" 1 Hz", " 5 Hz"}, {" 1 Hz"}},
        {17, {" 1 Hz", " 5 Hz"}, {" 1 Hz"}},
        {10, {" 1 Hz", " 5 Hz", " 10 Hz"}, {" 1 Hz", " 5 Hz", " 10 Hz"}},
        {13, {" 1 Hz", " 5 Hz", " 10 Hz"}, {" 1 Hz"}},
        {8, {" 1 Hz"}, {" 1 Hz"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TFormGpsInstallation::RateList(c.type, false), c.primary) << c.type;
        EXPECT_EQ(TFormGpsInstallation::RateList(c.type, true), c.secondary) << c.type;
    }
}

TEST_F(DialogSimTest, GnssReceiverHiddenAntennaTypeGoesBackAsReceived)
{
    SimUnit& unit = *units[0];
    // 402 is set in the unit; this receiver type does not show it, but it must go back.
    Put(*unit.Setting(30), "Antenna Type", 402);
    ASSERT_TRUE(Connect());
    auto* dialog = Dialog<TFormGpsInstallation>(kFormGpsInstallation);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Shows(dialog, 30));
    ASSERT_TRUE(Shows(dialog, 31));
    // Primary type 9: 1 and 5 Hz, no antenna box.
    ASSERT_TRUE(Run([&] { return dialog->outputRate[0]->count() == 2; }));
    // With type 9, the antenna box and antenna settings are hidden.
    EXPECT_FALSE(dialog->GroupBoxAntennaType->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->RadioGroupAntennaSettings[0]->isVisibleTo(dialog));
    dialog->show();
    // Item 1, 8 data bits and 2 stop bits, goes out as 3 in Message 30's COM2 field, while Message
    // 31's stays 2.
    dialog->stopBits[0]->setCurrentIndex(1); // 8 data bits, 2 stop bits
    dialog->outputRate[0]->setCurrentIndex(1);
    dialog->buttonApply->click();
    ASSERT_TRUE(WaitUntil([&] { return Commands(0, 31) == 1; }));
    const auto& commands = unit.Commands();
    // Message 30 is sent just before 31.
    EXPECT_EQ(commands[commands.size() - 2].number, 30);
    EXPECT_EQ(Get(*unit.Setting(30), "Antenna Type"), 402);
    EXPECT_EQ(Get(*unit.Setting(30), "COM2 Protocol/Data/Stop Bits"), 3);
    EXPECT_EQ(Get(*unit.Setting(30), "COM1 Port Output Rate"), 5);
    EXPECT_EQ(Get(*unit.Setting(31), "COM2 Protocol/Data/Stop Bits"), 2);
    dialog->buttonCancel->click();
}

namespace {

// Receivers whose types offer an antenna box and three secondary rates.
class GnssTypesTest : public DialogSimTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, because the units are built from options there.
        options.primaryGpsType = 17;
        options.secondaryGpsType = 10;
        DialogSimTest::SetUp();
    }
};

} // namespace

TEST_F(GnssTypesTest, ReceiverRatesFollowTheTypeAndAGroupWhileOpenKeepsTheChoice)
{
    SimUnit& unit = *units[0];
    Put(*unit.Setting(30), "Antenna Type", 402);
    Put(*unit.Setting(31), "COM1 Port Output Rate", 10);
    ASSERT_TRUE(Connect());
    auto* dialog = Dialog<TFormGpsInstallation>(kFormGpsInstallation);
    ASSERT_NE(dialog, nullptr);
    // Type 17 shows the antenna box, and the buttons are placed below it.
    ASSERT_TRUE(Run([&] { return dialog->GroupBoxAntennaType->isVisibleTo(dialog); }));
    EXPECT_GT(dialog->buttonApply->y(), dialog->GroupBoxAntennaType->geometry().bottom())
        << "the buttons move below the antenna box";
    EXPECT_EQ(dialog->outputRate[0]->count(), 2);
    ASSERT_TRUE(Run([&] { return main->DisplayCheckCountdown() == 0; }));
    // Once display group 11 is requested, the second rate list has three entries and shows ZEL's
    // 10 Hz, and the antenna combo shows item 2 for code 402.
    ASSERT_TRUE(RequestDisplayGroup(context, 11));
    ASSERT_TRUE(Run([&] {
        return dialog->outputRate[1]->count() == 3 &&
               dialog->outputRate[1]->currentText() == " 10 Hz" &&
               dialog->ComboBoxAntennaType->currentIndex() == 2;
    })) << dialog->outputRate[1]->currentText().toStdString();

    dialog->show();
    dialog->outputRate[1]->setCurrentIndex(1); // 5 Hz
    dialog->ComboBoxAntennaType->setCurrentIndex(3);
    // Echoes of Groups 3 and 11 arrive while the dialog is open; they must not overwrite the rate
    // or antenna chosen.
    RunEchoes(); // Groups 3 and 11 arrive while the dialog is open
    EXPECT_EQ(dialog->outputRate[1]->currentText(), " 5 Hz");
    EXPECT_EQ(dialog->ComboBoxAntennaType->currentIndex(), 3);
    dialog->buttonApply->click();
    ASSERT_TRUE(WaitUntil([&] { return Commands(0, 31) == 1; }));
    // The secondary's 5 Hz goes in Message 31 while Message 30's COM1 rate is 1, and the antenna
    // sent is the code of item 3.
    EXPECT_EQ(Get(*unit.Setting(31), "COM1 Port Output Rate"), 5);
    EXPECT_EQ(Get(*unit.Setting(30), "COM1 Port Output Rate"), 1);
    EXPECT_EQ(Get(*unit.Setting(30), "Antenna Type"), TFormGpsInstallation::kAntennas[3].code);
    dialog->buttonCancel->click();
}

TEST_F(DialogSimTest, SbasFactoryModeGoesBackAsReceivedAndCustomSatellitesRoundTrip)
{
    SimUnit& unit = *units[0];
    ASSERT_TRUE(Connect());
    auto* dialog = Dialog<TFormSbasSettings>(kFormSbasSettings);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Shows(dialog, 41));
    // FindSbasSettings finds this same window among the context's windows.
    ASSERT_EQ(FindSbasSettings(context.windows), dialog);
    // Mode 1 has no item; the satellite box stays as at creation.
    EXPECT_EQ(dialog->PrivateServiceIndex(), -1);
    // Mode 1 selects no private item, so the satellite box stays hidden with its initial satellite
    // ID and frequency.
    EXPECT_FALSE(dialog->GroupBoxSatelliteSettings->isVisibleTo(dialog));
    EXPECT_EQ(dialog->RadioGroupSatelliteID->ItemIndex(), 0);
    EXPECT_EQ(dialog->SatFreq->text(), "1557.845");

    dialog->show();
    // Public item 1 is sent as DGPS Source Mode 1, Mode 2 9 and Satellite ID 1.
    dialog->RadioGroupSbasPublic->SetItemIndex(1); // EGNOS
    dialog->buttonApply->click();
    ASSERT_TRUE(WaitUntil([&] { return Commands(0, 41) == 1; }));
    EXPECT_EQ(Get(*unit.Setting(41), "DGPS Source Mode"), 1);
    EXPECT_EQ(Get(*unit.Setting(41), "DGPS Source Mode 2"), 9);
    EXPECT_EQ(Get(*unit.Setting(41), "Satellite ID"), 1);
    dialog->buttonCancel->click();

    struct Case {
        int name; // item of the name list
        const char* frequency;
        const char* bitRate;
        double hertz;
        int bitsPerSecond;
        const char* shown; // what the echo shows
        const char* selected;
    };
    // Frequencies are in MHz on screen and in Hz in the message: 1557.815 MHz is 1557815000 Hz.
    // Named sources carry their own frequency and bit rate; name item 6 takes what is typed.
    const Case cases[] = {
        {5, nullptr, nullptr, 1557815000, 2400, "1557.815", "RTXCN"},
        {4, nullptr, nullptr, 1539832500, 600, "1539.8325", "RTXAP"},
        {6, "1540.5", "1200", 1540500000, 1200, "1540.5", "Customize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hertz);
        ASSERT_TRUE(Shows(dialog, 41));
        dialog->show();
        // Private item 0 with satellite ID item 1 makes the source list visible; each click
        // handler is called after its index is set.
        dialog->RadioGroupSbasPrivate->SetItemIndex(0);
        dialog->RadioGroupSbasPrivateClick();
        dialog->RadioGroupSatelliteID->SetItemIndex(1);
        dialog->RadioGroupSatelliteIDClick();
        EXPECT_TRUE(dialog->RTXsource->isVisibleTo(dialog));
        dialog->RTXsource->setCurrentIndex(c.name);
        dialog->RTXsourceChange();
        if (c.frequency) {
            dialog->SatFreq->setText(c.frequency);
            dialog->SatBaud->setText(c.bitRate);
        }
        const int before = Commands(0, 41);
        dialog->buttonApply->click();
        ASSERT_TRUE(WaitUntil([&] { return Commands(0, 41) == before + 1; }));
        // Private sources are sent as DGPS Source Mode 11 with Satellite ID 0.
        EXPECT_EQ(Get(*unit.Setting(41), "DGPS Source Mode"), 11);
        EXPECT_EQ(Get(*unit.Setting(41), "Satellite ID"), 0);
        EXPECT_EQ(Get(*unit.Setting(41), "Satellite Bit Rate"), c.bitsPerSecond);
        EXPECT_EQ(Field(*unit.Setting(41), "Satellite Frequency")->GetReal(), c.hertz);
        dialog->buttonCancel->click();

        // ZEL's echo shows them; Apply without an edit sends them back alike.
        dialog->SatFreq->setText("1530");
        // The frequency was spoiled to 1530 after Cancel, so only the echo can write the sent
        // value back, together with the matching name.
        ASSERT_TRUE(Run([&] { return dialog->SatFreq->text() == c.shown; }))
            << dialog->SatFreq->text().toStdString();
        EXPECT_EQ(dialog->RTXsource->currentText(), c.selected);
        EXPECT_EQ(dialog->PrivateServiceIndex(), 0);
        dialog->show();
        // Apply with no edit sends the same frequency and bit rate again.
        dialog->buttonApply->click();
        ASSERT_TRUE(WaitUntil([&] { return Commands(0, 41) == before + 2; }));
        EXPECT_EQ(Get(*unit.Setting(41), "Satellite Bit Rate"), c.bitsPerSecond);
        EXPECT_EQ(Field(*unit.Setting(41), "Satellite Frequency")->GetReal(), c.hertz);
        dialog->buttonCancel->click();
    }
}

TEST_F(DialogSimTest, SbasSatelliteLimitsAreTheSameForInputAndEcho)
{
    SimUnit& unit = *units[0];
    ASSERT_TRUE(Connect());
    auto* dialog = Dialog<TFormSbasSettings>(kFormSbasSettings);
    ASSERT_TRUE(Shows(dialog, 41));
    dialog->show();
    // Private item 1 hides the name list, so frequency and bit rate come only from the edits.
    dialog->RadioGroupSbasPrivate->SetItemIndex(1);
    dialog->RadioGroupSbasPrivateClick();
    dialog->RadioGroupSatelliteID->SetItemIndex(1);
    dialog->RadioGroupSatelliteIDClick();
    EXPECT_FALSE(dialog->RTXsource->isVisibleTo(dialog));
    struct Case {
        const char* frequency;
        const char* bitRate;
        const char* text;
    };
    // Frequencies must be 1525 to 1559 MHz and bit rates 600, 1200 or 2400; an empty frequency is
    // refused as not a number.
    const Case refused[] = {
        {"1560", "1200", "Value must be in the range 1525 to 1559."},
        {"1524.9", "1200", "Value must be in the range 1525 to 1559."},
        {"1540", "1000", "Bit rate must be 600, 1200 or 2400."},
        {"", "1200", "'' is not a valid number."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        dialog->SatFreq->setText(c.frequency);
        dialog->SatBaud->setText(c.bitRate);
        boxes.clear();
        dialog->buttonApply->click();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.text);
    }
    RunEchoes();
    // None of the refused Applies sent Message 41.
    EXPECT_EQ(Commands(0, 41), 0);
    dialog->buttonCancel->click();

    // An echo outside the same limits leaves the edits as they were.
    struct Echo {
        double hertz;
        int bitRate;
        const char* shown;
    };
    // Each echo passes through the same limits. 1525 MHz at 600 is shown. 1560 MHz, or a bit rate
    // of 1000, is ignored and leaves 1525 in the edit. 1559 MHz at 2400 is shown.
    const Echo echoes[] = {
        {1525e6, 600, "1525"},
        {1560e6, 600, "1525"},
        {1545e6, 1000, "1525"},
        {1559e6, 2400, "1559"},
    };
    for (const Echo& e : echoes) {
        SCOPED_TRACE(e.hertz);
        Put(*unit.Setting(41), "Satellite Frequency", e.hertz);
        Put(*unit.Setting(41), "Satellite Bit Rate", e.bitRate);
        // Two rounds of echoes, four simulated seconds, give the changed setting time to reach the
        // dialog.
        RunEchoes();
        RunEchoes();
        EXPECT_EQ(dialog->SatFreq->text(), e.shown);
    }
}

namespace {

// A ZEL of an older version: Messages 32, 34, 35 and 36 in their shorter sizes.
class LegacyZelTest : public DialogSimTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which builds the units.
        options.legacySizes = true;
        DialogSimTest::SetUp();
    }
};

} // namespace

TEST_F(LegacyZelTest, ShorterMessagesOpenWithTheirPortsAndAddressOnly)
{
    ASSERT_TRUE(Connect());
    auto* ports = Dialog<TFormOutputPort>(kFormOutputPort);
    ASSERT_NE(ports, nullptr);
    // Message 34 without its port mask: a tab for each of the five ports it
    // holds, numbered by place.
    ASSERT_TRUE(Run([&] { return JustReceived(context.messages.Find_record(34)); }));
    // After Message 34 has arrived, two more seconds let the dialog take it before it is shown.
    RunEchoes();
    ports->show();
    // Without a port mask, the five ports the message holds are numbered COM1 to COM5 by their
    // place.
    EXPECT_EQ(ports->PortCount(), 5);
    ASSERT_EQ(ports->TabControl1->count(), 5);
    EXPECT_EQ(ports->TabControl1->tabText(0), "COM1");
    EXPECT_EQ(ports->TabControl1->tabText(4), "COM5");
    ports->buttonCancel->click();
    // Message 32 without its mask part.
    auto* address = Dialog<TFormIpAddress>(kFormIpAddress);
    // The shorter Message 32 has no mask part, so the mask edit is disabled and shows the default
    // mask.
    ASSERT_TRUE(Run([&] { return !address->EditMask->isEnabled(); }));
    EXPECT_EQ(address->EditMask->text(), "255.255.000.000");
}
