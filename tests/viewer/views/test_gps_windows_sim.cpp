// The GNSS windows against a simulated ZEL in-process, opened through their
// menu items as controller.
#include "float_gauge.h"
#include "form_aux_gps_data.h"
#include "form_gps_and_nav_data.h"
#include "form_gps_data.h"
#include "sky_plot.h"
#include "status_window_sim.h"
#include "vehicle_model.h"
#include "window_names.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

namespace {

// Each entry pairs a window name with a list of names passed to the shared simulated-window test,
// which runs once per entry.
const SimWindow kWindows[] = {
    {kFormGpsData, {}},
    // Group 20 is not among what the window asks for.
    {kFormGpsAndNavData, {"BaselineLength"}},
};

// Sixty satellites, and GNSS lost for a stretch after 40 s.
class GpsDataSimTest : public StatusWindowSimTest
{
protected:
    // The options are set before the base SetUp so that the simulation starts with sixty
    // satellites and dead reckoning at 40.
    void SetUp() override
    {
        options.satellites = 60;
        options.drAt = 40;
        StatusWindowSimTest::SetUp();
    }

    // Absent cells read as an empty string, as in the offscreen fixture.
    QString Cell(const TFormGpsData& window, int row, int column) const
    {
        const QTableWidgetItem* item = window.primarySvData->item(row, column);
        return item ? item->text() : QString();
    }
};

} // namespace

// The shared body is inherited from StatusWindowSimTest and runs for each kWindows entry.
TEST_P(StatusWindowSimTest, OpensAsksForItsGroupsFillsAndFollows)
{
    OpensAsksForItsGroupsFillsAndFollows();
}

// Test names come from the window name of each parameter.
INSTANTIATE_TEST_SUITE_P(Windows, StatusWindowSimTest, ::testing::ValuesIn(kWindows),
                         [](const auto& window) { return std::string(window.param.name); });

TEST_P(GpsDataSimTest, EverySatelliteLegendAuxTabAndDeadReckoning)
{
    // The window is opened from its menu item only after the display check countdown reaches zero.
    // Opening it must then request Groups 7, 11, 12 and 13.
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Run([&] { return main->DisplayCheckCountdown() == 0; }));
    main->MenuItem(QStringLiteral("Menu") + kFormGpsData)->trigger();
    auto* window = context.windows.Find<TFormGpsData>(kFormGpsData);
    ASSERT_NE(window, nullptr);
    for (unsigned short group : {7, 11, 12, 13})
        EXPECT_TRUE(Run([&] { return unit->DisplayGroups().contains(group); })) << group;

    // All 60 satellites fill row 0 of every column and are all plotted across the series. GLONASS
    // satellites are present, so the legend shows.
    ASSERT_TRUE(Run([&] { return window->Chart1->CountText() == "60 Satellites"; }));
    EXPECT_EQ(window->primarySvData->columnCount(), 61);
    for (int column = 1; column <= 60; ++column)
        EXPECT_FALSE(Cell(*window, 0, column).isEmpty()) << column;
    int plotted = 0;
    for (int series = 0; series < window->Chart1->SeriesCount(); ++series)
        plotted += static_cast<int>(window->Chart1->Points(series).size());
    EXPECT_EQ(plotted, 60);
    EXPECT_GT(window->Count(kGlonass), 0);
    EXPECT_FALSE(window->Chart1->Legend().empty());
    // The signal level in row 4 of the first satellite has to change under the simulation.
    const QString snr = Cell(*window, 4, 1);
    EXPECT_TRUE(Run([&] { return Cell(*window, 4, 1) != snr; })) << "signal levels move";

    // Dead reckoning empties the selected receiver until GNSS is back.
    EXPECT_TRUE(Run([&] { return window->Chart1->CountText() == "No Nav Data"; }));
    EXPECT_TRUE(Run([&] { return window->Chart1->CountText() == "60 Satellites"; }));

    // On the aux 1 tab the title is seen both in use and not in use. Lamps are checked in the
    // second state.
    window->TabControl1->setCurrentIndex(2);
    const auto title = [&] { return window->Chart1->chart()->title(); };
    EXPECT_TRUE(Run([&] { return title() == "Auxiliary 1 (In Use)"; }));
    EXPECT_TRUE(Run([&] { return title() == "Auxiliary 1 (Not In Use)"; }));
    EXPECT_FALSE(window->nmeaLamps[0]->State()) << "lamps are off while not in use";

    // ZEL announces aux 1 in its maker's protocol: the station ID names the
    // correction mode and the station. Aux 2 reads NMEA: the mode and the number.
    EXPECT_TRUE(Run([&] {
        return window->primaryMode->text() == "WAAS/EGNOS Single Freq." &&
               window->primaryDgpsRefStationId->text() == "INMARSAT Americas";
    })) << window->primaryMode->text().toStdString();
    // Tab 3 is auxiliary 2, read as NMEA: a plain mode text and station number 102.
    window->TabControl1->setCurrentIndex(3);
    EXPECT_TRUE(Run([&] {
        return window->primaryMode->text() == "3-D C/A mode" &&
               window->primaryDgpsRefStationId->text() == "102";
    })) << window->primaryMode->text().toStdString();
}

// Only the GNSS data window runs this suite.
INSTANTIATE_TEST_SUITE_P(Gnss, GpsDataSimTest, ::testing::Values(SimWindow{kFormGpsData, {}}),
                         [](const auto& window) { return std::string(window.param.name); });

// Fifteen satellites: the text counts them all, the plot shows twelve.
class GpsAndNavDataSimTest : public StatusWindowSimTest
{
protected:
    void SetUp() override
    {
        // Fifteen satellites exceed the twelve the plot shows.
        options.satellites = 15;
        StatusWindowSimTest::SetUp();
    }
};

// The unit is advanced one second at a time, and the latitude must change after each step.
TEST_P(GpsAndNavDataSimTest, FollowsTheDrive)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Run([&] { return main->DisplayCheckCountdown() == 0; }));
    main->MenuItem(QStringLiteral("Menu") + kFormGpsAndNavData)->trigger();
    auto* window = context.windows.Find<TFormGpsAndNavData>(kFormGpsAndNavData);
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(Run([&] { return window->Chart1->CountText() == "15 Satellites"; }));
    EXPECT_EQ(window->Chart1->Points(0).size(), 12u);
    const auto latitude = [&] { return window->findChild<QLabel*>("Latitude")->text(); };
    ASSERT_TRUE(Run([&] { return !latitude().isEmpty() && latitude() != "N/A"; }));
    for (int second = 0; second < 3; ++second) {
        const QString before = latitude();
        unit->Advance(1.0);
        EXPECT_TRUE(Run([&] { return latitude() != before; })) << "second " << second;
    }
    // Speed bounds are the model's mean speed plus or minus its swing, times 3.6, with half a unit
    // of slack.
    const double slowest = (VehicleModel::kMeanSpeed - VehicleModel::kSpeedSwing) * 3.6;
    const double fastest = (VehicleModel::kMeanSpeed + VehicleModel::kSpeedSwing) * 3.6;
    EXPECT_GE(window->GaugeVesselSpeed->Position(), slowest - 0.5);
    EXPECT_LE(window->GaugeVesselSpeed->Position(), fastest + 0.5);
}

INSTANTIATE_TEST_SUITE_P(Gnss, GpsAndNavDataSimTest,
                         ::testing::Values(SimWindow{kFormGpsAndNavData, {}}),
                         [](const auto& window) { return std::string(window.param.name); });

// The raw groups on the display port from power-up: the raw window does not
// ask for them itself.
class AuxGpsDataSimTest : public StatusWindowSimTest
{
protected:
    void SetUp() override
    {
        // Groups 23 and 24 are on the display port from power-up, since the raw window does not
        // request them.
        options.displayGroups = {1, 2, 3, 10, 23, 24};
        StatusWindowSimTest::SetUp();
    }
};

// The raw window is reached through the button on the GNSS window's aux 1 tab. It must show a
// byte-count header and a $GP sentence.
TEST_P(AuxGpsDataSimTest, RawAuxiliaryDataFromTheGnssDataWindow)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Run([&] { return main->DisplayCheckCountdown() == 0; }));
    main->MenuItem(QStringLiteral("Menu") + kFormGpsData)->trigger();
    auto* gnss = context.windows.Find<TFormGpsData>(kFormGpsData);
    ASSERT_NE(gnss, nullptr);
    gnss->TabControl1->setCurrentIndex(2);
    ASSERT_TRUE(gnss->ButtonRawData->isVisible());
    gnss->ButtonRawData->click();
    auto* raw = context.windows.Find<TFormAuxGpsData>(kFormAuxGpsData);
    ASSERT_NE(raw, nullptr);
    EXPECT_TRUE(raw->isVisible());

    const auto lines = [&] {
        QStringList all;
        for (int i = 0; i < raw->ListBox1->count(); ++i)
            all << raw->ListBox1->item(i)->text();
        return all;
    };
    ASSERT_TRUE(Run([&] {
        const QStringList all = lines();
        return std::any_of(all.begin(), all.end(),
                           [](const QString& line) { return line.endsWith(" bytes"); }) &&
               std::any_of(all.begin(), all.end(),
                           [](const QString& line) { return line.startsWith("$GP"); });
    }));
    // While stopped the list must stay unchanged through 25 Run steps. After the second click it
    // must grow.
    raw->ButtonStop->click();
    const QStringList frozen = lines();
    int steps = 0;
    Run([&] { return ++steps > 25; }); // five seconds of records
    EXPECT_EQ(lines(), frozen) << "stopped";
    raw->ButtonStop->click();
    EXPECT_TRUE(Run([&] { return lines().size() > frozen.size(); })) << "started again";
}

// Only the GNSS data window runs this suite, because it opens the raw window.
INSTANTIATE_TEST_SUITE_P(Gnss, AuxGpsDataSimTest, ::testing::Values(SimWindow{kFormGpsData, {}}),
                         [](const auto& window) { return std::string(window.param.name); });
