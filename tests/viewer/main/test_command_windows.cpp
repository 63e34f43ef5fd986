// The progress window of a settings save driven tick by tick, and the main
// window's menu layout: TFormMain's own and the vehicle variant's.
#include "comm_fixtures.h"
#include "main_window_services.h"
#include "message_box.h"
#include "settings.h"
#include "viewer/main/form_save_settings.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer_context.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr std::uint32_t kSaving = 1u << 17;
constexpr std::uint32_t kSaveFailed = 1u << 18;

// Fixture owning one context and one save window per test. Show() must run before any ticking: it
// checks the timers the window starts when shown, then stops the tick timer so the test drives
// every tick itself.
class ProgressWindowTest : public ::testing::Test
{
protected:
    // Timer1 is the one-second tick that moves the bar. Timer2 is the close-by-itself timer, which
    // must not be running when the window first appears.
    void Show()
    {
        window.show();
        ASSERT_TRUE(window.Timer1->isActive());
        EXPECT_EQ(window.Timer1->interval(), 1000);
        EXPECT_FALSE(window.Timer2->isActive());
        // Left running, a real timer event could add an extra tick and shift every expected bar
        // position in the tests below.
        window.Timer1->stop(); // the test ticks in place of the timer
    }
    // Calls the tick handler directly, count times. Each call advances the bar one step of the
    // sequence listed in the time-out test.
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            window.Timer1Timer();
    }

    // The context is declared before the window because members are built in declaration order and
    // the window holds a reference to it.
    ViewerContext context;
    TFormSaveSettings window{context};
};

} // namespace

// With no save report, 21 ticks take the bar from 0 to 99. The 22nd reaches 100 and shows the
// time-out text instead of success.
TEST_F(ProgressWindowTest, TimesOutAtTheTwentySecondTick)
{
    Show();
    EXPECT_EQ(window.windowTitle(), "Saving Settings...");
    EXPECT_EQ(window.ProgressBar1->value(), 0);
    EXPECT_TRUE(window.buttonClose->isVisible());
    EXPECT_FALSE(window.buttonClose->isEnabled());
    EXPECT_EQ(window.buttonClose->text(), "Ok");
    // Steps 13, 12, ... 1, then 1s.
    const int expected[] = {13, 25, 36, 46, 55, 63, 70, 76, 81, 85, 88,
                            90, 91, 92, 93, 94, 95, 96, 97, 98, 99};
    // Worked steps: 0+13=13, 13+12=25, 25+11=36, and so on down to 88+2=90 and 90+1=91, then one
    // per tick up to 99.
    for (int position : expected) {
        window.Timer1Timer();
        EXPECT_EQ(window.ProgressBar1->value(), position);
    }
    EXPECT_FALSE(window.LabelTimeOut->isVisible());
    EXPECT_FALSE(window.buttonClose->isEnabled());

    window.Timer1Timer(); // the 22nd
    // Reaching 100 by ticks alone stops Timer1 and enables Ok, but leaves the success label
    // hidden.
    EXPECT_EQ(window.ProgressBar1->value(), 100);
    EXPECT_TRUE(window.LabelTimeOut->isVisible());
    EXPECT_EQ(window.LabelTimeOut->text(),
              "Controller Time Out. ZEL not reporting Save Status, Try again.");
    EXPECT_FALSE(window.LabelSuccess->isVisible());
    EXPECT_TRUE(window.buttonClose->isEnabled());
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_FALSE(window.Timer2->isActive()) << "a save from the menu waits for Ok";
    EXPECT_TRUE(window.isVisible());
    // Clicking Ok hides the window. The following Show resets the bar, the labels and the button,
    // so a second save starts from zero.
    window.buttonClose->click();
    EXPECT_FALSE(window.isVisible());

    // Shown again, it starts over.
    Show();
    EXPECT_EQ(window.ProgressBar1->value(), 0);
    EXPECT_FALSE(window.LabelTimeOut->isVisible());
    EXPECT_FALSE(window.buttonClose->isEnabled());
}

TEST_F(ProgressWindowTest, EndOfTheSaveFillsTheBarAndTheNextTickReportsSuccess)
{
    Show();
    // Three ticks put the bar at 36 (13+12+11) before any save status arrives.
    Ticks(3);
    // Each call passes the new status word and then the previous one. Bit 17 rising, and the low
    // bit changing, leave the bar where the ticks put it.
    window.StatusUpdate(kSaving, 0); // the save runs
    EXPECT_EQ(window.ProgressBar1->value(), 36);
    window.StatusUpdate(kSaving | 1, kSaving);
    EXPECT_EQ(window.ProgressBar1->value(), 36);
    window.StatusUpdate(0, kSaving | 1); // bit 17 falls
    // Only the falling edge of bit 17 jumps the bar to 100.
    EXPECT_EQ(window.ProgressBar1->value(), 100);
    // Success is not shown by the status update itself; the next tick shows it, in bold.
    EXPECT_FALSE(window.LabelSuccess->isVisible());
    window.Timer1Timer();
    EXPECT_TRUE(window.LabelSuccess->isVisible());
    EXPECT_EQ(window.LabelSuccess->text(), "Settings saved successfully!");
    EXPECT_TRUE(window.LabelSuccess->font().bold());
    EXPECT_FALSE(window.LabelTimeOut->isVisible());
    EXPECT_TRUE(window.buttonClose->isEnabled());
}

TEST_F(ProgressWindowTest, FailureBitRisingClosesAtOnceAndAHiddenWindowIgnoresStatus)
{
    Show();
    // Two ticks: the bar stands at 25 (13+12).
    Ticks(2);
    // Bit 18 is set in the new word but not in the previous one. That rise hides the window at
    // once and stops the tick timer, without showing either result label.
    window.StatusUpdate(kSaveFailed | kSaving, kSaving);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.LabelSuccess->isVisible());
    EXPECT_FALSE(window.LabelTimeOut->isVisible());
    EXPECT_FALSE(window.Timer1->isActive());

    // Bit 17 falls while the window is hidden. The bar stays at 25 because a hidden window ignores
    // status.
    window.StatusUpdate(0, kSaving);
    EXPECT_EQ(window.Progress().Position(), 25) << "not filled while hidden";

    // Bit 18 already set before the save started does not close it.
    Show();
    window.StatusUpdate(kSaveFailed, kSaveFailed);
    // Old and new words both carry bit 18, so there is no rise and the window stays shown.
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ProgressWindowTest, AfterASaveFromTheCloseOfferOkStaysHiddenAndTheWindowClosesByItself)
{
    // The flag is set before Show. It hides Ok, and once a result appears Timer2 (3000 ms) closes
    // the window instead of waiting for a click.
    window.SetClosingSave(true);
    Show();
    EXPECT_FALSE(window.buttonClose->isVisible());
    window.StatusUpdate(kSaving, 0);
    window.StatusUpdate(0, kSaving);
    window.Timer1Timer();
    EXPECT_TRUE(window.LabelSuccess->isVisible());
    EXPECT_TRUE(window.Timer2->isActive());
    EXPECT_EQ(window.Timer2->interval(), 3000);
    EXPECT_TRUE(window.isVisible());
    // Calling Timer2Timer directly stands in for the three-second expiry.
    window.Timer2Timer();
    EXPECT_FALSE(window.isVisible());

    // The flag stays: a later save from the menu also closes by itself.
    Show();
    EXPECT_FALSE(window.buttonClose->isVisible());
    // Twenty-two ticks with no status reach the time-out. Under the flag, the time-out also starts
    // Timer2.
    Ticks(22);
    EXPECT_TRUE(window.LabelTimeOut->isVisible());
    EXPECT_TRUE(window.Timer2->isActive());
    window.Timer2Timer();
    EXPECT_FALSE(window.isVisible());
}

namespace {

// A window standing in for any of the viewer's windows; it records what the
// main window asks of it.
class StubWindow : public TFormZelView, public IPageSelect, public IBaseModemHandler
{
public:
    // One stub serves every name registered in SetUp. The pages and bases vectors keep calls in
    // arrival order, so tests compare whole sequences.
    explicit StubWindow(ViewerContext& context) : TFormZelView(context) {}
    void SelectPage(int index) override { pages.push_back(index); }
    void HandleBase(int base, int port) override { bases.push_back({base, port}); }
    // Run modally: answered at once.
    int exec() override
    {
        // Counting the run and returning kModalOk at once keeps a modal run from blocking the
        // test.
        ++modalRuns;
        return kModalOk;
    }
    std::vector<int> pages;
    std::vector<std::pair<int, int>> bases;
    int modalRuns = 0;
};

// SetUp registers each of these names with a factory that builds a StubWindow. Items for windows
// not listed, such as ImuData, are expected to be missing from the menus.
const char* const kStubWindows[] = {
    kFormTimeSync,           kFormGeneralData,
    kFormSbasSettings,       kFormIdgpsSettings,
    kFormEthernetLogging,    kFormDisplayPort,
    kFormOutputPort,         kFormInstallation,
    kFormCalibrationControl, kFormZeroVelocityUpdateControl,
    kFormScsiLogging,        kFormGpsData,
    kFormOmniStarStatus,     kFormAMTControl,
    kFormAuxGpsStatus,       kFormAux2GpsStatus,
    kFormPriGpsStatus,       kFormAuxGpsDiagnostic,
    kFormBaseGpsDiagnostic,  kFormNmeaRtGimbalDiagnostic,
};

class MenuLayoutTest : public ::testing::Test
{
protected:
    // A free port offset is taken before the other members are built.
    MenuLayoutTest() : ports(FreePortOffset()) {}

    void SetUp() override
    {
        // Clearing stored settings makes each test start from defaults. The System-mode test
        // writes its own value only after this has run.
        QSettings(kSettingsOrganization, kSettingsApplication).clear();
        for (const char* name : kStubWindows)
            registry.Add(name, [](ViewerContext& c, QWidget*) -> TFormZelBase* {
                return new StubWindow(c);
            });
    }

    template <class Form> void Start()
    {
        // Form is TFormMain or TFormZelVy. CreateStartupWindows runs before show, since menu items
        // appear only for windows that exist.
        main = std::make_unique<Form>(context, registry);
        main->CreateStartupWindows();
        // Stopping the main window's Timer1 keeps its periodic work from changing menus during a
        // test.
        main->Timer1->stop();
        main->show();
    }

    QAction* Item(const char* name) const
    {
        // Returns null for a missing item and records the name in the failure. The case loops skip
        // null rows.
        QAction* item = main->MenuItem(QLatin1String(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    QMenu* SubMenu(const char* name) const
    {
        // findChild searches all descendants of the menu bar, so nested submenus are found by
        // object name.
        auto* menu = main->MainMenu1->findChild<QMenu*>(QLatin1String(name));
        EXPECT_NE(menu, nullptr) << name;
        return menu;
    }

    // The visible texts of a menu in order, "-" for a separator.
    static QStringList Shown(const QMenu* menu)
    {
        QStringList texts;
        // Hidden actions are left out, so the list matches what a user would see.
        for (QAction* a : menu->actions())
            if (a->isVisible())
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }

    // Declared first, so it is built before and destroyed after the context and the main window.
    ScopedPortOffset ports;
    // Answers the message boxes the main window opens. Tests queue answers and count the boxes
    // shown.
    ScopedMessageBoxResponder boxes;
    ViewerContext context;
    WindowRegistry registry;
    std::unique_ptr<TFormMain> main;
};

// One row: the action's object name, its expected visibility, and its expected text.
struct ItemCase {
    const char* name;
    bool visible;
    const char* text; // null: not checked
};

} // namespace

TEST_F(MenuLayoutTest, VariantHidesRenamesAndAddsItems)
{
    Start<TFormZelVy>();
    const ItemCase cases[] = {
        {"MenuFormTimeSync", false, nullptr},
        {"MenuFormGeneralData", true, "&Initialize without GNSS..."},
        {"MenuFormSbasSettings", true, "SBAS Settings..."},
        {"MenuFormIdgpsSettings", false, nullptr},
        {"MenuFormEthernetLogging", true, "Ethernet Real-time Port..."},
        {"MenuFormDisplayPort", false, nullptr}, // System mode only
        {"LeverArms1", true, "&Lever Arms && Mounting..."},
        {"TagsMultipath1", true, "&Tags, Multipath && AutoStart..."},
        {"MenuFormCalibrationControl", false, nullptr},
        {"MenuFormZeroVelocityUpdateControl", false, nullptr},
        {"PCCardLogging1", false, nullptr},
        {"MenuFormScsiLogging", true, "Removable Logging Media..."},
        {"MenuFormGpsData", true, "&GNSS Data..."},
        {"MenuFormOmniStarStatus", true, nullptr},
        {"MenuFormAMTControl", false, nullptr}, // System mode only
        {"AuxiliaryGNSS1", false, nullptr},
        {"MenuFormAuxGpsStatus", true, "Auxiliary &1"},
        {"MenuFormPriGpsStatus", true, "&Primary GNSS..."},
        {"MenuFormAuxGpsDiagnostic", true, "&Aux GNSS..."},
        {"MenuFormNmeaRtGimbalDiagnostic", true, "NMEA && Binary Output..."},
        {"LoadZelConfig1", true, "&Load ZEL Config..."},
        {"Standby1", false, nullptr},
        {"Navigate1", false, nullptr},
        {"CalibrationStart1", true, "&Start"},
        {"CalibrationStop1", true, "S&top"},
        {"CalibrationForce1", false, nullptr},
        {"CalibrationSuspend1", false, nullptr},
        {"Connect1", false, nullptr},
        {"Monitor1", false, nullptr},
        {"ToolsSeparator1", false, nullptr},
        {"ConfigureGNSS1", true, "Configure &GNSS"},
        {"ResetGNSS1", true, "Reset G&NSS"},
        {"Contents1", false, nullptr},
        {"UsingHelp1", false, nullptr},
    };
    // A missing item already fails inside Item. Its row is then skipped rather than dereferenced.
    for (const ItemCase& c : cases) {
        QAction* item = Item(c.name);
        if (!item)
            continue;
        EXPECT_EQ(item->isVisible(), c.visible) << c.name;
        // Rows with text check it exactly. In Qt action text "&&" is a literal ampersand and a
        // single "&" marks the shortcut letter.
        if (c.text) {
            EXPECT_EQ(item->text(), c.text) << c.name;
        }
    }
    EXPECT_TRUE(Item("MenuFormAuxGpsDiagnostic")->isEnabled());
    EXPECT_FALSE(Item("Contents1")->isEnabled());
    // In the variant the Mode submenu is hidden, while the generic layout shows it.
    EXPECT_FALSE(SubMenu("MenuMode")->menuAction()->isVisible());
    EXPECT_EQ(main->MainMenu1->findChild<QMenu*>("MenuModemState"), nullptr)
        << "no modem state window";
    // Items wait for their windows.
    EXPECT_EQ(main->MenuItem("MenuFormImuData"), nullptr);
    EXPECT_EQ(main->MenuItem("MenuFormBase2GpsDiagnostic"), nullptr);

    EXPECT_EQ(Shown(main->Menu("File")),
              QStringList({"&Save ZEL Config...", "&Load ZEL Config...", "-", "&Replay Log...", "-",
                           "Save &Message Log...", "-", "E&xit"}));
    EXPECT_EQ(Shown(SubMenu("MenuDAHSCalibrationControl")), QStringList({"&Start", "S&top"}));
    EXPECT_EQ(Shown(SubMenu("MenuRestoreSettings")),
              QStringList({"&User Settings", "&Factory Default"}));
    EXPECT_EQ(Shown(SubMenu("MenuInstallation")),
              QStringList({"&Lever Arms && Mounting...", "&Tags, Multipath && AutoStart..."}));
    EXPECT_EQ(Shown(SubMenu("MenuAuxiliaryGNSS")), QStringList({"Auxiliary &1", "Auxiliary &2"}));
    EXPECT_FALSE(main->Menu("System")->menuAction()->isVisible());
    EXPECT_TRUE(main->Menu("Diagnostics")->menuAction()->isVisible());
}

TEST_F(MenuLayoutTest, SystemModeShowsTheSystemMenuDisplayPortAndAmtControl)
{
    // Storing the default access code under "System" for FormZelVy before Start turns on System
    // mode, which shows the System menu and two items.
    WindowSettings("FormZelVy").setValue("System", qlonglong(TFormMain::kDefaultSystemAccessCode));
    Start<TFormZelVy>();
    EXPECT_TRUE(main->Menu("System")->menuAction()->isVisible());
    EXPECT_TRUE(Item("MenuFormDisplayPort")->isVisible());
    EXPECT_TRUE(Item("MenuFormAMTControl")->isVisible());
    EXPECT_TRUE(SubMenu("MenuAuxiliaryGNSS")->menuAction()->isVisible());
}

TEST_F(MenuLayoutTest, TheGenericLayoutKeepsItsOwnItems)
{
    Start<TFormMain>();
    const ItemCase cases[] = {
        {"MenuFormTimeSync", true, nullptr},
        {"MenuFormGeneralData", true, "&General Data..."},
        {"MenuFormSbasSettings", false, nullptr},
        {"MenuFormEthernetLogging", false, nullptr},
        {"MenuFormCalibrationControl", true, nullptr},
        {"MenuFormZeroVelocityUpdateControl", true, nullptr},
        {"PCCardLogging1", true, nullptr},
        {"MenuFormScsiLogging", true, "&SCSI Logging..."},
        {"MenuFormGpsData", true, "&GPS Data..."},
        {"AuxiliaryGNSS1", true, nullptr},
        {"MenuFormAuxGpsStatus", false, nullptr},
        {"MenuFormBaseGpsDiagnostic", false, nullptr},
        {"LoadZelConfig1", false, nullptr},
        {"Standby1", true, nullptr},
        {"CalibrationForce1", true, nullptr},
        {"Connect1", true, nullptr},
        {"ConfigureGNSS1", true, "Configure &GPS"},
        {"Contents1", true, nullptr},
    };
    for (const ItemCase& c : cases) {
        QAction* item = Item(c.name);
        if (!item)
            continue;
        EXPECT_EQ(item->isVisible(), c.visible) << c.name;
        if (c.text) {
            EXPECT_EQ(item->text(), c.text) << c.name;
        }
    }
    // These items are visible but disabled in the generic layout.
    EXPECT_FALSE(Item("MenuFormZeroVelocityUpdateControl")->isEnabled());
    EXPECT_FALSE(Item("MenuFormAuxGpsDiagnostic")->isEnabled());
    EXPECT_TRUE(SubMenu("MenuMode")->menuAction()->isVisible());
    EXPECT_EQ(main->ModeText(), "Standby") << "the Standby item is checked at show";
}

TEST_F(MenuLayoutTest, InstallationItemsOpenTheirTabAndBaseButtonsReachTheOutputPorts)
{
    Start<TFormZelVy>();
    auto* installation = context.windows.Find<StubWindow>("FormInstallation");
    ASSERT_NE(installation, nullptr);
    // Tags is triggered first and Lever Arms second, so the recorded pages are 2 then 0, and each
    // opens the dialog modally.
    Item("TagsMultipath1")->trigger();
    Item("LeverArms1")->trigger();
    EXPECT_EQ(installation->pages, (std::vector<int>{2, 0}));
    EXPECT_EQ(installation->modalRuns, 2) << "a settings dialog runs modally";
    // Choosing an item does not leave it checked.
    EXPECT_FALSE(Item("LeverArms1")->isChecked());

    auto* outputPorts = context.windows.Find<StubWindow>("FormOutputPort");
    ASSERT_NE(outputPorts, nullptr);
    EXPECT_FALSE(main->ToolButtonModemBase1->isEnabled()) << "until Message 37 says modem";
    // The button is enabled by hand to stand in for the modem report.
    main->ToolButtonModemBase1->setEnabled(true);
    main->ToolButtonModemBase1->click();
    // Base 1 goes through a button click and base 2 through the handler directly. Both reach the
    // output port window with port 3.
    main->HandleBase2Click();
    EXPECT_EQ(outputPorts->bases, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
}

TEST_F(MenuLayoutTest, CheckedItemsShowTheStateNotTheClick)
{
    Start<TFormMain>();
    ASSERT_TRUE(main->Standby1->isChecked());
    // Cancel refuses the mode change. One box is shown and Standby keeps its check mark.
    boxes.QueueAnswer(kIdCancel);
    main->Standby1->trigger();
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(main->Standby1->isChecked());
    // Triggering Navigate1 does not check it; the check follows the reported mode.
    main->Navigate1->trigger();
    EXPECT_FALSE(main->Navigate1->isChecked()) << "checked only by a mode report";
}

namespace {

} // namespace

// The vehicle summary adds Delete Files after Shutdown.
TEST_F(MenuLayoutTest, AnItemAddedLaterGoesWhereItsOrderSays)
{
    Start<TFormZelVy>();
    // Hidden Tools items drop out of the list. The variant's Delete Files comes last, after
    // Shutdown.
    EXPECT_EQ(Shown(main->Menu("Tools")),
              QStringList({"-", "Configure &GNSS", "Reset G&NSS", "-", "Reset &DAHS", "&Reset",
                           "S&hutdown", "Delete Files"}));
}
