// The GNSS data window and the GNSS and navigation data window fed groups built in the test through
// the real registry and dispatch (offscreen): the receiver rules, the satellite table, the sky plot
// and the tabs.
#include "float_gauge.h"
#include "form_aux_gps_data.h"
#include "form_gps_and_nav_data.h"
#include "form_gps_data.h"
#include "gps_aux_data.h"
#include "gps_data.h"
#include "gps_raw_data.h"
#include "led_image.h"
#include "messages_setup.h"
#include "navigation_groups.h"
#include "sky_plot.h"
#include "status_groups.h"
#include "status_window_fixture.h"
#include "window_names.h"

#include <QChart>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// One satellite as the tests write it into a receiver record. The status defaults to 5, which the
// primary test expects to read "L1 ph lck" in the table.
struct Sv {
    unsigned prn;
    float azimuth;
    float elevation;
    unsigned status = 5;
};

// Sizes the record list from the vector, then fills items 0 to n-1 in order. Every satellite gets
// the same signal-to-noise ratios (45.25 and 38.5), and every group gets HDOP 0.9, VDOP 1.25, week
// 2300 and station 123. These are the sources of the expected texts "0.900", "1.250", "2300",
// "123" and "45.3". Calling it again on the same group resizes and overwrites it, which later
// tests rely on.
template <class Data> void Fill(Data& data, unsigned mode, const std::vector<Sv>& satellites)
{
    data.Set_counts(static_cast<unsigned>(satellites.size()));
    data.GPS_mode.Set(static_cast<unsigned char>(mode));
    for (size_t i = 0; i < satellites.size(); ++i) {
        CSv_record& sv = data.SV_record.Get_item(static_cast<int>(i));
        sv.SV_PRN_number.Set(static_cast<unsigned short>(satellites[i].prn));
        sv.SV_status.Set(static_cast<unsigned short>(satellites[i].status));
        sv.SV_azimuth.Set(satellites[i].azimuth);
        sv.SV_elevation.Set(satellites[i].elevation);
        sv.SV_L1_signal_noise_ratio.Set(45.25f);
        sv.SV_L2_signal_noise_ratio.Set(38.5f);
    }
    data.HDOP.Set(0.9f);
    data.VDOP.Set(1.25f);
    data.GPS_week_number.Set(2300);
    data.DGPS_reference_station_ID.Set(123);
}

// Fixture that builds the GNSS data window through the fixture's registry by its window name. It
// shows the window so that isVisible checks on its boxes and buttons can be true at all.
class GpsDataTest : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        window = Create<TFormGpsData>(kFormGpsData);
        ASSERT_NE(window, nullptr);
        window->show();
    }

    // Cells the window has not created read as an empty string. Cleared and absent columns then
    // both compare equal to "".
    QString Cell(int row, int column) const
    {
        const QTableWidgetItem* item = window->primarySvData->item(row, column);
        return item ? item->text() : QString();
    }
    // Number of points the sky plot holds for one series index; the tests pass the constellation
    // constants as that index.
    int Points(int series) const { return static_cast<int>(window->Chart1->Points(series).size()); }

    TFormGpsData* window = nullptr;
};

} // namespace

// Aux PRNs go through Remap_aux_prn first, then Constellation_of gives the constellation and the
// number within it, with -1 for none. From the table: 52 becomes GLONASS 1 and 75 becomes GLONASS
// 24; 76 becomes BeiDou 1 and 105 becomes BeiDou 30; SBAS 120 keeps 120; 38 and 139 belong to
// none. Aux 40 comes out as SBAS 127, and aux 64 as 151 with no constellation.
TEST(GpsDataRules, NumbersConstellationsAndTexts)
{
    struct Case {
        unsigned prn;
        bool aux;
        int constellation;
        int number;
    };
    const Case cases[] = {
        {5, false, kGps, 5},       {37, false, kGps, 37},     {38, false, -1, 38},
        {52, false, kGlonass, 1},  {75, false, kGlonass, 24}, {76, false, kBeidou, 1},
        {105, false, kBeidou, 30}, {120, false, kSbas, 120},  {139, false, -1, 139},
        {40, true, kSbas, 127},    {70, true, kGlonass, 6},   {101, true, kBeidou, 1},
        {12, true, kGps, 12},      {64, true, -1, 151},
    };
    // The streamed PRN and " aux" tag identify which row of the table failed.
    for (const Case& c : cases) {
        const unsigned prn = c.aux ? Remap_aux_prn(c.prn) : c.prn;
        int number = -1;
        const int constellation = Constellation_of(prn, &number);
        EXPECT_EQ(constellation, c.constellation) << c.prn << (c.aux ? " aux" : "");
        EXPECT_EQ(number, c.number) << c.prn << (c.aux ? " aux" : "");
    }

    // Mode codes without a name, such as 12 and 200, fall back to "Unknown status: n". DGPS mode
    // 99 and station 1500 read "Invalid", while 1023 and 999 have their own texts.
    EXPECT_EQ(Gps_mode_text(0), "No Nav Data");
    EXPECT_EQ(Gps_mode_text(14), "Varnell RTX");
    EXPECT_EQ(Gps_mode_text(12), "Unknown status: 12");
    EXPECT_EQ(Gps_mode_text(200), "Unknown status: 200");
    EXPECT_EQ(Sv_status_text(13), "IF ph lck");
    EXPECT_EQ(Sv_status_text(14), "L1 Idle");
    EXPECT_EQ(Aux_dgps_mode_text(223), "RTK CMR");
    EXPECT_EQ(Aux_dgps_mode_text(99), "Invalid");
    EXPECT_EQ(Aux_dgps_mode_text(1023), "Non DGPS");
    EXPECT_EQ(Aux_dgps_station_text(223), "INMARSAT EAME");
    EXPECT_EQ(Aux_dgps_station_text(999), "Forced to Unknown Freq.");
    EXPECT_EQ(Aux_dgps_station_text(1500), "Invalid");
}

// Mode 4 with five satellites: PRNs 3 and 17 are GPS, 55 is GLONASS number 4, 125 is SBAS and 80
// is BeiDou. The second GPS point, PRN 17 at elevation 60, has radius 30, so the radius is 90
// minus elevation.
TEST_F(GpsDataTest, PrimaryReceiverFillsTableAndPlotByConstellation)
{
    CGroup3 primary;
    Fill(primary, 4, {{3, 45, 30}, {17, 120, 60}, {55, 200, 10}, {125, 300, 40}, {80, 10, 80}});
    Dispatch(primary);

    EXPECT_EQ(Text(window, "primaryMode"), "3-D DGPS mode");
    EXPECT_EQ(Text(window, "primaryHdop"), "0.900");
    EXPECT_EQ(Text(window, "primaryGpsWeekNumber"), "2300");
    EXPECT_EQ(Text(window, "primaryDgpsRefStationId"), "123");
    EXPECT_EQ(window->Chart1->CountText(), "5 Satellites");
    EXPECT_EQ(Points(kGps), 2);
    EXPECT_EQ(Points(kGlonass), 1);
    EXPECT_EQ(Points(kSbas), 1);
    EXPECT_EQ(Points(kBeidou), 1);
    EXPECT_EQ(window->Chart1->Points(kGlonass)[0].number, 4);
    EXPECT_DOUBLE_EQ(window->Chart1->Points(kGps)[1].radius, 30.0);
    EXPECT_EQ(window->Chart1->Legend().size(), 4u) << "a GLONASS satellite brings the legend";

    // Columns are satellites and rows are fields. Column 3's number row shows "4", the GLONASS
    // number rather than PRN 55. Row 1 is status, row 2 azimuth, and row 4 the L1 ratio of 45.25
    // written with one decimal.
    EXPECT_EQ(Cell(0, 3), "4");
    EXPECT_EQ(Cell(1, 1), "L1 ph lck");
    EXPECT_EQ(Cell(2, 2), "120.0");
    EXPECT_EQ(Cell(4, 5), "45.3");
    // Row 0 of each column takes its constellation's colour. Column 1 is GPS, column 3 GLONASS,
    // column 4 SBAS (PRN 125) and column 5 BeiDou (PRN 80).
    EXPECT_EQ(window->primarySvData->item(0, 1)->foreground().color(), QColor(128, 0, 0));
    EXPECT_EQ(window->primarySvData->item(0, 3)->foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(window->primarySvData->item(0, 4)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(window->primarySvData->item(0, 5)->foreground().color(), QColor(Qt::red));

    // Without GLONASS no legend; without a solution no satellites.
    Fill(primary, 2, {{3, 45, 30}});
    // Resending with one satellite shows that a column used by the earlier five-satellite group is
    // emptied rather than left stale.
    Dispatch(primary);
    EXPECT_TRUE(window->Chart1->Legend().empty());
    EXPECT_EQ(Cell(0, 2), "");
    // Mode 0 clears everything although two satellites are sent: the plot count, the points, HDOP
    // and even the first satellite column.
    Fill(primary, 0, {{3, 45, 30}, {17, 120, 60}});
    Dispatch(primary);
    EXPECT_EQ(Text(window, "primaryMode"), "No Nav Data");
    EXPECT_EQ(window->Chart1->CountText(), "No Nav Data");
    EXPECT_EQ(Points(kGps), 0);
    EXPECT_EQ(Text(window, "primaryHdop"), "");
    EXPECT_EQ(Cell(0, 1), "");
}

// PRNs 1 + i % 37 stay within GPS. The last satellite, i = 59, has PRN 1 + 59 % 37 = 23 and
// azimuth 59 * 6 = 354, giving "354.0". Sixty satellites plus the row-name column make 61 columns.
TEST_F(GpsDataTest, SixtySatellitesAllInTheTable)
{
    CGroup3 primary;
    std::vector<Sv> satellites;
    for (unsigned i = 0; i < 60; ++i)
        satellites.push_back({1 + i % 37, static_cast<float>(i * 6), 45});
    Fill(primary, 2, satellites);
    Dispatch(primary);
    ASSERT_EQ(window->primarySvData->columnCount(), 61);
    EXPECT_EQ(Cell(0, 60), QString::number(1 + 59 % 37));
    // No text is cut: every row name and status text fits its column.
    const QFontMetrics metrics = window->primarySvData->fontMetrics();
    for (int row = 0; row < window->primarySvData->rowCount(); ++row)
        EXPECT_LT(metrics.horizontalAdvance(Cell(row, 0)), window->primarySvData->columnWidth(0));
    // Statuses 0 to 13 are measured against the last satellite column, so that no status text
    // would be clipped in any column of that width.
    for (unsigned status = 0; status <= 13; ++status)
        EXPECT_LT(metrics.horizontalAdvance(Sv_status_text(status)),
                  window->primarySvData->columnWidth(60))
            << status;
    EXPECT_EQ(Cell(2, 60), "354.0");
    EXPECT_EQ(window->Chart1->CountText(), "60 Satellites");
}

// Azimuth 370 wraps to 10 and -30 wraps to 330. Elevation 95, NaN, -5 and azimuth infinity are not
// plotted, so only PRNs 1 and 2 remain. The same bad values read "N/A" in row 3 (elevation) or row
// 2 (azimuth) of their columns.
TEST_F(GpsDataTest, OutOfRangeAnglesWrapOrAreNotPlotted)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CGroup3 primary;
    Fill(primary, 2,
         {{1, 370, 10}, {2, -30, 20}, {3, 10, 95}, {4, 10, nan}, {5, inf, 10}, {6, 10, -5}});
    Dispatch(primary);
    const auto& points = window->Chart1->Points(kGps);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].azimuth, 10.0);
    EXPECT_DOUBLE_EQ(points[1].azimuth, 330.0);
    EXPECT_EQ(Cell(3, 3), "N/A");
    EXPECT_EQ(Cell(3, 4), "N/A");
    EXPECT_EQ(Cell(2, 5), "N/A");
    EXPECT_EQ(Cell(3, 6), "N/A");
}

// Tab 0 is the primary receiver, tab 1 the secondary (Group 11) and tab 2 auxiliary 1 (Group 12).
// Secondary data sent while tab 0 is selected leaves the plot alone but is kept, and shows after
// the switch and a paint frame with mode 5 as "Float RTK".
TEST_F(GpsDataTest, TabsKeepTheirReceiverAndFollowAuxInUse)
{
    CGroup11 secondary;
    Fill(secondary, 5, {{9, 10, 10}, {10, 20, 20}});
    Dispatch(secondary);
    EXPECT_NE(window->Chart1->CountText(), "2 Satellites") << "the primary tab is shown";
    EXPECT_TRUE(window->Box("GroupBoxPps")->isVisible());
    EXPECT_FALSE(window->ButtonRawData->isVisible());

    window->TabControl1->setCurrentIndex(1);
    context.windows.PaintFrame();
    EXPECT_EQ(Text(window, "primaryMode"), "Float RTK");
    EXPECT_EQ(window->Chart1->CountText(), "2 Satellites");
    EXPECT_FALSE(window->Box("GroupBoxPps")->isVisible());
    EXPECT_FALSE(window->Box("GroupBoxNmea")->isVisible());

    // Aux_in_use 1 gives the "(In Use)" title and shows the NMEA box and raw button. The remap
    // turns PRN 40 into SBAS 127 and 70 into GLONASS 6. NMEA bits 0b0101 light lamps 0 and 2, bit
    // i for lamp i.
    window->TabControl1->setCurrentIndex(2);
    CGroup12 aux;
    Fill(aux, 2, {{40, 10, 10}, {70, 20, 20}});
    aux.Aux_in_use.Set(1);
    aux.NMEA_messages_received.Set(0b0101);
    Dispatch(aux);
    EXPECT_TRUE(window->Box("GroupBoxNmea")->isVisible());
    EXPECT_TRUE(window->ButtonRawData->isVisible());
    EXPECT_EQ(window->Chart1->chart()->title(), "Auxiliary 1 (In Use)");
    EXPECT_EQ(window->Chart1->Points(kSbas).at(0).number, 127);
    EXPECT_EQ(window->Chart1->Points(kGlonass).at(0).number, 6);
    const bool lit[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->nmeaLamps[static_cast<size_t>(i)]->State(), lit[i]) << i;

    // With Aux_in_use 0 every lamp goes dark although the NMEA bits still read 0b0101.
    aux.Aux_in_use.Set(0);
    Dispatch(aux);
    EXPECT_EQ(window->Chart1->chart()->title(), "Auxiliary 1 (Not In Use)");
    for (CLed_image* lamp : window->nmeaLamps)
        EXPECT_FALSE(lamp->State());
}

// Bit 10 of General_status_C in Group 10 clears the primary display until the next primary group
// brings its satellite back.
TEST_F(GpsDataTest, DeadReckoningZeroesTheSelectedReceiverUntilTheNext)
{
    CGroup3 primary;
    Fill(primary, 2, {{3, 45, 30}});
    Dispatch(primary);
    CGroup10 status;
    status.General_status_C.Set(1u << 10);
    Dispatch(status);
    EXPECT_EQ(Text(window, "primaryMode"), "No Nav Data");
    EXPECT_EQ(Points(kGps), 0);
    Dispatch(primary);
    EXPECT_EQ(Points(kGps), 1);

    // The secondary receiver's data gap zeroes the secondary tab only.
    CGroup11 secondary;
    Fill(secondary, 2, {{4, 45, 30}});
    Dispatch(secondary);
    status.General_status_C.Set(0);
    status.FDIR_level_1_status.Set(1u << 21);
    Dispatch(status);
    EXPECT_EQ(Points(kGps), 1) << "the primary tab is selected";
    window->TabControl1->setCurrentIndex(1);
    context.windows.PaintFrame();
    Dispatch(status);
    EXPECT_EQ(Points(kGps), 0);
}

// ResetData(0) returns true and drops the stored secondary group, so its tab shows no points and
// an empty HDOP.
TEST_F(GpsDataTest, ResetForgetsEveryReceiver)
{
    CGroup11 secondary;
    Fill(secondary, 2, {{4, 45, 30}});
    Dispatch(secondary);
    EXPECT_TRUE(window->ResetData(0));
    window->TabControl1->setCurrentIndex(1);
    context.windows.PaintFrame();
    EXPECT_EQ(Points(kGps), 0);
    EXPECT_EQ(Text(window, "primaryHdop"), "");
}

// Message 39 arrives before the aux group, so station ID 223 is read as a correction mode and a
// station name, matching the rules test.
TEST_F(GpsDataTest, AuxProtocolFromMessage39NamesTheStationUntilAnotherZel)
{
    window->TabControl1->setCurrentIndex(2);
    CGroup12 aux;
    Fill(aux, 2, {{3, 45, 30}});
    aux.DGPS_reference_station_ID.Set(223);
    CMessage39 protocols;
    protocols.Aux1_protocol.Set(1);
    DispatchMessage(protocols);
    Dispatch(aux);
    EXPECT_EQ(Text(window, "primaryMode"), "RTK CMR");
    EXPECT_EQ(Text(window, "primaryDgpsRefStationId"), "INMARSAT EAME");

    // Another ZEL: NMEA until it announces its protocols.
    EXPECT_TRUE(window->ResetData(0));
    Dispatch(aux);
    EXPECT_EQ(Text(window, "primaryMode"), "3-D C/A mode");
    EXPECT_EQ(Text(window, "primaryDgpsRefStationId"), "223");
}

// The first label sits right of and above its point. Each of three more labels at the same point
// must miss every earlier rectangle while staying within 30 px of the point.
TEST(SkyPlotTest, NumbersOfPointsCloseTogetherAreWrittenApart)
{
    TSkyPlot plot({Qt::red});
    plot.resize(300, 300);
    const QPointF point(150, 150);
    const QRectF first = plot.LabelRect(point, "15", {});
    EXPECT_GT(first.left(), point.x()) << "beside the point, to its right";
    EXPECT_LT(first.center().y(), point.y()) << "and a little up";
    std::vector<QRectF> written{first};
    for (int i = 0; i < 3; ++i) {
        const QRectF next = plot.LabelRect(point, "6", written);
        for (const QRectF& other : written)
            EXPECT_FALSE(next.intersects(other)) << i;
        EXPECT_LT(QLineF(next.center(), point).length(), 30.0) << "near its point";
        written.push_back(next);
    }
}

// A Group 1 heading of 30.7 does nothing until the heading box is checked. Then the rotation is
// 30, and azimuth 45 is drawn at 45 - 30 = 15.
TEST_F(GpsDataTest, VehicleHeadingTurnsThePlot)
{
    CGroup1 navigation;
    navigation.Attitude.Heading.Set(30.7);
    Dispatch(navigation);
    CGroup3 primary;
    Fill(primary, 2, {{3, 45, 30}});
    Dispatch(primary);
    EXPECT_DOUBLE_EQ(window->Chart1->Rotation(), 0.0);
    QChart* chart = window->Chart1->chart();
    // The plot centre is mapped to scene coordinates so that it compares with NorthRect. The north
    // mark starts above the centre within 20 px sideways, and after turning lies more than 20 px
    // to its left.
    const QPointF centre = chart->mapToScene(chart->plotArea().center());
    const QPointF north = window->Chart1->NorthRect().center();
    EXPECT_LT(north.y(), centre.y());
    EXPECT_NEAR(north.x(), centre.x(), 20.0) << "north mark at the top";
    window->CheckBoxHeading->setChecked(true);
    context.windows.PaintFrame();
    EXPECT_DOUBLE_EQ(window->Chart1->Rotation(), 30.0);
    EXPECT_DOUBLE_EQ(window->Chart1->Series(kGps)->at(0).x(), 15.0);
    const QPointF turned = window->Chart1->NorthRect().center();
    EXPECT_LT(turned.x(), centre.x() - 20.0) << "north mark turned with the heading, up left";
    EXPECT_LT(turned.y(), centre.y());
}

TEST_F(GpsDataTest, SkyPlotIsDrawnAgainOnlyWhenAPointMovesByHalfAPixel)
{
    // Each send builds a fresh group with one GPS satellite at elevation 30, dispatches it and
    // paints a frame.
    const auto send = [&](float azimuth) {
        CGroup3 primary;
        Fill(primary, 2, {{3, azimuth, 30}});
        Dispatch(primary);
        context.windows.PaintFrame();
    };
    send(45);
    QScatterSeries* gps = window->Chart1->Series(kGps);
    ASSERT_EQ(gps->count(), 1);
    // The plot area must have a width, since the half-pixel threshold depends on the drawn size.
    ASSERT_GT(window->Chart1->chart()->plotArea().width(), 0);
    // A hundredth of a degree at 60 degrees from the zenith: far below a pixel.
    send(45.01f);
    EXPECT_DOUBLE_EQ(gps->at(0).x(), 45.0) << "the drawing kept";
    EXPECT_FLOAT_EQ(static_cast<float>(window->Chart1->Points(kGps)[0].azimuth), 45.01f);
    send(50);
    EXPECT_DOUBLE_EQ(gps->at(0).x(), 50.0) << "a move of pixels is drawn";
    CGroup3 two;
    Fill(two, 2, {{3, 50, 30}, {5, 50.001f, 30}});
    Dispatch(two);
    context.windows.PaintFrame();
    EXPECT_EQ(gps->count(), 2) << "a point that comes is drawn";
}

// Fifteen satellites are counted in the text but only twelve are plotted, ending with PRN 12.
// Unlike the GNSS window, elevation 95 is drawn at radius 0 and a default elevation at radius 90.
TEST_F(StatusWindowFixture, GpsAndNavDataPlotsTwelveAndKeepsNavigationOnReset)
{
    auto* window = Create<TFormGpsAndNavData>(kFormGpsAndNavData);
    ASSERT_NE(window, nullptr);
    window->show();
    CGroup3 primary;
    std::vector<Sv> satellites;
    for (unsigned i = 0; i < 15; ++i)
        satellites.push_back({i + 1, static_cast<float>(i * 20), 30});
    satellites[0].elevation = 95;
    Fill(primary, 2, satellites);
    primary.SV_record.Get_item(1).SV_elevation.Set_default();
    Dispatch(primary);
    EXPECT_EQ(window->Chart1->CountText(), "15 Satellites");
    const auto& points = window->Chart1->Points(0);
    ASSERT_EQ(points.size(), 12u);
    EXPECT_DOUBLE_EQ(points[0].radius, 0.0);
    EXPECT_DOUBLE_EQ(points[1].radius, 90.0);
    EXPECT_EQ(points[11].number, 12);
    EXPECT_EQ(Text(window, "primaryVdop"), "1.250");

    // Heading 359.9995 rounds to "0.000" at three decimals. Speed 15 puts the gauge at 15 * 3.6 =
    // 54, and with no distance tag the DMI distance reads "N/A".
    CGroup1 navigation;
    navigation.Position.Latitude.Set(49.5);
    navigation.Attitude.Heading.Set(359.9995);
    navigation.Speed.Set(15);
    Dispatch(navigation);
    EXPECT_EQ(Text(window, "Heading"), "0.000");
    EXPECT_EQ(Text(window, "DmiDistance"), "N/A") << "no distance tag";
    EXPECT_DOUBLE_EQ(window->GaugeVesselSpeed->Position(), 54.0);
    const QString latitude = Text(window, "Latitude");
    EXPECT_FALSE(latitude.isEmpty());

    // Dead reckoning clears the receiver texts and plot here too.
    CGroup10 status;
    status.General_status_C.Set(1u << 10);
    Dispatch(status);
    EXPECT_EQ(Text(window, "primaryMode"), "No Nav Data");
    EXPECT_EQ(window->Chart1->CountText(), "No Nav Data");
    EXPECT_TRUE(window->Chart1->Points(0).empty());
    EXPECT_EQ(Text(window, "primaryVdop"), "");

    // The next primary group refills the window even with mode 12, shown as its unknown-status
    // text.
    Fill(primary, 12, satellites);
    Dispatch(primary);
    EXPECT_EQ(Text(window, "primaryMode"), "Unknown status: 12");
    EXPECT_EQ(Text(window, "primaryHdop"), "0.900");

    // Reset clears only the receiver side: latitude and the speed gauge keep their Group 1 values.
    EXPECT_TRUE(window->ResetData(0));
    EXPECT_EQ(Text(window, "primaryMode"), "");
    EXPECT_EQ(window->Chart1->CountText(), "No Nav Data");
    EXPECT_EQ(Text(window, "Latitude"), latitude) << "the position stays until the next Group 1";
    EXPECT_DOUBLE_EQ(window->GaugeVesselSpeed->Position(), 54.0);
}

// Line ends split lines and empty lines are dropped, so "\r\n\n" gives none. A full width starts a
// new line: "abcdefg" at width 3 gives abc, def, g. Other bytes are written as <XX> in upper-case
// hex. Receiver type 12 has no name and reads as its number.
TEST(AuxGpsDataRules, LinesBreakAtLineEndsAndWidthWithHexForOtherBytes)
{
    struct Case {
        std::string bytes;
        int width;
        QStringList lines;
    };
    const Case cases[] = {
        {"$GPGGA,1*5A\r\n$GPZDA*00\r\n", 120, {"$GPGGA,1*5A", "$GPZDA*00"}},
        {"abcdefg", 3, {"abc", "def", "g"}},
        {std::string("a\x01\xffz", 4), 120, {"a<01><FF>z"}},
        {std::string("ab\x02", 3), 2, {"ab", "<02>"}},
        {"\r\n\n", 120, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raw_data_lines(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                 static_cast<int>(c.bytes.size()), c.width),
                  c.lines)
            << c.bytes;
    EXPECT_EQ(Aux_receiver_name(2), "Novatel 3151");
    EXPECT_EQ(Aux_receiver_name(11), "Any");
    EXPECT_EQ(Aux_receiver_name(12), "12");
}

// One Group 24 of two NMEA sentences gives three list lines: a header that names receiver type 5
// and ends with the byte count, then one line per sentence.
TEST_F(StatusWindowFixture, AuxGpsDataListsRecordsStopsAndSaves)
{
    auto* window = Create<TFormAuxGpsData>(kFormAuxGpsData);
    ASSERT_NE(window, nullptr);
    window->show();
    const std::string text = "$GPGGA,1*5A\r\n$GPZDA*00\r\n";
    CGroup24 raw;
    raw.Set_counts(static_cast<unsigned>(text.size()));
    raw.GPS_receiver_type.Set(5);
    std::memcpy(raw.Raw_data.Get_data_pointer(), text.data(), text.size());
    Dispatch(raw);
    ASSERT_EQ(window->ListBox1->count(), 3);
    EXPECT_TRUE(window->ListBox1->item(0)->text().contains("Varnell 4000"));
    EXPECT_TRUE(
        window->ListBox1->item(0)->text().endsWith(QString::number(text.size()) + " bytes"));
    EXPECT_EQ(window->ListBox1->item(2)->text(), "$GPZDA*00");
    EXPECT_EQ(window->windowTitle(), "Raw Auxiliary GNSS 2 Data");

    // Stop relabels the button and drops incoming groups. A second click resumes, and the next
    // group adds three more lines for six in all.
    window->ButtonStop->click();
    EXPECT_EQ(window->ButtonStop->text(), "S&tart");
    Dispatch(raw);
    EXPECT_EQ(window->ListBox1->count(), 3) << "stopped";
    window->ButtonStop->click();
    Dispatch(raw);
    EXPECT_EQ(window->ListBox1->count(), 6);

    // WriteLog ends each of the six list lines with CRLF, the last being the final sentence.
    QTemporaryDir dir;
    const QString path = dir.filePath("raw.txt");
    ASSERT_TRUE(window->WriteLog(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_EQ(saved.count("\r\n"), 6);
    EXPECT_TRUE(saved.endsWith("$GPZDA*00\r\n"));
}
