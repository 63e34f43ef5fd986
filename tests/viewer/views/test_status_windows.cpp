// Status windows built on the table-driven base, fed groups built in the
// test through the real registry and dispatch (offscreen): their texts,
// bad input, reset, hidden windows, and the rules a table cannot say.
#include "byte_stream.h"
#include "form_dahs_solution.h"
#include "form_imu_data.h"
#include "form_statistics.h"
#include "kar_data.h"
#include "load_chart.h"
#include "navigation_groups.h"
#include "process_status_groups.h"
#include "record_buffers.h"
#include "sbas_settings.h"
#include "status_groups.h"
#include "status_window_fixture.h"
#include "test_support.h"
#include "view_windows.h"
#include "viewer_context.h"
#include "window_registry.h"

#include <QGroupBox>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

#include <vector>

namespace {

const char* const kImuLabels[] = {
    "DeltaVelocityX", "DeltaVelocityY", "DeltaVelocityZ", "DeltaAngleX", "DeltaAngleY",
    "DeltaAngleZ",    "DataStatus",     "ImuType",        "DataRate",
};

class StatusWindowTest : public StatusWindowFixture
{
protected:
    static void Fill(CGroup4& imu, unsigned char status, unsigned char rate)
    {
        imu.Detla_velocity.X.Set(-12);
        imu.Detla_velocity.Y.Set(0);
        imu.Detla_velocity.Z.Set(2147483646);
        imu.Detla_angle.X.Set(7);
        imu.Detla_angle.Y.Set(-8);
        imu.Detla_angle.Z.Set(9);
        imu.Bad_raw_IMU_frame_status.Set(status);
        imu.IMU_type.Set(17);
        imu.Data_rate.Set(rate);
    }
};

} // namespace

TEST_F(StatusWindowTest, ImuDataTexts)
{
    auto* window = Create<TFormImuData>(kFormImuData);
    ASSERT_NE(window, nullptr);
    window->show();
    EXPECT_EQ(window->windowTitle(), "IMU Data");
    const struct {
        unsigned char status, rate;
        const char *statusText, *rateText;
    } cases[] = {
        {0, 0, "Good", "50 Hz"},
        {1, 1, "1 Bad Frame", "100 Hz"},
        {2, 2, "2 Bad Frames", "200 Hz"},
        {3, 3, "2 Bad Frames", "400 Hz"},
        {4, 4, "3 Bad Frames", "125 Hz"},
        {7, 5, "3 Bad Frames", "500 Hz"},
        {0x40, 6, "Unknown: 64", "250 Hz"},
        {0, 7, "Good", "300 Hz"},
        {0, 8, "Good", "Unknown: 8"},
        {0, 9, "Good", "Unknown: 9"},
        {0, 0xFF, "Good", "N/A"},
    };
    for (const auto& c : cases) {
        CGroup4 imu;
        Fill(imu, c.status, c.rate);
        Dispatch(imu);
        EXPECT_EQ(Text(window, "DataStatus"), c.statusText) << int(c.status);
        EXPECT_EQ(Text(window, "DataRate"), c.rateText) << int(c.rate);
    }
    EXPECT_EQ(Text(window, "DeltaVelocityX"), "-12");
    EXPECT_EQ(Text(window, "DeltaVelocityZ"), "2147483646");
    EXPECT_EQ(Text(window, "DeltaAngleY"), "-8");
    EXPECT_EQ(Text(window, "ImuType"), "17");
}

TEST_F(StatusWindowTest, ImuDataShortGroupAndReset)
{
    auto* window = Create<TFormImuData>(kFormImuData);
    window->show();
    for (const char* label : kImuLabels)
        EXPECT_EQ(Text(window, label), "") << "empty from creation: " << label;

    CGroup4 imu;
    Fill(imu, 0, 2);
    Dispatch(imu);
    ASSERT_EQ(Text(window, "DataRate"), "200 Hz");

    // A group whose byte count ends before "Data Rate" (26 data bytes, no pad).
    imu.Data_rate.Set(1);
    imu.Set_checksum();
    const unsigned char* data = imu.Group_data.Get_data_pointer();
    Dispatch(GroupImage(4, std::vector<unsigned char>(data, data + 26)));
    EXPECT_EQ(Text(window, "DataRate"), "N/A") << "not the previous record's rate";
    EXPECT_EQ(Text(window, "ImuType"), "17");
    EXPECT_EQ(Text(window, "DataStatus"), "Good");

    EXPECT_FALSE(window->ResetData(1));
    EXPECT_EQ(Text(window, "ImuType"), "17");
    EXPECT_TRUE(window->ResetData(0));
    for (const char* label : kImuLabels)
        EXPECT_EQ(Text(window, label), "") << label;
    context.windows.PaintFrame();
    EXPECT_EQ(Text(window, "ImuType"), "") << "the old ZEL's values are not painted again";
}

TEST_F(StatusWindowTest, HiddenWindowKeepsItsStateAndShowsTheLatestWhenShown)
{
    auto* window = Create<TFormImuData>(kFormImuData);
    ASSERT_FALSE(window->isVisible());
    CGroup4 first;
    Fill(first, 0, 1);
    Dispatch(first);
    CGroup4 latest;
    Fill(latest, 1, 3);
    Dispatch(latest);
    EXPECT_EQ(Text(window, "DataRate"), "") << "a hidden window paints nothing";
    EXPECT_TRUE(window->Dirty());

    window->show();
    EXPECT_EQ(Text(window, "DataRate"), "400 Hz");
    EXPECT_EQ(Text(window, "DataStatus"), "1 Bad Frame");

    // Hidden again, it still takes every record in.
    window->hide();
    CGroup4 after;
    Fill(after, 2, 0);
    Dispatch(after);
    window->show();
    EXPECT_EQ(Text(window, "DataRate"), "50 Hz");
}

TEST_F(StatusWindowTest, StatisticsKeepsTheVersionCodesInTheOptions)
{
    const struct {
        const char* text;
        unsigned char dac;
        std::uint32_t primary, secondary;
    } cases[] = {
        {"ZEL 5.2 DAC PGPS17 SGPS4", 1, 17, 4},
        {"ZEL 5.2 PGPS1234567890", 0, 123456789, 0}, // at most 9 digits
        {"ZEL 5.2 PGPS SGPSx", 0, 0, 0},             // letters without a number
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Version_number_after(c.text, "PGPS"), c.primary) << c.text;
        EXPECT_EQ(Version_number_after(c.text, "SGPS"), c.secondary) << c.text;
    }

    auto* window = Create<TFormStatistics>(kFormStatistics);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(context.options.primaryReceiverModel, 255u) << "unknown until Group 99 comes";
    CGroup99 version;
    // After the first NUL nothing counts.
    std::memcpy(version.System_version_and_options.Get_data_pointer(), "ZEL DAC PGPS12\0SGPS7", 20);
    version.Pri_gps_version.Set_text("OEM 7.1");
    version.Number_of_runs.Set(42);
    Dispatch(version);
    EXPECT_EQ(context.options.dacVersion, 1);
    EXPECT_EQ(context.options.primaryReceiverModel, 12u);
    EXPECT_EQ(context.options.secondaryReceiverModel, 0u);
    window->show();
    EXPECT_EQ(Text(window, "SystemVersion"), "ZEL DAC PGPS12");
    EXPECT_EQ(Text(window, "PriGpsVersion"), "OEM 7.1");
    EXPECT_EQ(Text(window, "NumberOfRuns"), "42");
}

TEST_F(StatusWindowTest, SystemStatisticsChartsTheLoad)
{
    auto* window = Create<TFormStatisticsStatus>(kFormStatisticsStatus);
    ASSERT_NE(window, nullptr);
    window->show();
    CGroup20005 load;
    load.Current_CPU_load.Set(37);
    load.Average_CPU_load.Set(20);
    load.Maximum_CPU_load.Set(99);
    load.Minimum_CPU_load.Set(0xFFFF); // not available
    Dispatch(load);
    EXPECT_EQ(Text(window, "CurrentCpuLoad"), "37");
    EXPECT_EQ(Text(window, "MinimumCpuLoad"), "N/A");
    EXPECT_EQ(window->Chart1->Load(0), 37.0);
    EXPECT_EQ(window->Chart1->Load(2), 99.0);
    EXPECT_EQ(window->Chart1->Load(3), 0.0);
    window->ResetData(0);
    EXPECT_EQ(window->Chart1->Load(0), 0.0);
    EXPECT_EQ(Text(window, "CurrentCpuLoad"), "");
}

TEST(AmbiguityStatus, SlipThenSearchingThenFixed)
{
    CKar_data search;
    unsigned char buffer[128] = {};
    search.Bind(buffer);
    search.Cycle_slip_flags.Set(0b0011);
    search.Ambiguities_error_status.Set(0b0110);
    const char* const expected[] = {"Slip", "Slip", "Searching", "Fixed"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Ambiguity_status_text(search, row), expected[row]) << row;
}

namespace {

class SbasStandIn : public TFormZelView, public ISbasSettings
{
public:
    explicit SbasStandIn(ViewerContext& context) : TFormZelView(context)
    {
        setObjectName(kFormSbasSettings);
    }
    int PrivateServiceIndex() const override { return index; }
    int index = -1;
};

} // namespace

TEST_F(StatusWindowTest, DgpsStatusHidesTheHpXpBoxForTheFirstPrivateService)
{
    auto* window = Create<TFormZelView>(kFormOmniStarStatus);
    ASSERT_NE(window, nullptr);
    auto* box = window->findChild<QGroupBox*>("GroupBoxHpXp");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "HP/XP Status");
    window->ShowView();
    EXPECT_TRUE(box->isVisible()) << "without the SBAS dialog";
    window->hide();

    SbasStandIn sbas(context);
    for (const auto& [index, shown] : {std::pair{0, false}, {3, true}, {0, false}, {-1, true}}) {
        sbas.index = index;
        window->ShowView();
        EXPECT_EQ(box->isVisible(), shown) << index;
        window->hide();
    }
}
