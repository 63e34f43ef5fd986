/*
 * Builds ZEL's one-screen summary in the vehicle main window and keeps it current. The constructor
 * registers the groups and messages it reads, lays out the boxes, then makes the field binding
 * from kSummaryRows, whose control names are the object names the boxes give their labels.
 * GroupReceived takes each group through the binding, works out the status block at once for a
 * Group 10 and marks the window dirty. PaintFrame later writes that state to the widgets. Message
 * 51 drives the display-port countdown, and Message 53 supplies the logging settings that Delete
 * Files sends back.
 */
#include "form_zel_vy.h"

#include "display_port_request.h"
#include "field_binding.h"
#include "float_gauge.h"
#include "format_value.h"
#include "label_grid.h"
#include "led_image.h"
#include "message51.h"
#include "message53.h"
#include "message_box.h"
#include "message_numbers.h"
#include "navigation_groups.h"
#include "navigator_configuration.h"
#include "socket_control.h"
#include "status_groups.h"
#include "viewer_context.h"
#include "zel_util.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Converts the speed in m/s to the gauge's km/h: 10 m/s shows as 36 km/h, and the gauge's 216 km/h
// maximum is 60 m/s.
constexpr double kSpeedToKmh = 3.6;
// The comparison is strict, so at exactly 1 m/s the track still shows as not available.
constexpr double kTrackMinimumSpeed = 1.0; // m/s
// The first 15 characters of the logging text, "Logging Media: ".
constexpr int kLoggingPrefixLength = 15;

// Colours of the summary: VCL's red, lime, yellow and navy.
const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);
const QColor kYellow(255, 255, 0);
// Navy marks the RMS accuracy values and the speed gauge's bar.
const QColor kNavy(0, 0, 128);

// FDIR Level 1 Status bits that raise an alert when they become set.
constexpr StatusEvent kFailureAlerts[] = {
    {1u << 28, 17071, 0}, // "DMI Failed!"
    {1u << 0, 17072, 0},  // "IMU Failed!"
    {0, 0, 0},
};

// Groups the summary shows that ZEL may not send unasked, in the order they
// are put on the display port.
constexpr unsigned short kSummaryDisplayGroups[] = {5, 6, 7, 8, 4, 3};

// The summary's labels that show one field each; numbers "0.000" unless
// said, times with their time base and microseconds.
// clang-format off
constexpr FieldRow kSummaryRows[] = {
    {.control = "Latitude", .record = 1, .path = "Position/Latitude Component", .format = FieldFormat::Latitude},
    {.control = "Longitude", .record = 1, .path = "Position/Longitude Component", .format = FieldFormat::Longitude},
    {.control = "Altitude", .record = 1, .path = "Position/Altitude Component"},
    {.control = "North", .record = 1, .path = "Velocity/North Component"},
    {.control = "East", .record = 1, .path = "Velocity/East Component"},
    {.control = "Down", .record = 1, .path = "Velocity/Down Component"},
    {.control = "Roll", .record = 1, .path = "Attitude/Roll Component"},
    {.control = "Pitch", .record = 1, .path = "Attitude/Pitch Component"},
    {.control = "Heading", .record = 1, .path = "Attitude/Heading Component", .format = FieldFormat::Custom, .text = &HeadingText},
    {.control = "LongitudinalAngRate", .record = 1, .path = "Angular Rate/Longitudinal Component"},
    {.control = "TransverseAngRate", .record = 1, .path = "Angular Rate/Transverse Component"},
    {.control = "VerticalAngRate", .record = 1, .path = "Angular Rate/Down Component"},
    {.control = "LongitudinalAccel", .record = 1, .path = "Angular Accel/Longitudinal Component"},
    {.control = "TransverseAccel", .record = 1, .path = "Angular Accel/Transverse Component"},
    {.control = "VerticalAccel", .record = 1, .path = "Angular Accel/Down Component"},

    {.control = "LatitudeAcc", .record = 2, .path = "RMS Position/North Component"},
    {.control = "LongitudeAcc", .record = 2, .path = "RMS Position/East Component"},
    {.control = "AltitudeAcc", .record = 2, .path = "RMS Position/Down Component"},
    {.control = "NorthAcc", .record = 2, .path = "RMS Velocity/North Component"},
    {.control = "EastAcc", .record = 2, .path = "RMS Velocity/East Component"},
    {.control = "DownAcc", .record = 2, .path = "RMS Velocity/Down Component"},
    {.control = "RollAcc", .record = 2, .path = "RMS Attitude/Roll Component"},
    {.control = "PitchAcc", .record = 2, .path = "RMS Attitude/Pitch Component"},
    {.control = "HeadingAcc", .record = 2, .path = "RMS Attitude/Heading Component"},

    {.control = "EventTime1", .record = 5, .path = "Time 1", .format = FieldFormat::Time},
    {.control = "EventCount1", .record = 5, .path = "Event Pulse Number", .picture = "%u"},
    {.control = "EventTime2", .record = 6, .path = "Time 1", .format = FieldFormat::Time},
    {.control = "EventCount2", .record = 6, .path = "Event Pulse Number", .picture = "%u"},
    {.control = "PpsTime", .record = 7, .path = "Time 1", .format = FieldFormat::Time},
    {.control = "PpsCount", .record = 7, .path = "PPS Pulse Number", .picture = "%u"},
};
// clang-format on

// Groups the summary reads by its own rules only: the IMU type, the disk
// usage, the status block and lamps.
constexpr unsigned short kSummaryOtherGroups[] = {4, 8, 10};

// A label's text, set only when it changed.
void Set_text(QLabel* label, const QString& text)
{
    // Every frame repaints the labels; skipping an unchanged text spares QLabel a needless update.
    if (label->text() != text)
        label->setText(text);
}

// Bar colours of the disk usage: red from 91 %, lime below 76 %.
QColor DiskUsageColour(int percent)
{
    // Worked thresholds: 91 gives red, 90 gives yellow, 76 gives yellow and 75 gives lime.
    if (percent >= 91)
        return kRed;
    if (percent < 76)
        return kLime;
    return kYellow;
}

// In palette-driven styles the Highlight role colours the filled part; the text is set to black so
// it reads on red, yellow and lime alike.
void SetBarColour(QProgressBar* bar, const QColor& colour)
{
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, colour);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    bar->setPalette(palette);
}

} // namespace

// Values just above 359.999 read as "0.000", the same direction as north; a heading not available
// reads as the shared not-available text.
QString HeadingText(const CItem& angle)
{
    if (angle.IsNotAvailable())
        return QString::fromLatin1(kNot_available_text);
    const double value = angle.GetReal();
    if (value > 359.999)
        return QStringLiteral("0.000");
    return QString::fromStdString(FormatPicture(value, "0.000"));
}

int DiskUsagePercent(const CItem& total, const CItem& remaining)
{
    if (total.IsNotAvailable() || remaining.IsNotAvailable())
        return -1;
    // Both counts are taken as 32-bit unsigned kilobytes before the subtraction below.
    const auto totalKBytes = static_cast<std::uint32_t>(total.GetInteger());
    const auto remainingKBytes = static_cast<std::uint32_t>(remaining.GetInteger());
    // A zero total would divide by zero, so it counts as unknown.
    if (totalKBytes == 0)
        return -1;
    // A remaining count above the total wraps to a full disk, as the unsigned
    // difference always has; the bar cannot go past 100.
    const std::uint32_t used = totalKBytes - remainingKBytes;
    // Adding 0.5 before the truncating cast rounds to the nearest percent: a total of 1000 with
    // 255 remaining gives 745 used, 74.5 + 0.5 = 75.
    const double percent =
        100.0 * static_cast<double>(used) / static_cast<double>(totalKBytes) + 0.5;
    // The clamp catches the wrapped difference, for example a total of 100 with 101 remaining
    // gives 4294967295 used and ends at 100.
    return static_cast<int>(std::min(percent, 100.0));
}

// ---------------------------------------------------------------- creation

TFormZelVy::TFormZelVy(ViewerContext& context, const WindowRegistry& registry, QWidget* owner)
    : TFormMain(context, registry, owner)
{
    // FormCreate.
    _displayCheckCountdown = kDisplayCheckCountdown;
    // The variant name goes into the shared options before anything else is built.
    Options().variantName = QStringLiteral("VY");
    setObjectName(QStringLiteral("FormZelVy"));
    setWindowTitle(QStringLiteral("VY-ZELView "));
    // Starting from no bits set means any failure bit already set in the first Group 10 counts as
    // newly set and raises its alert.
    _fdirStatus = 0;

    // Each group type is fetched from the shared group set or added to it, so the binding and the
    // Latest lookups find them.
    Get_or_register<CGroup1>(Groups());
    Get_or_register<CGroup2>(Groups());
    Get_or_register<CGroup3>(Groups());
    Get_or_register<CGroup4>(Groups());
    Get_or_register<CGroup5>(Groups());
    Get_or_register<CGroup6>(Groups());
    Get_or_register<CGroup7>(Groups());
    Get_or_register<CGroup8>(Groups());
    Get_or_register<CGroup_fdir>(Groups());
    // The registered messages are kept so JustReceived can test them and Delete Files can copy
    // Message 53.
    Get_or_register<CMessage51>(Messages(), _message51);
    Get_or_register<CMessage53>(Messages(), _message53);

    // The binding comes after the summary, since its rows name labels the summary creates.
    BuildSummary();
    _binding = std::make_unique<FieldBinding>(*this, Groups(), kSummaryRows, kSummaryOtherGroups);
    BuildMenuItems();
    UpdateMenuVisibility();
    // Argument 0 puts every widget in its empty state and arms the display-port countdown.
    ResetData(0);
}

TFormZelVy::~TFormZelVy() = default;

void TFormZelVy::BuildSummary()
{
    // Two columns of boxes: status and accuracy, position, dynamics on the
    // left; attitude, speed and track, velocity, events on the right.
    constexpr int kOuter = 8;
    constexpr int kSpacing = 6;
    constexpr int kLeftWidth = 344;
    constexpr int kRightWidth = 300;
    // The right column starts at 8 + 344 + 8 = 360 pixels.
    const int rightLeft = kOuter + kLeftWidth + kOuter;

    BuildStatusBoxes(kOuter, 6);
    // geometry().bottom() is the last pixel row inside the box, so the +1 gives its outer edge
    // before the spacing is added.
    int top = GroupBoxStatus->geometry().bottom() + 1 + kSpacing;
    BuildPositionBox(kOuter, top, kLeftWidth);
    top = GroupBoxPosition->geometry().bottom() + 1 + kSpacing;
    BuildDynamicsBox(kOuter, top, kLeftWidth);

    BuildAttitudeBox(rightLeft, 6, kRightWidth);
    top = GroupBoxAttitude->geometry().bottom() + 1 + kSpacing;
    BuildSpeedBox(rightLeft, top, kRightWidth);
    top = GroupBoxSpeed->geometry().bottom() + 1 + kSpacing;
    BuildVelocityBox(rightLeft, top, kRightWidth);
    top = GroupBoxVelocity->geometry().bottom() + 1 + kSpacing;
    BuildEventsBox(rightLeft, top, kRightWidth);

    // The bevel frames every box.
    const int bottom =
        std::max(GroupBoxDynamics->geometry().bottom(), GroupBoxEvents->geometry().bottom()) + 1;
    // With the numbers above the bevel is 360 + 300 + 8 - 2 = 666 pixels wide at x = 1; lower()
    // keeps it behind the boxes it frames.
    BorderBevel->setGeometry(1, 1, rightLeft + kRightWidth + kOuter - 2, bottom + kSpacing);
    BorderBevel->lower();
}

void TFormZelVy::BuildStatusBoxes(int left, int top)
{
    GroupBoxStatus = NewSummaryBox(ClientArea, tr("Status"), QStringLiteral("GroupBoxStatus"), {});
    TLabelGrid status(GroupBoxStatus, {72, 142});
    const struct {
        const char* caption;
        const char* name;
        QLabel* TFormZelVy::*value;
    } rows[] = {
        {"ZEL Mode", "ZelMode", &TFormZelVy::ZelMode},
        {"IMU Status", "ImuStatus", &TFormZelVy::ImuStatus},
        {"DMI Status", "DmiStatus", &TFormZelVy::DmiStatus},
        {"Nav Status", "NavStatus", &TFormZelVy::NavStatus},
        {"DAHS", "DahsStatus", &TFormZelVy::DahsStatus},
        {"Logging", "ScsiStatus", &TFormZelVy::ScsiStatus},
    };
    // Six text rows are filled here and the disk gauge takes the seventh, so the box height counts
    // seven rows.
    int row = 0;
    for (const auto& r : rows) {
        status.Caption(row, 0, tr(r.caption), QLatin1String(r.name));
        // The false makes these status texts plain text rather than right-aligned numbers.
        this->*r.value = status.Value(row, 1, QLatin1String(r.name), false);
        ++row;
    }
    status.Caption(row, 0, tr("Disk Usage"), QStringLiteral("ScsiGauge"));
    ScsiGauge = new QProgressBar(GroupBoxStatus);
    ScsiGauge->setObjectName(QStringLiteral("ScsiGauge"));
    ScsiGauge->setRange(0, 100);
    ScsiGauge->setValue(0);
    ScsiGauge->setFormat(QStringLiteral("%p%"));
    ScsiGauge->setAlignment(Qt::AlignCenter);
    SetBarColour(ScsiGauge, kLime);
    status.Place(ScsiGauge, row, 1, 1, 16);
    ++row;
    GroupBoxStatus->setGeometry(left, top, status.BoxWidth(), status.BoxHeight(row));

    // The lamps say whether ZEL meets the operator's accuracy for each
    // quantity: red when not, green when it does.
    LedImageList1 = NewLedImageList(this, LedConvention::SetIsGood);
    GroupBoxAccuracy =
        NewSummaryBox(ClientArea, tr("Accuracy"), QStringLiteral("GroupBoxAccuracy"), {});
    constexpr int kLamp = 15; // a 14-pixel image at full size
    // Four lamps spread over the height of the status box beside.
    const int lampRow = (GroupBoxStatus->height() - TLabelGrid::kTop - TLabelGrid::kBottom) / 4;
    TLabelGrid accuracy(GroupBoxAccuracy, {kLamp, 64}, TLabelGrid::kTop, lampRow);
    const struct {
        const char* caption;
        const char* name;
        CLed_image* TFormZelVy::*lamp;
    } lamps[] = {
        {"Attitude", "LedAttitude", &TFormZelVy::LedAttitude},
        {"Heading", "LedHeading", &TFormZelVy::LedHeading},
        {"Position", "LedPosition", &TFormZelVy::LedPosition},
        {"Velocity", "LedVelocity", &TFormZelVy::LedVelocity},
    };
    row = 0;
    for (const auto& l : lamps) {
        auto* lamp = new CLed_image(GroupBoxAccuracy);
        lamp->setObjectName(QLatin1String(l.name));
        lamp->Set_image_list(LedImageList1);
        accuracy.Place(lamp, row, 0, 1, kLamp);
        this->*l.lamp = lamp;
        accuracy.Caption(row, 1, tr(l.caption), QLatin1String(l.name));
        ++row;
    }
    const int statusRight = GroupBoxStatus->geometry().right() + 1;
    // The accuracy box sits 6 pixels right of the status box with the same top and height, so the
    // two read as one row.
    GroupBoxAccuracy->setGeometry(statusRight + 6, top, accuracy.BoxWidth(),
                                  GroupBoxStatus->height());
}

// A box of readings, each with its RMS accuracy beside it in navy.
QGroupBox* TFormZelVy::BuildReadingBox(const QString& title, const QString& boxName,
                                       const QString& rmsCaption, const QString& rmsName,
                                       std::initializer_list<int> columns,
                                       std::initializer_list<ReadingRow> rows, int left, int top,
                                       int width)
{
    QGroupBox* box = NewSummaryBox(ClientArea, title, boxName, {});
    TLabelGrid grid(box, columns);
    // Row 0 holds only the RMS header, spanning the value and accuracy columns; readings start at
    // row 1.
    grid.Caption(0, 1, rmsCaption, rmsName, Qt::AlignRight, 2);
    int row = 1;
    for (const ReadingRow& r : rows) {
        grid.Caption(row, 0, tr(r.caption), QLatin1String(r.name));
        this->*r.value = grid.Value(row, 1, QLatin1String(r.name), r.number);
        // Accuracy values are always numbers and drawn in navy to set them apart from the
        // readings.
        this->*r.rms = grid.Value(row, 2, QLatin1String(r.accuracy), true, kNavy);
        ++row;
    }
    box->setGeometry(left, top, width, grid.BoxHeight(row));
    return box;
}

void TFormZelVy::BuildPositionBox(int left, int top, int width)
{
    // Latitude and longitude pass false because their texts come from the latitude and longitude
    // formats, not the plain number picture; altitude keeps the default.
    GroupBoxPosition =
        BuildReadingBox(tr("Position"), QStringLiteral("GroupBoxPosition"), tr("RMS Accuracy (m)"),
                        QStringLiteral("PositionAcc"), {86, 134, 96},
                        {{"Latitude", "Latitude", "LatitudeAcc", &TFormZelVy::Latitude,
                          &TFormZelVy::LatitudeAcc, false},
                         {"Longitude", "Longitude", "LongitudeAcc", &TFormZelVy::Longitude,
                          &TFormZelVy::LongitudeAcc, false},
                         {"Altitude (m)", "Altitude", "AltitudeAcc", &TFormZelVy::Altitude,
                          &TFormZelVy::AltitudeAcc}},
                        left, top, width);
}

void TFormZelVy::BuildDynamicsBox(int left, int top, int width)
{
    GroupBoxDynamics =
        NewSummaryBox(ClientArea, tr("Dynamics"), QStringLiteral("GroupBoxDynamics"), {});
    TLabelGrid grid(GroupBoxDynamics, {86, 120, 110});
    // The angular-rate header starts at column 0 and spans two columns so it sits over the rate
    // values; the acceleration header covers column 2 alone.
    grid.Caption(0, 0, tr("Angular Rate (deg/s)"), QStringLiteral("AngularRate"), Qt::AlignRight,
                 2);
    grid.Caption(0, 2, tr("Accel. (m/s² )"), QStringLiteral("Accel"), Qt::AlignRight);
    const struct {
        const char* caption;
        const char* rateName;
        const char* accelName;
        QLabel* TFormZelVy::*rate;
        QLabel* TFormZelVy::*accel;
    } rows[] = {
        {"Longitudinal", "LongitudinalAngRate", "LongitudinalAccel",
         &TFormZelVy::LongitudinalAngRate, &TFormZelVy::LongitudinalAccel},
        {"Transverse", "TransverseAngRate", "TransverseAccel", &TFormZelVy::TransverseAngRate,
         &TFormZelVy::TransverseAccel},
        {"Vertical", "VerticalAngRate", "VerticalAccel", &TFormZelVy::VerticalAngRate,
         &TFormZelVy::VerticalAccel},
    };
    int row = 1;
    for (const auto& r : rows) {
        // chopped(7) drops the "AngRate" suffix, so "LongitudinalAngRate" gives the caption the
        // name "Longitudinal".
        grid.Caption(row, 0, tr(r.caption), QLatin1String(r.rateName).chopped(7));
        this->*r.rate = grid.Value(row, 1, QLatin1String(r.rateName));
        this->*r.accel = grid.Value(row, 2, QLatin1String(r.accelName));
        ++row;
    }
    GroupBoxDynamics->setGeometry(left, top, width, grid.BoxHeight(row));
}

void TFormZelVy::BuildAttitudeBox(int left, int top, int width)
{
    GroupBoxAttitude = BuildReadingBox(
        tr("Attitude"), QStringLiteral("GroupBoxAttitude"), tr("RMS Accuracy"),
        QStringLiteral("AttitudeAcc"), {96, 88, 88},
        {{"Roll (deg)", "Roll", "RollAcc", &TFormZelVy::Roll, &TFormZelVy::RollAcc},
         {"Pitch (deg)", "Pitch", "PitchAcc", &TFormZelVy::Pitch, &TFormZelVy::PitchAcc},
         {"Heading (deg)", "Heading", "HeadingAcc", &TFormZelVy::Heading, &TFormZelVy::HeadingAcc}},
        left, top, width);
}

void TFormZelVy::BuildSpeedBox(int left, int top, int width)
{
    // The speed box has no title, so its grid is started at 8 pixels from the top.
    GroupBoxSpeed = NewSummaryBox(ClientArea, QString(), QStringLiteral("GroupBoxSpeed"), {});
    TLabelGrid grid(GroupBoxSpeed, {96, 182}, 8);
    grid.Caption(0, 0, tr("Speed (km/h)"), QStringLiteral("GaugeVesselSpeed"));
    GaugeVesselSpeed = new TFloatGauge(GroupBoxSpeed);
    GaugeVesselSpeed->setObjectName(QStringLiteral("GaugeVesselSpeed"));
    GaugeVesselSpeed->SetMaxValue(kSpeedGaugeMaximum);
    GaugeVesselSpeed->SetForeColor(kNavy);
    grid.Place(GaugeVesselSpeed, 0, 1, 1, 18);
    grid.Caption(1, 0, tr("Track (deg)"), QStringLiteral("TrackAngle"));
    TrackAngle = grid.Value(1, 1, QStringLiteral("TrackAngle"));
    GroupBoxSpeed->setGeometry(left, top, width, grid.BoxHeight(2));
}

void TFormZelVy::BuildVelocityBox(int left, int top, int width)
{
    GroupBoxVelocity = BuildReadingBox(
        tr("Velocity"), QStringLiteral("GroupBoxVelocity"), tr("RMS Accuracy"),
        QStringLiteral("VelocityAcc"), {96, 88, 88},
        {{"North (m/s)", "North", "NorthAcc", &TFormZelVy::North, &TFormZelVy::NorthAcc},
         {"East  (m/s)", "East", "EastAcc", &TFormZelVy::East, &TFormZelVy::EastAcc},
         {"Down (m/s)", "Down", "DownAcc", &TFormZelVy::Down, &TFormZelVy::DownAcc}},
        left, top, width);
}

void TFormZelVy::BuildEventsBox(int left, int top, int width)
{
    GroupBoxEvents = NewSummaryBox(ClientArea, tr("Events"), QStringLiteral("GroupBoxEvents"), {});
    TLabelGrid grid(GroupBoxEvents, {50, 158, 64});
    grid.Caption(0, 1, tr("Time"), QStringLiteral("EventTime"), Qt::AlignRight);
    grid.Caption(0, 2, tr("Count"), QStringLiteral("EventCount"), Qt::AlignRight);
    const struct {
        const char* caption;
        const char* timeName;
        const char* countName;
        QLabel* TFormZelVy::*time;
        QLabel* TFormZelVy::*count;
    } rows[] = {
        {"Event 1", "EventTime1", "EventCount1", &TFormZelVy::EventTime1, &TFormZelVy::EventCount1},
        {"Event 2", "EventTime2", "EventCount2", &TFormZelVy::EventTime2, &TFormZelVy::EventCount2},
        {"PPS", "PpsTime", "PpsCount", &TFormZelVy::PpsTime, &TFormZelVy::PpsCount},
    };
    int row = 1;
    for (const auto& r : rows) {
        grid.Caption(row, 0, tr(r.caption), QLatin1String(r.timeName));
        this->*r.time = grid.Value(row, 1, QLatin1String(r.timeName));
        this->*r.count = grid.Value(row, 2, QLatin1String(r.countName));
        ++row;
    }
    GroupBoxEvents->setGeometry(left, top, width, grid.BoxHeight(row));
}

void TFormZelVy::BuildMenuItems()
{
    // The item goes just after Shutdown in the Tools menu.
    DeleteFiles1 =
        AddMenuItem(tr("&Tools/Delete Files"), MenuOrderOf(QStringLiteral("Shutdown1")) + 1);
    DeleteFiles1->setObjectName(QStringLiteral("DeleteFiles1"));
    connect(DeleteFiles1, &QAction::triggered, this, [this] { DeleteFiles1Click(); });
    // Deleting is a command: only as controller, and only once ZEL has told
    // its logging settings, which go back with it.
    connect(Menu(QStringLiteral("Tools")), &QMenu::aboutToShow, this,
            [this] { UpdateDeleteFilesItem(); });
    // Sets the state for the first showing, before the menu has ever been opened.
    UpdateDeleteFilesItem();
}

void TFormZelVy::UpdateDeleteFilesItem()
{
    // Both tests must hold: being the controller and having ZEL's logging settings to send back.
    DeleteFiles1->setEnabled(ConnectedAsController() && JustReceived(_message53));
}

// ---------------------------------------------------------------- show

void TFormZelVy::FormShow()
{
    // The base's show runs first; after it the window is fitted to the summary.
    TFormMain::FormShow();
    SizeToSummary();
    // The status bar's third panel shows the distance travelled.
    SetPanel3Mode(2);
    SetShutdownRequested(false);
    // A Shutdown flagged before the window was shown must not hold back the IMU status.
    _imuHoldCount = 0;
}

void TFormZelVy::SizeToSummary()
{
    // The client area fits the bevel; the menu, tool and status bars keep
    // their own heights.
    if (QLayout* l = layout())
        l->activate();
    const int bars = height() - ClientArea->height();
    resize(BorderBevel->width() + 2, bars + BorderBevel->height() + 2);
    // Settled again so height() is the final one before the minimum is worked out.
    if (QLayout* l = layout())
        l->activate();
    // The window may shrink to 90 % of this height, and never hides the
    // Monitor button.
    _minTrackHeight = (height() * 90 + 50) / 100;
    // The Monitor button's right edge within the tool bar, plus the bar's offset, sets the
    // narrowest width.
    _minTrackWidth = ToolBar1->x() + ToolButtonMonitor->x() + ToolButtonMonitor->width();
    setMinimumSize(_minTrackWidth, _minTrackHeight);
}

// ---------------------------------------------------------------- data

int TFormZelVy::GroupReceived(int argument)
{
    // The base handles the group first; the binding then returns the group it took, or null when
    // there is nothing for the summary.
    TFormMain::GroupReceived(argument);
    const CGroup_base* group = _binding->Receive();
    if (!group)
        return 0;
    switch (group->GetNumber()) {
    case CGroup4::kNumber:
        // Shared with the other windows; nothing is shown.
        if (const CGroup4* imu = _binding->Latest<CGroup4>())
            Options().imuType = static_cast<unsigned char>(imu->IMU_type.Get());
        // Group 4 returns without MarkDirty, since no widget shows it.
        return 0;
    case CGroup10::kNumber:
        // The status block is worked out as the group arrives; the other groups only mark the
        // window dirty for PaintFrame.
        if (const CGroup10* status = _binding->Latest<CGroup10>())
            KeepStatus(*status);
        break;
    default:
        break;
    }
    MarkDirty();
    return 0;
}

void TFormZelVy::KeepStatus(const CGroup10& g)
{
    _status.mode = ModeText();

    // After Shutdown ZEL's IMU goes down before ZEL does; its failure is
    // not news, so the IMU status stays as it was for a while.
    bool showImu = true;
    if (ShutdownRequested()) {
        // The count is raised before the test, so with a hold of 20 the first 19 Group 10s after
        // Shutdown keep the old IMU text and the 20th shows the new one, clearing the flag and the
        // count.
        showImu = ++_imuHoldCount >= kImuStatusHold;
        if (showImu) {
            SetShutdownRequested(false);
            _imuHoldCount = 0;
        }
    }
    if (showImu) {
        _status.imu = Imu_status_text(g);
        _status.imuColour = Imu_status_colour(g);
    }

    _status.nav = Nav_status_text(g);
    _status.dmi = Dmi_status_text(g);
    // Once per group: "CAL Complete" stays for five of them.
    _status.dahs = Dahs_status_text(g);
    // The status box's caption already says "Logging", so only the rest of the text is shown.
    _status.logging = Logging_media_text(g).mid(kLoggingPrefixLength);
    _status.dmiColour = Dmi_status_colour(g);
    _status.loggingColour = Logging_media_colour(g);

    RaiseAlerts(g);
}

void TFormZelVy::RaiseAlerts(const CGroup10& g)
{
    // With the DMI switched off in ZEL's navigator the alerts are not
    // raised, and the word stays as it was last compared.
    const INavigatorConfiguration* navigator = FindNavigatorConfiguration(Context().windows);
    // Since _fdirStatus is left alone here, failure bits that became set while the DMI was unused
    // raise their alerts at the first Group 10 after it is used again.
    if (navigator && navigator->DmiMeasurementNotUsed())
        return;
    const std::uint32_t word = g.FDIR_level_1_status.Get();
    // The table ends at its all-zero entry; only the DMI and IMU failure bits are checked against
    // the previous word.
    Post_status_events(this, WM_NOTICE_ERROR, word, _fdirStatus, kFailureAlerts);
    _fdirStatus = word;
}

void TFormZelVy::PaintFrame()
{
    // The binding paints the rows that show a field as it is; the parts below need their own rules
    // and are skipped until their group has arrived.
    TFormMain::PaintFrame();
    _binding->Paint();
    if (const CGroup1* navigation = _binding->Latest<CGroup1>())
        PaintSpeedAndTrack(*navigation);
    if (const CGroup8* disk = _binding->Latest<CGroup8>())
        PaintDiskUsage(*disk);
    PaintStatus();
}

void TFormZelVy::PaintSpeedAndTrack(const CGroup1& g)
{
    const bool speedKnown = !g.Speed.IsNotAvailable();
    const double speed = g.Speed.Get();
    // Below walking pace the track angle is noise.
    Set_text(TrackAngle, speedKnown && speed > kTrackMinimumSpeed
                             ? HeadingText(g.Track_angle)
                             : QString::fromLatin1(kNot_available_text));
    // An unknown speed empties the gauge; 20 m/s shows as 72 km/h, and at 0.8 m/s the track reads
    // as not available.
    GaugeVesselSpeed->SetPosition(speedKnown ? speed * kSpeedToKmh : 0.0);
}

void TFormZelVy::PaintDiskUsage(const CGroup8& g)
{
    const int percent = DiskUsagePercent(g.Disk_kbytes_total, g.Disk_kbytes_remaining);
    if (percent < 0) {
        // Nothing known: an empty bar in the colour it had.
        ScsiGauge->setValue(0);
        return;
    }
    ScsiGauge->setValue(percent);
    const QColor colour = DiskUsageColour(percent);
    // Reading back the palette avoids setting a new one on every frame.
    if (ScsiGauge->palette().color(QPalette::Highlight) != colour)
        SetBarColour(ScsiGauge, colour);
}

void TFormZelVy::PaintStatus()
{
    Set_text(ZelMode, _status.mode);
    Set_text(ImuStatus, _status.imu);
    Set_text(NavStatus, _status.nav);
    Set_text(DmiStatus, _status.dmi);
    Set_text(DahsStatus, _status.dahs);
    Set_text(ScsiStatus, _status.logging);
    SetTextColour(ImuStatus, _status.imuColour);
    SetTextColour(DmiStatus, _status.dmiColour);
    // The navigation status always uses black; only the IMU, DMI and logging texts carry a colour.
    SetTextColour(NavStatus, Qt::black);
    SetTextColour(ScsiStatus, _status.loggingColour);

    // The user-accuracy-met bits of the latest Group 10.
    if (const CGroup10* g = _binding->Latest<CGroup10>()) {
        // Bits 0 to 3 of General Status B are the accuracy-met flags; under the SetIsGood
        // convention a set bit lights the lamp green.
        const std::uint32_t b = g->General_status_B.Get();
        LedAttitude->Set_state((b & (1u << 0)) != 0);
        LedHeading->Set_state((b & (1u << 1)) != 0);
        LedPosition->Set_state((b & (1u << 2)) != 0);
        LedVelocity->Set_state((b & (1u << 3)) != 0);
    }
}

int TFormZelVy::MessageReceived(int argument)
{
    TFormMain::MessageReceived(argument);
    // Only frames with a fresh Message 51 advance the display-port countdown.
    if (JustReceived(_message51))
        CheckDisplayPort();
    return 0;
}

bool TFormZelVy::ConnectedAsController() const
{
    // A connection still being made does not count as control.
    return IsConnected() && !IsConnecting();
}

void TFormZelVy::CheckDisplayPort()
{
    // Once after each reset or taking of control, at the third message
    // while ZEL's display selection is known, the groups the summary shows
    // go on the display port; never while the operator edits the selection.
    if (!ConnectedAsController()) {
        // Losing control re-arms the countdown, so the groups are requested again after the next
        // taking of control.
        _displayCheckCountdown = kDisplayCheckCountdown;
        return;
    }
    const TFormZelBase* dialog = Context().windows.Find(QLatin1String(kFormDisplayPort));
    // While the display-port dialog is open the countdown neither advances nor sends.
    if (dialog && dialog->isVisible())
        return;
    // From 3, the first and second checks only count down to 2 and 1; the third finds 1, sends the
    // six groups and leaves 0, so later checks do nothing.
    if (_displayCheckCountdown == 1)
        for (unsigned short group : kSummaryDisplayGroups)
            RequestDisplayGroup(Context(), group);
    if (_displayCheckCountdown > 0)
        --_displayCheckCountdown;
}

bool TFormZelVy::ResetData(int argument)
{
    // Only argument 0 is handled here; any other value reports that nothing was reset.
    if (argument != 0)
        return false;
    TFormMain::ResetData(argument);
    // Re-armed so the summary's groups go out to the display port again.
    _displayCheckCountdown = kDisplayCheckCountdown;
    // Cleared at once, not on the next frame: the old ZEL's values must not
    // be painted again.
    _binding->Clear();
    for (QString* text :
         {&_status.mode, &_status.imu, &_status.nav, &_status.dmi, &_status.dahs, &_status.logging})
        text->clear();
    for (QLabel* label :
         {ZelMode, ImuStatus, NavStatus, DahsStatus, DmiStatus, ScsiStatus, TrackAngle})
        label->clear();
    // The lamps go dark until the next Group 10 sets them.
    for (CLed_image* lamp : {LedAttitude, LedHeading, LedPosition, LedVelocity})
        lamp->Set_state(false);
    GaugeVesselSpeed->SetPosition(0.0);
    // The disk usage bar keeps what it showed.
    SetShutdownRequested(false);
    _imuHoldCount = 0;
    return true;
}

// ---------------------------------------------------------------- commands

void TFormZelVy::DeleteFiles1Click()
{
    MessageBoxRequest request;
    request.owner = this;
    // A Yes/No question, kept above other windows; any answer but Yes ends the command.
    request.caption = Title();
    request.text = QStringLiteral("The command will delete all logging files.\n All data will be "
                                  "lost!\nAre you sure you want to do that?");
    request.icon = BoxIcon::Question;
    request.buttons = BoxButtons::YesNo;
    request.defaultButton = 2;
    request.topmost = true;
    if (ShowMessageBox(request) != kIdYes)
        return;
    // The other logging settings go back as ZEL last told them; without
    // them nothing is sent, since defaults would clear ZEL's selection.
    if (!JustReceived(_message53))
        return;
    // A copy goes out, so that the registered message (which configuration
    // files are saved from) never holds the delete request.
    CMessage53 command;
    Copy_record(command, *_message53);
    command.Apply_counts();
    // Only the logging control field differs from ZEL's last settings; the copy is then sent as a
    // command.
    command.Disk_logging_control.Set(2);
    SendCommand(command);
}
