// The faults window: lamps driven by their tables, tab markers, the IMU and
// receiver tabs by type, disabled lamps, the base lamps, reset; and the
// FDIR walk of a simulated ZEL.
#include "form_faults.h"
#include "gps_data.h"
#include "led_image.h"
#include "message34.h"
#include "messages_setup.h"
#include "navigation_groups.h"
#include "navigator_window_fixture.h"
#include "status_groups.h"
#include "window_names.h"

#include <QGroupBox>
#include <QTabWidget>

#include <map>
#include <set>

namespace {

// SetUp creates and shows the faults window. The helpers read a lamp's State (true counts as red),
// its enablement and the PageControl1 tabs, and build groups 4, 10 and 3 with only the fields a
// test varies.
class FaultsTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        window = Create<TFormFaults>(kFormFaults);
        ASSERT_NE(window, nullptr);
        window->show();
    }

    bool Red(unsigned lamp) const { return window->Lamp(lamp)->State(); }
    bool Enabled(unsigned lamp) const { return window->Lamp(lamp)->isEnabled(); }
    QString TabText(int tab) const { return window->PageControl1->tabText(tab); }
    bool TabShown(int tab) const { return window->PageControl1->isTabVisible(tab); }

    void SendImu(unsigned char type, unsigned short status)
    {
        CGroup4 imu;
        imu.IMU_type.Set(type);
        imu.IMU_status.Set(status);
        Dispatch(imu);
    }
    // Bit 8 of status B is set before the caller's changes, so an otherwise empty record reads as
    // valid installation parameters. A case that sets status B, such as "B bit 8 clear", overrides
    // it because set runs afterwards.
    void SendFdir(const std::function<void(CGroup10&)>& set)
    {
        CGroup10 fdir;
        fdir.General_status_B.Set(1u << 8); // installation parameters valid
        set(fdir);
        Dispatch(fdir);
    }
    // Set_counts runs before the fields are set, so type, mode and status land at the places of a
    // record of that count. The window must find them there.
    void SendPrimary(unsigned short type, unsigned char mode, unsigned long status)
    {
        // As ZEL sends it: laid out for the satellites it holds, so the
        // fields after them are not at their full-capacity places.
        CGroup3 gps;
        gps.Set_counts(4);
        gps.GPS_type.Set(type);
        gps.GPS_mode.Set(mode);
        gps.GPS_status.Set(status);
        Dispatch(gps);
    }

    // Stays null until SetUp. A failed ASSERT in SetUp ends the test before the body uses it.
    TFormFaults* window = nullptr;
};

} // namespace

TEST_F(FaultsTest, ImuTypesPickTheTabAndTheWord)
{
    // Each case gives the tab that must be visible, the lamps on it that must be red, and the box
    // caption. The caption's status depends on the type: type 30 shows 0x0001 as itself, type 64
    // shows 0xC00F as 0xC000, and type 5 shows 0xFFFF as 0x0000. Type 1 hides both tabs.
    const struct {
        unsigned char type;
        unsigned short status;
        int tab; // -1: both hidden
        std::set<unsigned> red;
        const char* caption;
    } cases[] = {
        {30, 0x0008, TFormFaults::kHg1700, {}, "HG1700 Status: 0x0000"},
        {30, 0x0001, TFormFaults::kHg1700, {120}, "HG1700 Status: 0x0001"},
        {5, 0xFFFF, TFormFaults::kHg1700, {}, "HG1700 Status: 0x0000"},
        {17, 0x0C00, TFormFaults::kHg1700, {130, 131}, "HG1700 Status: 0x0C00"},
        {64, 0xC00F, TFormFaults::kHg1700, {134, 135}, "HG1700 Status: 0xC000"},
        {2, 0x4001, TFormFaults::kLn200, {100, 114}, "LN200 Status: 0x4001"},
        {1, 0xFFFF, -1, {}, nullptr},
    };
    for (const auto& c : cases) {
        SendImu(c.type, c.status);
        EXPECT_EQ(TabShown(TFormFaults::kLn200), c.tab == TFormFaults::kLn200) << int(c.type);
        EXPECT_EQ(TabShown(TFormFaults::kHg1700), c.tab == TFormFaults::kHg1700) << int(c.type);
        if (c.tab < 0)
            continue;
        EXPECT_EQ(TabText(c.tab), QStringLiteral("IMU %1").arg(c.type));
        // The LN200 lamps are 100 to 114 and the HG1700 lamps 120 to 135. Every lamp in the range
        // is checked, so a lamp lit wrongly fails as well as one left dark.
        const unsigned first = c.tab == TFormFaults::kLn200 ? 100 : 120;
        const unsigned count = c.tab == TFormFaults::kLn200 ? 15 : 16;
        for (unsigned n = first; n < first + count; ++n)
            EXPECT_EQ(Red(n), c.red.count(n) == 1) << int(c.type) << " lamp " << n;
        const char* box = c.tab == TFormFaults::kLn200 ? "GroupBoxLn200" : "GroupBoxHg1700";
        EXPECT_EQ(window->findChild<QGroupBox*>(box)->title(), c.caption);
    }
}

TEST_F(FaultsTest, StatusWordsLightTheirLampsAndMarkTheGeneralTab)
{
    // With only bit 8 of B set, the caption starts with a space and lamp 140 shows red.
    SendFdir([](CGroup10&) {});
    EXPECT_EQ(TabText(TFormFaults::kGeneral), " General") << "no fault: a space";
    EXPECT_FALSE(Red(41));
    EXPECT_TRUE(Red(140)) << "a correction not in use shows red";

    // Each case sets one word, and lamps 1 to 99 are all checked, so each case lists every lamp it
    // expects red. For example, 0x9 in level 5 lights lamps 4 and 5, and 0x14 in level 4 lights 42
    // and 63.
    const struct {
        const char* what;
        std::function<void(CGroup10&)> set;
        std::set<unsigned> red;
    } cases[] = {
        {"B bit 8 clear", [](CGroup10& g) { g.General_status_B.Set(0); }, {41}},
        {"accelerometer bias, each bit", [](CGroup10& g) { g.FDIR_level_5_status.Set(0x2); }, {4}},
        {"accelerometer and gyro", [](CGroup10& g) { g.FDIR_level_5_status.Set(0x9); }, {4, 5}},
        {"level 1 bit 31", [](CGroup10& g) { g.FDIR_level_1_status.Set(1ul << 31); }, {40}},
        {"level 4 bits 2, 4", [](CGroup10& g) { g.FDIR_level_4_status.Set(0x14); }, {42, 63}},
        {"CPU threshold 2", [](CGroup10& g) { g.General_status_A.Set(1ul << 21); }, {56}},
    };
    for (const auto& c : cases) {
        SendFdir(c.set);
        // The General tab's lamps (60, "Data in Use", is inverted: below).
        for (unsigned n = 1; n < 100; ++n) {
            // A number with no lamp returns null and is skipped, so the loop needs no list of
            // existing lamps.
            if (window->Lamp(n) && n != 60) {
                EXPECT_EQ(Red(n), c.red.count(n) == 1) << c.what << ": lamp " << n;
            }
        }
        EXPECT_EQ(TabText(TFormFaults::kGeneral), "*General") << c.what;
    }
    // A correction in use shows green, and marks the tab all the same.
    SendFdir([](CGroup10& g) { g.General_status_C.Set(1ul << 9); });
    EXPECT_FALSE(Red(143));
    EXPECT_TRUE(Red(140));
    EXPECT_EQ(TabText(TFormFaults::kGeneral), "*General");
    SendFdir([](CGroup10&) {});
    EXPECT_EQ(TabText(TFormFaults::kGeneral), " General");
}

TEST_F(FaultsTest, ImuTypeZeroAndGpsModeZeroDisableTheirLamps)
{
    // IMU type 0 disables lamps 1 to 5 and a nonzero type enables them again. GPS mode 0 disables
    // lamps 12 and 17 in the same way.
    SendImu(0, 0);
    for (unsigned n : {1u, 2u, 3u, 4u, 5u})
        EXPECT_FALSE(Enabled(n)) << n;
    SendImu(17, 0);
    for (unsigned n : {1u, 2u, 3u, 4u, 5u})
        EXPECT_TRUE(Enabled(n)) << n;

    SendPrimary(17, 0, 0);
    EXPECT_FALSE(Enabled(12));
    EXPECT_FALSE(Enabled(17));
    SendPrimary(17, 2, 0);
    EXPECT_TRUE(Enabled(12));
    EXPECT_TRUE(Enabled(17));
}

TEST_F(FaultsTest, ReceiverFaultLatchesUntilAnotherZelIsSelected)
{
    EXPECT_FALSE(TabShown(TFormFaults::kPrimary));
    // b3 = 3 (PDOP), b2 = 0x10 (antenna feed line), b1 = 0, b0 = 0.
    SendPrimary(8, 2, 0x03100000ul);
    ASSERT_TRUE(TabShown(TFormFaults::kPrimary));
    // The tab appears only once a primary record arrives. Its caption carries type 8 and the "*"
    // mark.
    EXPECT_EQ(TabText(TFormFaults::kPrimary), "*Primary GPS 8");
    EXPECT_TRUE(Red(151));
    EXPECT_EQ(Text(window, "PrimaryStatus1"), "PDOP is too high");
    EXPECT_EQ(window->findChild<QGroupBox*>("GroupBoxPrimaryStatus1")->title(),
              "Receiver Status: 0x03100000");

    // Top byte 0x0D (13) has no text and lamp 151 clears, but the mark stays: the fault is
    // latched. Mode 0 shows the caption unmarked, and mode 2 with a clear status marks it again.
    SendPrimary(8, 2, 0x0D000000ul);
    EXPECT_FALSE(Red(151));
    EXPECT_EQ(Text(window, "PrimaryStatus1"), "Unknown: 13");
    EXPECT_EQ(TabText(TFormFaults::kPrimary), "*Primary GPS 8") << "latched";
    SendPrimary(8, 0, 0);
    EXPECT_EQ(TabText(TFormFaults::kPrimary), " Primary GPS 8") << "not while the mode is 0";
    SendPrimary(8, 2, 0);
    EXPECT_EQ(TabText(TFormFaults::kPrimary), "*Primary GPS 8");

    // Another ZEL: its receiver never had the fault.
    EXPECT_TRUE(window->ResetData(0));
    EXPECT_FALSE(TabShown(TFormFaults::kPrimary));
    SendPrimary(8, 2, 0);
    EXPECT_EQ(TabText(TFormFaults::kPrimary), " Primary GPS 8");

    // Type 9: the second box with the status as one character.
    CGroup11 secondary;
    secondary.Set_counts(7);
    secondary.GPS_type.Set(9);
    secondary.GPS_status.Set(0x41000000ul);
    Dispatch(secondary);
    EXPECT_EQ(TabText(TFormFaults::kSecondary), " Secondary GPS 9");
    EXPECT_EQ(Text(window, "SecondaryStatus2"), "A");
    EXPECT_TRUE(window->findChild<QGroupBox*>("GroupBoxSecondaryStatus1")->isHidden());
}

TEST_F(FaultsTest, BaseLampsFollowTheBaseInUse)
{
    // Message 34's second port entry gets input selection 4, and message 37 sets port 1's input
    // data type. With type 0 the base lamps 144 and 140 are disabled; with type 2 they are
    // enabled.
    CMessage34 ports;
    ports.Set_counts(2);
    ports.Port_parameters.Get_item(1).Input_selection.Set(4);
    DispatchMessage(ports);
    CMessage37 base1;
    base1.Input_data_type_port1.Set(0);
    DispatchMessage(base1);
    EXPECT_FALSE(Enabled(144));
    EXPECT_FALSE(Enabled(140));
    base1.Input_data_type_port1.Set(2);
    DispatchMessage(base1);
    EXPECT_TRUE(Enabled(144));
    EXPECT_TRUE(Enabled(140));
}

namespace {

class FaultsSimTest : public SimFixture
{
protected:
    // Configure runs in SetUp before the unit is created, so the scenario applies from the start.
    void Configure(SimOptions& o) override { o.faultScenario = QStringLiteral("fdir-walk"); }
};

} // namespace

TEST_F(FaultsSimTest, FdirWalkTurnsEveryFaultLampRedOnceAndBack)
{
    ASSERT_TRUE(Connect());
    auto* window = context.windows.Find<TFormFaults>(kFormFaults);
    ASSERT_NE(window, nullptr) << "created at start";
    window->show();
    // Lamps of the FDIR words (the General tab's, bar the status words A to C).
    std::map<unsigned, int> seen; // 0 not yet red, 1 red, 2 red and back
    // Lamps 41, 55, 56 and 60 are left out: the status-word lamps and lamp 60, which is inverted.
    for (unsigned n = 1; n < 100; ++n)
        if (window->Lamp(n) && n != 41 && n != 55 && n != 56 && n != 60)
            seen[n] = 0;
    bool marked = false;
    bool unmarked = false;
    // Run calls this before each step and once more at the end. Each lamp only moves forward, from
    // 0 to 1 when red and from 1 to 2 when no longer red, so blinking counts once. The flags
    // record a "*" and then a later " " on the General tab.
    const auto walked = [&] {
        for (auto& [lamp, state] : seen) {
            const bool red = window->Lamp(lamp)->State();
            if (state == 0 && red)
                state = 1;
            else if (state == 1 && !red)
                state = 2;
        }
        const QString tab = window->PageControl1->tabText(TFormFaults::kGeneral);
        marked = marked || tab.startsWith('*');
        unmarked = unmarked || (marked && tab.startsWith(' '));
        return std::all_of(seen.begin(), seen.end(), [](const auto& s) { return s.second == 2; });
    };
    // Allows up to 500 one-second steps. The loop below names any lamp left at 0 or 1.
    EXPECT_TRUE(Run(walked, 500, 1.0));
    for (const auto& [lamp, state] : seen)
        EXPECT_EQ(state, 2) << "lamp " << lamp;
    EXPECT_TRUE(marked && unmarked) << "the General tab's marker follows";
    // Lamp 41 must be off at the end, with bit 8 of B set in normal running.
    EXPECT_FALSE(window->Lamp(41)->State()) << "installation parameters valid in normal running";
}
