// The vehicle summary window, offscreen: groups built here go through the
// program's group registry (read and checked as the display-port receiver
// does) and its dispatch to every window, the real message log included.
#include "comm_fixtures.h"
#include "float_gauge.h"
#include "form_message_log.h"
#include "label_grid.h"
#include "led_image.h"
#include "message53.h"
#include "message_box.h"
#include "navigation_groups.h"
#include "navigator_configuration.h"
#include "test_support.h"
#include "view_windows.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer_context.h"
#include "zel_util.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Quiet NaN marks a value to leave unset: Group8 then skips that field, and as a heading it makes
// the summary show "N/A".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Bits of the FDIR level 1 word that Group10 sends; the alert tests expect one alert text for each
// bit: "IMU Failed!" for this one and "DMI Failed!" for bit 28.
constexpr std::uint32_t kImuFailed = 1u << 0;  // FDIR Level 1
constexpr std::uint32_t kDmiFailed = 1u << 28; // FDIR Level 1
// Highlight colours the disk bar takes: lime, yellow and red as the share of disk used rises.
const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);
const QColor kYellow(255, 255, 0);

// Stands in for the Navigator Configuration dialog.
class NavigatorStandIn : public TFormZelView, public INavigatorConfiguration
{
public:
    explicit NavigatorStandIn(ViewerContext& context) : TFormZelView(context)
    {
        setObjectName(kFormFrameControl);
    }
    // The summary asks this when FDIR alerts come in; OneAlertPerRisingEdge sets dmiNotUsed to
    // show that alerts are held back and the word is not remembered.
    bool DmiMeasurementNotUsed() const override { return dmiNotUsed; }
    bool dmiNotUsed = false;
};

class SummaryTest : public ::testing::Test
{
protected:
    // ports is declared before context and main, so the port offset is in place before any window
    // exists and is released only after they are destroyed.
    SummaryTest() : ports(FreePortOffset()) {}

    void SetUp() override
    {
        // The C locale makes numbers format with a '.' decimal point, so texts like "90.000" can
        // be compared as literals.
        QLocale::setDefault(QLocale::c());
        RegisterViewWindows(registry);
        // Registered after the real view windows, so this factory supplies the navigator
        // configuration window that CreateStartupWindows opens.
        registry.Add(kFormFrameControl, [](ViewerContext& c, QWidget*) -> TFormZelBase* {
            return new NavigatorStandIn(c);
        });
        main = std::make_unique<TFormZelVy>(context, registry);
        main->CreateStartupWindows();
        // The timer is stopped so that only the groups a test dispatches change the window.
        main->Timer1->stop();
        // The summary must be shown: while hidden it takes in groups but paints nothing (see
        // HiddenKeepsStateAndShowsTheLatestWhenShown).
        main->show();
        log = context.windows.Find<TFormMessageLog>("FormMessageLog");
        navigator = context.windows.Find<NavigatorStandIn>(kFormFrameControl);
        ASSERT_NE(log, nullptr);
        ASSERT_NE(navigator, nullptr);
    }

    // The group's bytes as ZEL sends them, read and checked by the group
    // registry, then announced to every window; then the next frame.
    void Dispatch(CGroup_base& group)
    {
        // The checksum is recomputed after the fields are set; without it the registry's Check
        // would not return kValidGroup and the ASSERT in the byte overload would fail.
        group.Set_checksum();
        Dispatch(std::vector<unsigned char>(group.Get_data_pointer(),
                                            group.Get_data_pointer() + group.Get_size()));
    }
    void Dispatch(const std::vector<unsigned char>& bytes)
    {
        CByte_stream stream(bytes.data(), bytes.size());
        // Streaming the bytes into context.groups parses them the way received data is parsed, so
        // the test also covers parsing, not only display.
        stream >> context.groups;
        ASSERT_EQ(context.groups.Check(), kValidGroup);
        // Notifying all windows first and painting afterwards matches a real frame: the summary
        // stores the group when notified and writes the labels when painted.
        context.windows.GroupReceived();
        context.windows.PaintFrame();
    }

    // Each field left unset, such as East or Pitch, stays not available and shows "N/A"; the fixed
    // values are the ones HeadingTrackSpeedAndPosition checks.
    void Group1(double heading, float speed, float track = 45.5f)
    {
        CGroup1 g;
        g.Position.Latitude.Set(45.5);
        g.Position.Longitude.Set(-75.25);
        g.Position.Altitude.Set(70.1234);
        g.Velocity.North.Set(1.5f);
        g.Attitude.Roll.Set(-0.25);
        g.Attitude.Heading.Set(heading);
        g.Speed.Set(speed);
        g.Track_angle.Set(track);
        g.Angular_rate.Longitudinal.Set(0.125f);
        g.Angular_accel.Down.Set(-9.75f);
        Dispatch(g);
    }

    void Group8(double total, double remaining)
    {
        CGroup8 g;
        // A NaN argument leaves the field unset, so the summary sees it as unknown. The cast
        // truncates; every value the tests pass is whole.
        if (!std::isnan(total))
            g.Disk_kbytes_total.Set(static_cast<unsigned long>(total));
        if (!std::isnan(remaining))
            g.Disk_kbytes_remaining.Set(static_cast<unsigned long>(remaining));
        Dispatch(g);
    }

    void Group10(std::uint32_t fdir1, std::uint32_t b = 0, std::uint32_t a = 0)
    {
        CGroup10 g;
        g.General_status_A.Set(a);
        g.General_status_B.Set(b);
        g.FDIR_level_1_status.Set(fdir1);
        Dispatch(g);
        // Alerts reach the message boxes and the log through posted events, so they are counted
        // only after the queue is drained.
        DrainEvents(); // the alerts are posted
    }

    // Boxes and log lines of one alert text.
    int Boxes(const QString& text) const
    {
        int n = 0;
        for (const MessageBoxRequest& box : boxes.boxes())
            n += box.text == text;
        return n;
    }
    int LogLines(const QString& text) const
    {
        int n = 0;
        for (int i = 0; i < log->ListBox1->count(); ++i)
            n += log->ListBox1->item(i)->text().endsWith(QStringLiteral("  ") + text);
        return n;
    }

    ScopedPortOffset ports;
    // The responder records every message box and answers from the answers queued with
    // QueueAnswer, so no dialog blocks a test.
    ScopedMessageBoxResponder boxes;
    ViewerContext context;
    WindowRegistry registry;
    std::unique_ptr<TFormZelVy> main;
    TFormMessageLog* log = nullptr;
    NavigatorStandIn* navigator = nullptr;
};

} // namespace

TEST_F(SummaryTest, LayoutHasEveryControlAndSizesToTheSummary)
{
    // Each control is looked up by object name; a missing one fails with its name in the message.
    for (const char* name : {"ZelMode",
                             "ImuStatus",
                             "DmiStatus",
                             "NavStatus",
                             "DahsStatus",
                             "ScsiStatus",
                             "Latitude",
                             "Longitude",
                             "Altitude",
                             "LatitudeAcc",
                             "LongitudeAcc",
                             "AltitudeAcc",
                             "North",
                             "East",
                             "Down",
                             "NorthAcc",
                             "EastAcc",
                             "DownAcc",
                             "Roll",
                             "Pitch",
                             "Heading",
                             "RollAcc",
                             "PitchAcc",
                             "HeadingAcc",
                             "TrackAngle",
                             "LongitudinalAngRate",
                             "TransverseAngRate",
                             "VerticalAngRate",
                             "LongitudinalAccel",
                             "TransverseAccel",
                             "VerticalAccel",
                             "EventTime1",
                             "EventTime2",
                             "PpsTime",
                             "EventCount1",
                             "EventCount2",
                             "PpsCount"})
        EXPECT_NE(main->findChild<QLabel*>(name), nullptr) << name;
    for (const char* name : {"LedAttitude", "LedHeading", "LedPosition", "LedVelocity"})
        EXPECT_NE(main->findChild<CLed_image*>(name), nullptr) << name;
    EXPECT_NE(main->findChild<QProgressBar*>("ScsiGauge"), nullptr);
    auto* gauge = main->findChild<TFloatGauge*>("GaugeVesselSpeed");
    ASSERT_NE(gauge, nullptr);
    // 216 km/h is the top of the gauge; HeadingTrackSpeedAndPosition shows that a higher speed
    // stops there.
    EXPECT_EQ(gauge->MaxValue(), 216.0);

    // Captions as the operator knows them.
    QStringList captions;
    for (const QLabel* label : main->findChildren<QLabel*>())
        captions << label->text();
    // The captions are searched among every label's text, so their order and position don't
    // matter.
    for (const char* caption : {"East  (m/s)", "Accel. (m/s² )", "RMS Accuracy (m)",
                                "Angular Rate (deg/s)", "Speed (km/h)", "Track (deg)", "PPS"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    QStringList boxTitles;
    for (const QGroupBox* box : main->findChildren<QGroupBox*>())
        boxTitles << box->title();
    // Eight group boxes; the empty string in the list below covers the one without a title.
    EXPECT_EQ(boxTitles.size(), 8);
    for (const char* title :
         {"Status", "Accuracy", "Position", "Velocity", "Attitude", "Dynamics", "Events", ""})
        EXPECT_TRUE(boxTitles.contains(QLatin1String(title))) << title;

    // The client area fits the bevel, and every box lies inside the bevel.
    EXPECT_EQ(main->windowTitle(), "VY-ZELView ");
    EXPECT_EQ(context.options.variantName, "VY");
    // The client area is 2 px wider and 2 px higher than the bevel, for example 402×302 around a
    // 400×300 bevel.
    EXPECT_EQ(main->ClientArea->size(), main->BorderBevel->size() + QSize(2, 2));
    for (const QGroupBox* box : main->findChildren<QGroupBox*>())
        EXPECT_TRUE(main->BorderBevel->geometry().contains(box->geometry()))
            << box->objectName().toStdString();
    // The minimum height is 90% of the height, rounded half up: a height of 405 gives (36450 + 50)
    // / 100 = 365.
    EXPECT_EQ(main->minimumHeight(), (main->height() * 90 + 50) / 100);
    // The minimum width ends at the right edge of the Monitor tool button, measured from the
    // toolbar's x.
    EXPECT_EQ(main->minimumWidth(), main->ToolBar1->x() + main->ToolButtonMonitor->x() +
                                        main->ToolButtonMonitor->width());
    EXPECT_GT(main->minimumWidth(), main->ToolButtonMonitor->width());
}

TEST_F(SummaryTest, HeadingTrackSpeedAndPosition)
{
    struct Case {
        double heading;
        float speed;
        float track;
        const char* headingText;
        const char* trackText;
        double gauge;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Speed arrives in m/s and the gauge shows it times 3.6. Heading 359.9995 rounds to 360.000
    // and shows as "0.000". At speed 1.0 the track shows "N/A", while at 1.01 it is shown. A NaN
    // speed gives "N/A" and a gauge of 0. Speed 100 would be 360, but the gauge stops at 216.
    const Case cases[] = {
        {359.9995, 1.0f, 10.0f, "0.000", "N/A", 3.6},
        {359.999, 1.01f, 359.9995f, "359.999", "0.000", 1.01f * 3.6},
        {kNaN, 20.0f, 123.25f, "N/A", "123.250", 72.0},
        {12.3456, nan, 10.0f, "12.346", "N/A", 0.0},
        {0.0, 100.0f, nan, "0.000", "N/A", 216.0}, // the gauge stops at its maximum
    };
    for (const Case& c : cases) {
        // Each case is a separate Group 1 dispatch; the labels must follow the latest group and
        // not keep values from the one before.
        Group1(c.heading, c.speed, c.track);
        EXPECT_EQ(main->Heading->text(), c.headingText) << c.heading;
        EXPECT_EQ(main->TrackAngle->text(), c.trackText) << c.speed;
        EXPECT_NEAR(main->GaugeVesselSpeed->Position(), c.gauge, 1e-4) << c.speed;
    }
    EXPECT_EQ(main->Latitude->text(), Latitude_text(45.5, 4));
    EXPECT_EQ(main->Longitude->text(), Longitude_text(-75.25, 4));
    EXPECT_TRUE(main->Longitude->text().endsWith(" W"));
    EXPECT_EQ(main->Altitude->text(), "70.123");
    EXPECT_EQ(main->North->text(), "1.500");
    EXPECT_EQ(main->East->text(), "N/A");
    EXPECT_EQ(main->Roll->text(), "-0.250");
    EXPECT_EQ(main->LongitudinalAngRate->text(), "0.125");
    EXPECT_EQ(main->VerticalAccel->text(), "-9.750");

    // A default-constructed group sets no field, so every label goes to "N/A" and the gauge falls
    // to 0.
    CGroup1 unknown; // every field not available
    Dispatch(unknown);
    EXPECT_EQ(main->Latitude->text(), "N/A");
    EXPECT_EQ(main->Altitude->text(), "N/A");
    EXPECT_EQ(main->GaugeVesselSpeed->Position(), 0.0);
}

// A Group 1 that ends after the velocity shows "N/A" for what it did not
// carry, not what the group before it left in the receive buffer.
TEST_F(SummaryTest, ShortGroup1ShowsOnlyWhatItCarried)
{
    // The full group first puts values into the labels, so a stale value would show if the short
    // group did not clear it.
    Group1(90.0, 20.0f);
    ASSERT_EQ(main->Heading->text(), "90.000");
    ASSERT_EQ(main->TrackAngle->text(), "45.500");

    CGroup1 shorter;
    shorter.Position.Altitude.Set(80.0);
    shorter.Velocity.North.Set(2.5f);
    shorter.Attitude.Heading.Set(10.0);
    shorter.Speed.Set(30.0f);
    shorter.Set_checksum();
    const unsigned char* data = shorter.Group_data.Get_data_pointer();
    // Only the first 36 bytes (position and velocity) are wrapped as group 1, so the Roll, Heading
    // and Speed values set above never arrive.
    Dispatch(GroupImage(1, std::vector<unsigned char>(data, data + 36))); // position, velocity
    EXPECT_EQ(main->Altitude->text(), "80.000");
    EXPECT_EQ(main->North->text(), "2.500");
    for (const QLabel* label : {main->Roll, main->Heading, main->TrackAngle,
                                main->LongitudinalAngRate, main->VerticalAccel})
        EXPECT_EQ(label->text(), "N/A") << label->objectName().toStdString();
    // Speed was set to 30 but lies past the 36 bytes, so the gauge reads 0.
    EXPECT_EQ(main->GaugeVesselSpeed->Position(), 0.0);
}

// Hidden, the summary keeps taking in groups and paints nothing; shown
// again it shows the latest at once.
TEST_F(SummaryTest, HiddenKeepsStateAndShowsTheLatestWhenShown)
{
    Group1(90.0, 20.0f);
    main->hide();
    // Sent while hidden: the stored data changes, but the label still shows the heading from
    // before hide().
    Group1(45.0, 20.0f);
    Group10(kImuFailed);
    EXPECT_EQ(main->Heading->text(), "90.000");
    EXPECT_EQ(main->ImuStatus->text(), "");
    // The alert is logged while the window is hidden, because alerts come from each received group
    // and not from painting.
    EXPECT_EQ(LogLines("IMU Failed!"), 1) << "alerts are per record";
    main->show();
    // show() paints the latest stored groups at once, with no new group needed.
    EXPECT_EQ(main->Heading->text(), "45.000");
    EXPECT_EQ(main->ImuStatus->text(), "Failure");
}

// The value labels paint the box behind them themselves, so that a new
// value repaints the label alone; on screen they look as if they were
// transparent.
TEST_F(SummaryTest, ValueLabelsLookTransparentButRepaintAlone)
{
    // One label from each of several boxes: heading, accuracy, events and status.
    for (QLabel* label : {main->Heading, main->LatitudeAcc, main->PpsCount, main->ZelMode}) {
        const std::string name = label->objectName().toStdString();
        // The opaque-paint attribute may be set only after the labels are shown, so the test waits
        // for it.
        ASSERT_TRUE(WaitUntil([&] { return label->testAttribute(Qt::WA_OpaquePaintEvent); }))
            << name;
        const QRect place(label->mapTo(main.get(), QPoint()), label->size());
        const QImage shown = main->grab(place).toImage();
        label->hide();
        const QImage behind = main->grab(place).toImage();
        label->show();
        // The pixels under the label must be the same with the label shown and hidden, so the
        // label paints exactly what lies behind it.
        EXPECT_EQ(shown, behind) << name;
    }
}

TEST_F(SummaryTest, AccuraciesEventsAndImuType)
{
    CGroup2 rms;
    rms.RMS_position.North.Set(0.35f);
    rms.RMS_velocity.Down.Set(0.0126f);
    rms.RMS_attitude.Heading.Set(0.021f);
    Dispatch(rms);
    EXPECT_EQ(main->LatitudeAcc->text(), "0.350");
    // 0.0126 is rounded to three decimals.
    EXPECT_EQ(main->DownAcc->text(), "0.013");
    EXPECT_EQ(main->HeadingAcc->text(), "0.021");
    EXPECT_EQ(main->PitchAcc->text(), "N/A");
    // Accuracy values are drawn in navy (0, 0, 128).
    EXPECT_EQ(TextColour(main->HeadingAcc), QColor(0, 0, 128));

    CGroup5 event1;
    // 45296.123456 seconds is 12·3600 + 34·60 + 56, giving 12:34:56.123456; time type 2 is shown
    // as UTC.
    event1.Time_1.Set(45296.123456);
    event1.Time_1_type.Set(2);
    // 4 000 000 000 is above the largest 32-bit signed value, and the count is still printed in
    // full as unsigned.
    event1.Event_pulse_number.Set(4000000000ul);
    Dispatch(event1);
    EXPECT_EQ(main->EventTime1->text(), "  12:34:56.123456 UTC");
    EXPECT_EQ(main->EventCount1->text(), "4000000000");

    CGroup7 pps; // ZEL time: hours since power-up, no wrap at 24
    // 90000.5 s is 25 h and half a second; with time type 0 the clock is shown as "ZEL" and does
    // not wrap.
    pps.Time_1.Set(90000.5);
    pps.Time_1_type.Set(0);
    Dispatch(pps);
    EXPECT_EQ(main->PpsTime->text(), "  25:00:00.500000 ZEL");
    EXPECT_EQ(main->PpsCount->text(), "N/A");
    EXPECT_EQ(main->EventTime2->text(), "") << "group 6 never came";

    CGroup4 imu;
    imu.IMU_type.Set(17);
    Dispatch(imu);
    // The IMU type is not shown on the summary; it is stored in the shared options.
    EXPECT_EQ(context.options.imuType, 17);
}

TEST_F(SummaryTest, DiskUsageBarAndItsColours)
{
    struct Case {
        double total, remaining;
        int percent;
        QColor colour;
    };
    // The share used is (total − remaining) / total: 1000 and 100 give 90 (yellow), 1000 and 90
    // give 91 (red), 1000 and 250 give 75 (lime), 1000 and 240 give 76 (yellow). An unknown or
    // zero total, or an unknown remaining, empties the bar and keeps the colour from the case
    // before, which is why the cases run in order.
    const Case cases[] = {
        {1000, 100, 90, kYellow},
        {1000, 90, 91, kRed},
        {1000, 250, 75, kLime},
        {1000, 240, 76, kYellow},
        {kNaN, 90, 0, kYellow}, // total unknown: empty, colour kept
        {4000000, 3880000, 3, kLime},
        {0, 0, 0, kLime},        // no disk: empty, colour kept
        {1000, kNaN, 0, kLime},  // remaining unknown
        {1000, 1001, 100, kRed}, // remaining above total: full, never past it
        {1, 2, 100, kRed},
    };
    for (const Case& c : cases) {
        Group8(c.total, c.remaining);
        EXPECT_EQ(main->ScsiGauge->value(), c.percent) << c.total << " " << c.remaining;
        EXPECT_EQ(main->ScsiGauge->palette().color(QPalette::Highlight), c.colour)
            << c.total << " " << c.remaining;
    }
    Group8(1000, 90);
    // The bar's text shows the percentage, here 91.
    EXPECT_EQ(main->ScsiGauge->text(), "91%");
}

TEST_F(SummaryTest, StatusBlockAndLampsFollowGroup10)
{
    // Bits 0 to 3 of General Status B: attitude, heading, position and
    // velocity accuracy met.
    for (std::uint32_t b : {0x0u, 0x1u, 0x2u, 0x4u, 0x8u, 0xFu, 0xFFFFFFF0u, 0x5u}) {
        Group10(0, b);
        EXPECT_EQ(main->LedAttitude->State(), (b & 1) != 0) << b;
        EXPECT_EQ(main->LedHeading->State(), (b & 2) != 0) << b;
        EXPECT_EQ(main->LedPosition->State(), (b & 4) != 0) << b;
        EXPECT_EQ(main->LedVelocity->State(), (b & 8) != 0) << b;
    }
    // The last word was 0x5, so the attitude lamp is on (image 1) and the heading lamp is off
    // (image 0).
    EXPECT_EQ(main->LedAttitude->ImageIndex(), 1);
    EXPECT_EQ(main->LedHeading->ImageIndex(), 0);
    // Image 0 red, image 1 green: a set bit is good.
    const QImage off = main->LedImageList1->Image(0);
    const QImage on = main->LedImageList1->Image(1);
    const QColor offCentre = off.pixelColor(off.width() / 2, off.height() / 2);
    const QColor onCentre = on.pixelColor(on.width() / 2, on.height() / 2);
    // Only the centre pixel is checked for which colour channel is stronger, so exact colours
    // don't matter.
    EXPECT_GT(offCentre.red(), offCentre.green());
    EXPECT_GT(onCentre.green(), onCentre.red());

    // Logging writing, a navigation solution in full navigation.
    constexpr std::uint32_t kFileOpen = 1u << 13, kLoggingEnabled = 1u << 14,
                            kWriteError = 1u << 12, kFullNav = 1u << 7;
    // File open and logging enabled together show "Writing" in black. ZelMode still reads
    // "Standby" with kFullNav set in General Status A.
    Group10(0, 0, kFileOpen | kLoggingEnabled | kFullNav);
    EXPECT_EQ(main->ZelMode->text(), "Standby");
    EXPECT_EQ(main->ScsiStatus->text(), "Writing");
    EXPECT_EQ(TextColour(main->ScsiStatus), QColor(Qt::black));
    EXPECT_EQ(main->ImuStatus->text(), "OK");
    EXPECT_EQ(main->DmiStatus->text(), "Ok");
    EXPECT_EQ(main->NavStatus->text(), "DR");
    EXPECT_FALSE(main->DahsStatus->text().isEmpty());

    // A write error turns ScsiStatus red. The two FDIR bits show the IMU as "Failure" and the DMI
    // as "Offline", both in red.
    Group10(kImuFailed | kDmiFailed, 0, kWriteError | kFullNav);
    EXPECT_EQ(main->ScsiStatus->text(), "Write Error");
    EXPECT_EQ(TextColour(main->ScsiStatus), kRed);
    EXPECT_EQ(main->ImuStatus->text(), "Failure");
    EXPECT_EQ(TextColour(main->ImuStatus), kRed);
    EXPECT_EQ(main->DmiStatus->text(), "Offline");
    EXPECT_EQ(TextColour(main->DmiStatus), kRed);
}

TEST_F(SummaryTest, OneAlertPerRisingEdge)
{
    // The word starts remembered as 0, so a bit already set in the first group counts as rising
    // and raises an alert.
    Group10(kImuFailed); // already failed in the first group: raised
    EXPECT_EQ(Boxes("IMU Failed!"), 1);
    EXPECT_EQ(LogLines("IMU Failed!"), 1);
    for (const MessageBoxRequest& box : boxes.boxes())
        if (box.text == "IMU Failed!") {
            EXPECT_EQ(box.icon, BoxIcon::Warning);
            // The alert is a warning box captioned with the application title plus " Error".
            EXPECT_EQ(box.caption, ApplicationTitle(" Error"));
        }

    Group10(kImuFailed); // staying set
    Group10(0);          // clearing
    // A bit that stays set or clears raises nothing, so the counts stay at 1.
    EXPECT_EQ(Boxes("IMU Failed!"), 1);
    EXPECT_EQ(LogLines("IMU Failed!"), 1);

    Group10(kImuFailed | kDmiFailed); // both at once: both, in table order
    EXPECT_EQ(Boxes("IMU Failed!"), 2);
    EXPECT_EQ(LogLines("DMI Failed!"), 1);
    // Both bits rose together: IMU and DMI each raise one alert in the same update.
    EXPECT_EQ(LogLines("IMU Failed!"), 2);
    // The summary remembers the last word it compared against, which is the one the next group is
    // checked against.
    EXPECT_EQ(main->RememberedFdirStatus(), kImuFailed | kDmiFailed);

    // With the DMI not used nothing is raised and the word is not
    // remembered; the next comparison is against the word from before.
    Group10(0);
    navigator->dmiNotUsed = true;
    // With the DMI not used, even the IMU bit raises no alert, and the remembered word stays at
    // the 0 from the group before.
    Group10(kImuFailed);
    EXPECT_EQ(LogLines("IMU Failed!"), 2);
    EXPECT_EQ(main->RememberedFdirStatus(), 0u);
    navigator->dmiNotUsed = false;
    Group10(kImuFailed);
    // Compared against that remembered 0, the same word now counts as rising and logs a third
    // line.
    EXPECT_EQ(LogLines("IMU Failed!"), 3);
}

TEST_F(SummaryTest, ImuStatusHoldsForTwentyUpdatesAfterShutdown)
{
    Group10(0);
    ASSERT_EQ(main->ImuStatus->text(), "OK");
    main->SetShutdownRequested(true);
    // Updates 1 to kImuStatusHold − 1 keep the IMU status that was shown before shutdown was
    // requested, black "OK", and each one adds 1 to the hold count.
    for (int update = 1; update < TFormZelVy::kImuStatusHold; ++update) {
        Group10(kImuFailed);
        ASSERT_EQ(main->ImuStatus->text(), "OK") << "update " << update;
        ASSERT_EQ(TextColour(main->ImuStatus), QColor(Qt::black)) << "update " << update;
        ASSERT_TRUE(main->ShutdownRequested());
        EXPECT_EQ(main->ImuHoldCount(), update);
    }
    // At update kImuStatusHold the real state shows, and the shutdown flag and the hold count both
    // reset.
    Group10(kImuFailed); // the 20th
    EXPECT_EQ(main->ImuStatus->text(), "Failure");
    EXPECT_EQ(TextColour(main->ImuStatus), kRed);
    EXPECT_FALSE(main->ShutdownRequested());
    EXPECT_EQ(main->ImuHoldCount(), 0);
    Group10(0); // refreshed on every update again
    EXPECT_EQ(main->ImuStatus->text(), "OK");
}

TEST_F(SummaryTest, ResetDataClearsAllButTheDiskBar)
{
    Group1(90.0, 10.0f);
    CGroup2 rms;
    rms.RMS_position.North.Set(0.5f);
    Dispatch(rms);
    CGroup6 event2;
    event2.Event_pulse_number.Set(3);
    event2.Time_1.Set(1.0);
    Dispatch(event2);
    Group8(1000, 90);
    Group10(0, 0xF);
    main->SetShutdownRequested(true);
    // With shutdown requested, one update leaves the hold count at 1, so the test can see
    // ResetData clear it.
    Group10(0, 0xF);
    ASSERT_EQ(main->ImuHoldCount(), 1);

    // ResetData is dispatched to every window, the summary among them.
    context.windows.ResetData(); // another ZEL selected
    for (const QLabel* label : main->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        // Labels named Label…, StatusPanel… or Replay… are captions or belong to the status and
        // replay bars, so they keep their text.
        if (name.startsWith("Label") || name.startsWith("StatusPanel") || name.startsWith("Replay"))
            continue; // captions, the status bar and the replay bar
        EXPECT_TRUE(label->text().isEmpty()) << name.toStdString();
    }
    for (const CLed_image* lamp : main->findChildren<CLed_image*>())
        EXPECT_FALSE(lamp->State()) << lamp->objectName().toStdString();
    EXPECT_EQ(main->GaugeVesselSpeed->Position(), 0.0);
    // 1000 total and 90 remaining gave 91, and the reset leaves it.
    EXPECT_EQ(main->ScsiGauge->value(), 91) << "the disk bar keeps its value";
    EXPECT_FALSE(main->ShutdownRequested());
    EXPECT_EQ(main->ImuHoldCount(), 0);
    // The display port check countdown starts again at 3 and the connection panel shows "Waiting".
    EXPECT_EQ(main->DisplayCheckCountdown(), 3);
    EXPECT_EQ(main->PanelText(4), "Waiting");

    Group1(90.0, 10.0f);
    // Called with 1, ResetData returns false and the heading from the new Group 1 stays.
    EXPECT_FALSE(main->ResetData(1));
    EXPECT_EQ(main->Heading->text(), "90.000");
}

TEST_F(SummaryTest, DeleteFilesAsksFirstAndNeedsControl)
{
    ASSERT_NE(main->DeleteFiles1, nullptr);
    EXPECT_EQ(main->DeleteFiles1->parent(), main->Menu("Tools"));
    emit main->Menu("Tools")->aboutToShow();
    // The enabled state is set when the Tools menu is about to show; the viewer is not controller
    // here, so the item is disabled.
    EXPECT_FALSE(main->DeleteFiles1->isEnabled()) << "not controller";

    boxes.QueueAnswer(kIdYes);
    // Calling the click handler directly still asks for confirmation; the queued Yes answers that
    // box.
    main->DeleteFiles1Click();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const MessageBoxRequest& box = boxes.boxes()[0];
    EXPECT_EQ(box.text, "The command will delete all logging files.\n All data will be lost!\n"
                        "Are you sure you want to do that?");
    EXPECT_EQ(box.caption, main->Title());
    EXPECT_EQ(box.buttons, BoxButtons::YesNo);
    EXPECT_EQ(box.icon, BoxIcon::Question);
    // Button 2 is No, so pressing Enter does not delete the files.
    EXPECT_EQ(box.defaultButton, 2) << "No is the default";
    EXPECT_TRUE(box.topmost);
}
