// The position plot: the track in metres and degrees, zoom, pan, follow,
// the minimum view, the longitude wrap, positions that are not plotted, the
// track limit and its decimation; and a simulated ZEL's drive.
#include "form_moving_map.h"
#include "navigation_groups.h"
#include "navigator_window_fixture.h"
#include "track_plot.h"
#include "window_names.h"

#include <QCheckBox>
#include <QImage>

#include <cmath>
#include <limits>

namespace {

// Each test starts with the position plot created and shown.
class MovingMapTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        map = Create<TFormMovingMap>(kFormMovingMap);
        ASSERT_NE(map, nullptr);
        map->show();
    }

    // Sends one group 1 record with the given position. The heading defaults to 30 degrees.
    void Send(double latitude, double longitude, double altitude, double heading = 30)
    {
        CGroup1 g;
        g.Position.Latitude.Set(latitude);
        g.Position.Longitude.Set(longitude);
        g.Position.Altitude.Set(altitude);
        g.Attitude.Heading.Set(heading);
        Dispatch(g);
    }

    TFormMovingMap* map = nullptr;
};

void ExpectRange(const AxisRange& range, double min, double max, const char* what)
{
    // Both ends are compared within 1e-9, in whichever unit the view uses.
    EXPECT_NEAR(range.min, min, 1e-9) << what;
    EXPECT_NEAR(range.max, max, 1e-9) << what;
}

} // namespace

TEST_F(MovingMapTest, TrackInMetresFromTheFirstPoint)
{
    EXPECT_EQ(map->windowTitle(), "Position Plot");
    EXPECT_GE(map->minimumWidth(), 400);
    EXPECT_GE(map->minimumHeight(), 400);
    // With following off, a new track still gets its own view around the first point.
    map->CheckBoxTrack->setChecked(false);
    Send(45, 10, 0);
    ASSERT_EQ(map->Track().Size(), 1u);
    // The first point is the origin of the east and north metres.
    EXPECT_EQ(map->Track().At(0).east, 0.0f);
    EXPECT_EQ(map->Track().At(0).north, 0.0f);
    // A new track's view spans 60 m, centred on the first point.
    ExpectRange(map->XRange(), -30, 30, "a new track's view");
    // The heading is kept in radians: 30 degrees is about 0.5236.
    EXPECT_NEAR(map->Heading(), 30 * std::numbers::pi / 180, 1e-12);

    Send(45.001, 10, 0);
    // 0.001 degree of latitude at 45 degrees is about 111.1 m north; the longitude is unchanged,
    // so east stays 0.
    EXPECT_NEAR(map->Track().Last().north, 111.1, 0.1);
    EXPECT_NEAR(map->Track().Last().east, 0, 1e-6);

    // Not plotted: no altitude, not finite, not a latitude.
    CGroup1 noAltitude;
    noAltitude.Position.Latitude.Set(45.002);
    noAltitude.Position.Longitude.Set(10);
    Dispatch(noAltitude);
    // The record without altitude also has no heading, and the heading becomes -1.
    EXPECT_EQ(map->Heading(), -1) << "a record without heading";
    Send(std::numeric_limits<double>::quiet_NaN(), 10, 0);
    Send(45, std::numeric_limits<double>::infinity(), 0);
    Send(95, 10, 0);
    // None of the four records adds a point: no altitude, a NaN latitude, an infinite longitude
    // and a latitude of 95. Only the first two points remain.
    EXPECT_EQ(map->Track().Size(), 2u);
}

TEST_F(MovingMapTest, ZoomFollowPanAndTheMinimumView)
{
    Send(45, 10, 0);
    map->ButtonZoomInClick();
    // Zoom in halves the span (60 m to 30 m about the same centre) and zoom out doubles it, so two
    // zoom-outs give 120 m.
    ExpectRange(map->XRange(), -15, 15, "zoom in");
    map->ButtonZoomOutClick();
    ExpectRange(map->XRange(), -30, 30, "zoom out");
    map->ButtonZoomOutClick();
    ExpectRange(map->YRange(), -60, 60, "zoom out again");

    // Following: the point stays in the middle tenth.
    map->SetView({0, 100}, {-50, 50});
    // The middle tenth of [0, 100] is [45, 55]. East 0 lies left of it, so the view moves left by
    // 45 and the point sits at the tenth's lower edge.
    Send(45, 10, 0); // east 0 -> [-45, 55]
    ExpectRange(map->XRange(), -45, 55, "a point left of the middle");
    map->SetView({0, 100}, {-50, 50});
    map->CheckBoxTrack->setChecked(false);
    // About 8 m east lies outside the middle tenth, yet with following off the view stays put.
    Send(45, 10.0001, 0);
    ExpectRange(map->XRange(), 0, 100, "not followed");

    map->ButtonPanMouseDown(TFormMovingMap::Pan::Right);
    // A pan moves the view by an eighth of its 100 m span. Each timer tick repeats it while the
    // button is held, and after release a tick leaves it alone.
    ExpectRange(map->XRange(), 12.5, 112.5, "pan right");
    map->Timer1Timer();
    ExpectRange(map->XRange(), 25, 125, "repeated by the timer");
    map->ButtonPanMouseUp();
    map->Timer1Timer();
    ExpectRange(map->XRange(), 25, 125, "released");

    // One point shown entire, and zooming in without end: a usable view.
    map->ButtonResetClick();
    Send(45, 10, 0);
    map->CheckBoxShowAll->setChecked(true);
    // A single point shown whole still gets a view of at least the minimum width, and a hundred
    // zoom-ins cannot shrink it below that or make it non-finite.
    EXPECT_GE(map->XRange().Span(), TFormMovingMap::kMinimumMetres * 0.999);
    for (int i = 0; i < 100; ++i)
        map->ButtonZoomInClick();
    EXPECT_GE(map->XRange().Span(), TFormMovingMap::kMinimumMetres * 0.999);
    EXPECT_TRUE(std::isfinite(map->XRange().min));
    map->Timer1Timer();
    EXPECT_EQ(map->Chart1->PointsShown(), 1);
}

TEST_F(MovingMapTest, FollowsMidTenthRule)
{
    map->CheckBoxTrack->setChecked(true);
    Send(45, 10, 0);
    map->SetView({0, 100}, {-50, 50});
    // Metres per degree of longitude at latitude 45: cos(latitude) × prime vertical radius × pi /
    // 180. Points at 50 m and 60 m east of the origin are placed from it.
    const double metresPerDegree = std::cos(45 * std::numbers::pi / 180) *
                                   Prime_vertical_radius(45 * std::numbers::pi / 180, 0) *
                                   std::numbers::pi / 180;
    Send(45, 10 + 50 / metresPerDegree, 0);
    // 50 m lies inside [45, 55], so the view stays. At 60 m the view moves by 5 to [5, 105],
    // bringing the point to the tenth's upper edge.
    ExpectRange(map->XRange(), 0, 100, "50 m: unchanged");
    Send(45, 10 + 60 / metresPerDegree, 0);
    EXPECT_NEAR(map->XRange().min, 5, 1e-3);
    EXPECT_NEAR(map->XRange().max, 105, 1e-3);
}

TEST_F(MovingMapTest, LongitudeWrapsAcross180)
{
    Send(0, 179.9995, 0);
    Send(0, -179.9995, 0);
    // -179.9995 is kept as 180.0005, so the step is 0.001 degree east, about 111.3 m at the
    // equator, instead of nearly 360 degrees west.
    EXPECT_NEAR(map->Track().Last().east, 111.3, 0.2) << "0.001 degree east, not 360 west";
    EXPECT_NEAR(map->Track().Last().longitude, 180.0005, 1e-9);
    map->ButtonLatLongClick();
    // In degrees the view spans less than 0.01, and back in metres less than 1000 m, so no
    // 360-degree gap entered either range.
    EXPECT_LT(map->XRange().Span(), 0.01);
    map->ButtonMetersClick();
    EXPECT_LT(map->XRange().Span(), 1000);
}

TEST_F(MovingMapTest, UnitsConvertTheView)
{
    Send(45, 10, 0);
    map->ButtonLatLongClick();
    EXPECT_EQ(map->Units(), TrackUnits::Degrees);
    const double phi = 45 * std::numbers::pi / 180;
    const double degreesPerMetre = 180 / std::numbers::pi / Meridian_radius(phi, 0);
    // The metre view converts to degrees about the point: y min is 45 - 30 m × degrees per metre,
    // using the meridian radius at 45 degrees.
    EXPECT_NEAR(map->YRange().min, 45 - 30 * degreesPerMetre, 1e-9);
    map->ButtonMetersClick();
    ExpectRange(map->YRange(), -30, 30, "back to metres");
    // Thousands are grouped with commas and a decimal is kept only when present, so -20 shows as
    // "-20".
    EXPECT_EQ(Metres_label(1234567.5), "1,234,567.5");
    EXPECT_EQ(Metres_label(-20), "-20");
}

TEST(TrackTest, LimitKeepsTheStartAndDropsTheOldest)
{
    // Five points at most. The sixth point drops the oldest point after the start, leaving east 0,
    // 2, 3, 4 and 5.
    TTrack track(5);
    for (int i = 0; i < 6; ++i)
        track.Add({.longitude = double(i), .latitude = 0, .east = float(i), .north = 0});
    ASSERT_EQ(track.Size(), 5u);
    EXPECT_EQ(track.At(0).east, 0) << "the start remains";
    EXPECT_EQ(track.At(1).east, 2) << "the second point went";
    EXPECT_EQ(track.Last().east, 5);
    ExpectRange(track.XBounds(TrackUnits::Metres), 0, 5, "bounds");

    // Across blocks: the bounds forget what was dropped.
    TTrack ring(3000);
    // Point 0 is at east 0, and point i at 20000 - i. The ring keeps the start plus points 7001 to
    // 9999, so x runs from 0 to 12999, and the larger values of the dropped points are gone from
    // the bounds.
    for (int i = 0; i < 10000; ++i)
        ring.Add(
            {.longitude = 0, .latitude = 0, .east = float(i == 0 ? 0 : 20000 - i), .north = 0});
    EXPECT_EQ(ring.Size(), 3000u);
    ExpectRange(ring.XBounds(TrackUnits::Metres), 0, 20000 - 7001, "running bounds");
}

TEST(TrackTest, DecimatesToThePixelsKeepingStartAndEnd)
{
    TTrack track(1000000);
    // Ten laps of a circle of 100 m, a point every 5 cm.
    const int n = 10 * 12566;
    for (int i = 0; i <= n; ++i) {
        const double a = i * 0.0005;
        track.Add({.longitude = 0,
                   .latitude = 0,
                   .east = float(100 * std::sin(a)),
                   .north = float(100 * (1 - std::cos(a)))});
    }
    QList<QPointF> points;
    // A 220 m square view drawn into 400 × 400 pixels yields at most 1600 points, more than 100.
    // It keeps the first and last points exactly.
    track.Decimate(TrackUnits::Metres, {-110, 110}, {-10, 210}, 400, 400, points);
    EXPECT_LE(points.size(), 2 * 800) << "about the view's width and height";
    EXPECT_GT(points.size(), 100);
    EXPECT_EQ(points.front(), QPointF(0, 0));
    EXPECT_EQ(points.back(), QPointF(track.Last().east, track.Last().north));
}

TEST(TrackTest, DecimationBroughtUpToDateUntilTheViewChanges)
{
    TTrack track(100000);
    TrackDecimation kept;
    const AxisRange x{0, 1000};
    const AxisRange y{-10, 10};
    int added = 0;
    // Each added point lies at east equal to the number added before it, so the 50th point is at
    // 49.
    auto add = [&](int n) {
        for (int i = 0; i < n; ++i, ++added)
            track.Add({.longitude = 0, .latitude = 0, .east = float(added), .north = 0});
    };
    add(10);
    // True means the decimation was rebuilt. After 40 more points in the same view, it returns
    // false and only appends, yet it matches a fresh decimation at both ends.
    EXPECT_TRUE(track.Decimate(TrackUnits::Metres, x, y, 100, 20, kept));
    add(40);
    EXPECT_FALSE(track.Decimate(TrackUnits::Metres, x, y, 100, 20, kept)) << "only the new points";
    QList<QPointF> whole;
    track.Decimate(TrackUnits::Metres, x, y, 100, 20, whole);
    EXPECT_EQ(kept.points.front(), whole.front());
    EXPECT_EQ(kept.points.back(), whole.back()) << "the last point is drawn";
    EXPECT_EQ(kept.points.back().x(), 49);
    // A new x range forces a rebuild, whose points equal a fresh decimation of the same view.
    EXPECT_TRUE(track.Decimate(TrackUnits::Metres, {0, 500}, y, 100, 20, kept)) << "a new view";
    EXPECT_EQ(kept.points, [&] {
        QList<QPointF> again;
        track.Decimate(TrackUnits::Metres, {0, 500}, y, 100, 20, again);
        return again;
    }());
    track.Clear();
    add(1);
    // After Clear, the kept decimation is rebuilt for the one new point.
    EXPECT_TRUE(track.Decimate(TrackUnits::Metres, {0, 500}, y, 100, 20, kept)) << "a new track";
    EXPECT_EQ(kept.points.size(), 1);
}

namespace {

class MovingMapSimTest : public SimFixture
{
protected:
    void Configure(SimOptions& o) override
    {
        // Tests whose names contain "180" start at latitude 10, longitude 179.999, so their drive
        // crosses the antimeridian.
        o.displayRate = 10;
        if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                .find("180") != std::string::npos) {
            o.latitude = 10;
            o.longitude = 179.999;
        }
    }

    TFormMovingMap* Drive(double seconds)
    {
        // The map must already exist; it is created at start, not opened here.
        auto* map = context.windows.Find<TFormMovingMap>(kFormMovingMap);
        EXPECT_NE(map, nullptr) << "created at start";
        if (!map)
            return nullptr;
        map->show();
        map->CheckBoxShowAll->setChecked(true);
        double driven = 0;
        // Each call of the predicate counts 0.5 s, so Drive(70) runs it until the count passes 70
        // s. A final timer tick then updates the chart, as in the minimum-view test.
        Run([&] { return (driven += 0.5) > seconds; }, 1000, 0.5);
        map->Timer1Timer();
        return map;
    }
};

} // namespace

TEST_F(MovingMapSimTest, AMinuteOfTheLoopIsAClosedLoopWithDotAndTick)
{
    ASSERT_TRUE(Connect());
    TFormMovingMap* map = Drive(70);
    ASSERT_NE(map, nullptr);
    const TTrack& track = map->Track();
    ASSERT_GT(track.Size(), 100u);
    // The loop spans about 300 m east and north, within 30 m, after more than 100 points.
    EXPECT_NEAR(track.XBounds(TrackUnits::Metres).Span(), 300, 30);
    EXPECT_NEAR(track.YBounds(TrackUnits::Metres).Span(), 300, 30);
    EXPECT_GT(map->Heading(), -1);

    // The picture: the red track and the lime dot.
    const QImage picture = map->Chart1->grab().toImage();
    int red = 0, lime = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            lime += c.green() > 200 && c.red() < 60 && c.blue() < 60;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(lime, 4);
}

TEST_F(MovingMapSimTest, ADriveAcross180DrawsWithoutAJump)
{
    ASSERT_TRUE(Connect());
    TFormMovingMap* map = Drive(40);
    ASSERT_NE(map, nullptr);
    const TTrack& track = map->Track();
    ASSERT_GT(track.Size(), 50u);
    bool east = false, west = false;
    for (size_t i = 0; i < track.Size(); ++i) {
        east = east || track.At(i).longitude < 180;
        // Longitudes stay continuous, so points past 180 are stored above 180. Seeing both sides
        // proves the crossing, while a metre span under 400 shows no 360-degree jump.
        west = west || track.At(i).longitude > 180;
    }
    EXPECT_TRUE(east && west) << "the drive crosses 180 degrees";
    EXPECT_LT(track.XBounds(TrackUnits::Metres).Span(), 400);
    map->ButtonLatLongClick();
    EXPECT_LT(track.XBounds(TrackUnits::Degrees).Span(), 0.01);
}
