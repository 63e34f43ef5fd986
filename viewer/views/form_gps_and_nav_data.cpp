/*
 * Builds the GNSS and navigation window on TFormStatusView. Table-driven boxes show position,
 * attitude, their accuracies, time and baseline, while hand-made widgets placed in the layout's
 * Place slots show the primary receiver's mode, DOPs and sky plot, plus the navigation status,
 * distance and a speed gauge. RecordReceived only stores state from records 10, 3 and 1 (a private
 * copy of record 3 in _primary, plus texts and numbers from the others) and sets _redraw when the
 * copy changes. PaintFrame pushes that state to the widgets each frame and calls Redraw only when
 * _redraw is set. ResetData with argument 0 clears the receiver part.
 */
#include "form_gps_and_nav_data.h"

#include "float_gauge.h"
#include "form_gps_data.h"
#include "format_value.h"
#include "gps_data.h"
#include "label_grid.h"
#include "navigation_groups.h"
#include "record_buffers.h"
#include "sky_plot.h"
#include "status_groups.h"
#include "window_names.h"
#include "zel_util.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

// Headings a hair below 360 read as north, not "360.000".
QString HeadingText(const CItem& angle)
{
    // An unavailable heading shows "N/A" rather than a number.
    if (angle.IsNotAvailable())
        return QStringLiteral("N/A");
    const double value = angle.GetReal();
    // Values above 359.999 would round to "360.000" under the picture, so 359.9996 prints as
    // "0.000", while 359.999 itself still prints as "359.999".
    if (value > 359.999)
        return QStringLiteral("0.000");
    return QString::fromStdString(FormatPicture(value, "0.000"));
}

// clang-format off
constexpr StatusItem kReceiver[] = {
    {.field = {.control = "ReceiverPlace"}, .kind = StatusKind::Place, .lines = 3},
    {.field = {.control = "ChartPlace"}, .kind = StatusKind::Place, .lines = 15},
};
// Values and accuracies alternate: each value comes from record 1 and its RMS from record 2. Only
// the heading uses the custom HeadingText formatter.
constexpr StatusItem kAttitude[] = {
    {.caption = "Roll (deg)", .field = {.control = "Roll", .record = 1, .path = "Attitude/Roll Component"}},
    {.caption = "Accuracy (deg)", .field = {.control = "RollAcc", .record = 2, .path = "RMS Attitude/Roll Component"}},
    {.caption = "Pitch (deg)", .field = {.control = "Pitch", .record = 1, .path = "Attitude/Pitch Component"}},
    {.caption = "Accuracy (deg)", .field = {.control = "PitchAcc", .record = 2, .path = "RMS Attitude/Pitch Component"}},
    {.caption = "Heading (deg)", .field = {.control = "Heading", .record = 1, .path = "Attitude/Heading Component", .format = FieldFormat::Custom, .text = &HeadingText}},
    {.caption = "Accuracy (deg)", .field = {.control = "HeadingAcc", .record = 2, .path = "RMS Attitude/Heading Component"}},
};
// Latitude and longitude use the angle formats with 2 decimals. Their accuracies come from the
// north and east RMS, and the altitude accuracy comes from the down RMS.
constexpr StatusItem kPosition[] = {
    {.caption = "Latitude", .field = {.control = "Latitude", .record = 1, .path = "Position/Latitude Component", .format = FieldFormat::Latitude, .decimals = 2}},
    {.caption = "Accuracy (m)", .field = {.control = "LatitudeAcc", .record = 2, .path = "RMS Position/North Component"}},
    {.caption = "Longitude", .field = {.control = "Longitude", .record = 1, .path = "Position/Longitude Component", .format = FieldFormat::Longitude, .decimals = 2}},
    {.caption = "Accuracy (m)", .field = {.control = "LongitudeAcc", .record = 2, .path = "RMS Position/East Component"}},
    {.caption = "Altitude (m)", .field = {.control = "Altitude", .record = 1, .path = "Position/Altitude Component"}},
    {.caption = "Accuracy (m)", .field = {.control = "AltitudeAcc", .record = 2, .path = "RMS Position/Down Component"}},
};
// The Place items reserve room: NavPlace for the two hand-made rows (status and DMI) and
// GaugePlace for the speed gauge. The constructor fills both by object name.
constexpr StatusItem kNavigation[] = {
    {.field = {.control = "NavPlace"}, .kind = StatusKind::Place, .lines = 2},
    {.caption = "GPS Time", .field = {.control = "GpsTime1", .record = 10, .path = "Time 1", .format = FieldFormat::Time, .microseconds = false}},
    {.caption = "Baseline Length (m)", .field = {.control = "BaselineLength", .record = 20, .path = "Baseline Length"}},
    {.field = {.control = "GaugePlace"}, .kind = StatusKind::Place, .lines = 3},
};
// The receiver box holds three lines for mode and DOPs and fifteen for the sky plot. The
// navigation box has an empty caption.
constexpr StatusBox kBoxes[] = {
    {.name = "GroupBoxReceiver", .caption = "Receiver Status", .items = kReceiver, .valueWidth = 300},
    {.name = "GroupBoxNavigation", .caption = "", .items = kNavigation, .column = 1, .valueWidth = 180},
    {.name = "GroupBoxAttitude", .caption = "Attitude", .items = kAttitude, .pairs = 2, .column = 1, .valueWidth = 80},
    {.name = "GroupBoxPosition", .caption = "Position", .items = kPosition, .pairs = 2, .column = 1, .valueWidth = 150},
};
// clang-format on
constexpr unsigned short kOtherGroups[] = {3};
// Position, attitude and status keep their last values when another ZEL is
// selected; ResetData empties only the receiver's part.
constexpr StatusLayout kLayout{.boxes = kBoxes, .clears = false, .otherGroups = kOtherGroups};

// A value whose text changes every frame (the distance): opaque, so its box
// is not repainted behind it, and with size hints that do not follow the
// text, so a new text does not make the layout measure it again.
class TSteadyLabel : public TValueLabel
{
public:
    using TValueLabel::TValueLabel;
    // A width of 0 leaves the width to the layout. The height is one text line plus the frame on
    // both sides, whatever the text.
    QSize sizeHint() const override { return {0, fontMetrics().height() + 2 * frameWidth()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// Adds a caption in column 0 and a sunken panel in column 1 of the given row. Column 1 stretches,
// so values take the spare width. The panel is named so findChild can reach it later.
QLabel* NewValue(QGridLayout* grid, int row, const char* caption, const char* name)
{
    grid->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
    auto* value = new TSteadyLabel(grid->parentWidget());
    value->setObjectName(QLatin1String(name));
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    grid->addWidget(value, row, 1);
    grid->setColumnStretch(1, 1);
    return value;
}

// Skips setText when the text is unchanged, so a steady value causes no repaint or relayout each
// frame.
void SetText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

TFormGpsAndNavData::TFormGpsAndNavData(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormGpsAndNavData, kLayout)
{
    // The buffer takes the group store's capacity, and RecordReceived never copies more than the
    // record's allocated size into it.
    const unsigned short capacity = Groups().Get_capacity();
    _buffer = std::make_unique<unsigned char[]>(capacity);
    std::memset(_buffer.get(), 0, capacity);
    // _primary is a CGroup3 bound to _buffer. The window updates it by writing raw bytes into the
    // buffer and then calling Apply_counts.
    _primary = std::make_unique<CGroup3>(_buffer.get(), capacity);
    // Mode 0 marks no navigation data, which Redraw turns into blank DOP panels.
    _primary->GPS_mode.Set(0);
    // Lays the record out again from the counts now in the zeroed buffer.
    _primary->Apply_counts();

    // The ReceiverPlace slot from kReceiver receives the mode and DOP rows as its own grid.
    auto* receiver = new QGridLayout(findChild<QWidget*>(QStringLiteral("ReceiverPlace")));
    receiver->setContentsMargins(0, 0, 0, 0);
    receiver->setVerticalSpacing(1);
    primaryMode = NewValue(receiver, 0, "Mode", "primaryMode");
    primaryHdop = NewValue(receiver, 1, "HDOP", "primaryHdop");
    primaryVdop = NewValue(receiver, 2, "VDOP", "primaryVdop");

    auto* chart = new QVBoxLayout(findChild<QWidget*>(QStringLiteral("ChartPlace")));
    chart->setContentsMargins(0, 0, 0, 0);
    // A single maroon series carries all of the primary receiver's satellites.
    Chart1 = new TSkyPlot({QColor(128, 0, 0)});
    Chart1->setObjectName(QStringLiteral("Chart1"));
    chart->addWidget(Chart1);

    auto* navigation = new QGridLayout(findChild<QWidget*>(QStringLiteral("NavPlace")));
    navigation->setContentsMargins(0, 0, 0, 0);
    navigation->setVerticalSpacing(1);
    NavStatus = NewValue(navigation, 0, "Nav Status", "NavStatus");
    DmiDistance = NewValue(navigation, 1, "DMI", "DmiDistance");

    auto* gauge = new QGridLayout(findChild<QWidget*>(QStringLiteral("GaugePlace")));
    gauge->setContentsMargins(0, 0, 0, 0);
    gauge->addWidget(new QLabel(QStringLiteral("Speed (km/h)")), 0, 0);
    // A needle gauge from 0 to 200. PaintFrame feeds it _speed, already in km/h.
    GaugeVesselSpeed = new TFloatGauge;
    GaugeVesselSpeed->setObjectName(QStringLiteral("GaugeVesselSpeed"));
    GaugeVesselSpeed->SetKind(TFloatGauge::gkNeedle);
    GaugeVesselSpeed->SetMinValue(0);
    GaugeVesselSpeed->SetMaxValue(200);
    gauge->addWidget(GaugeVesselSpeed, 0, 1);
    gauge->setColumnStretch(1, 1);

    // The plot starts empty, reading "No Nav Data", until record 3 arrives.
    ShowNoData();
}

TFormGpsAndNavData::~TFormGpsAndNavData() = default;

void TFormGpsAndNavData::ShowNoData()
{
    Chart1->Clear();
    Chart1->SetCountText(QStringLiteral("No Nav Data"));
}

void TFormGpsAndNavData::RecordReceived(const CGroup_base& group)
{
    switch (group.Icd_header.Icd_id.Get()) {
    case 10: {
        const auto& status = static_cast<const CGroup10&>(group);
        // Bit 10 of General_status_C empties the stored receiver record, so the next Redraw shows
        // mode 0, no satellites and blank DOPs.
        if ((status.General_status_C.Get() >> 10) & 1) {
            // Dead reckoning: the receiver's solution is gone.
            std::memset(_buffer.get(), 0, _primary->Get_allocated_size());
            // After only the record's allocated bytes are zeroed, the layout is reapplied to match
            // the zero counts.
            _primary->Apply_counts();
            _redraw = true;
        }
        // The status text is taken from every record 10, whatever bit 10 says.
        _navStatus = Nav_status_text(status);
        break;
    }
    case 3: {
        // Copies the smaller of the two sizes. A longer incoming record is cut short, and a
        // shorter one leaves the earlier bytes past its end in place.
        const unsigned length =
            std::min<unsigned>(group.Get_allocated_size(), _primary->Get_allocated_size());
        std::memcpy(_buffer.get(), group.Get_data_pointer(), length);
        _primary->Apply_counts();
        _redraw = true;
        break;
    }
    case 1: {
        const auto& navigation = static_cast<const CGroup1&>(group);
        const double speed = navigation.Speed.Get();
        // Scaled by 3.6 for the km/h gauge, so 10 becomes 36. An unavailable or non-finite speed
        // shows as 0.
        _speed = navigation.Speed.IsNotAvailable() || !std::isfinite(speed) ? 0.0 : speed * 3.6;
        // The distance tag and type are stored whether or not the tag is available; availability
        // only decides the text at paint time.
        _distanceAvailable = !group.Distance_tag.IsNotAvailable();
        _distance = group.Distance_tag.Get();
        _distanceType = group.Distance_type.Get();
        break;
    }
    default:
        break;
    }
}

void TFormGpsAndNavData::PaintFrame()
{
    // The base class paints the table-driven fields before the hand-made ones.
    TFormStatusView::PaintFrame();
    SetText(NavStatus, _navStatus);
    // A distance of 12.5 shows as "12.500" followed by the Distance_type_text of the stored type.
    // An unavailable tag shows "N/A".
    SetText(DmiDistance, _distanceAvailable
                             ? QString::fromStdString(FormatPicture(_distance, "0.000")) +
                                   Distance_type_text(_distanceType)
                             : QStringLiteral("N/A"));
    GaugeVesselSpeed->SetPosition(_speed);
    // Redraw runs only after record 3, or the bit-10 zeroing, has changed the copy.
    if (_redraw)
        Redraw();
}

void TFormGpsAndNavData::Redraw()
{
    // The flag is cleared before drawing, so a record that arrives later asks for another redraw.
    _redraw = false;
    const unsigned mode = _primary->GPS_mode.Get();
    SetText(primaryMode, Gps_mode_text(mode));
    // Uses the smaller of the claimed count and the satellites the record actually binds, so a
    // claim of 20 with 8 bound records gives 8.
    const int n =
        std::min<int>(_primary->Number_of_SV_visible.Get(), _primary->SV_record.BoundChildCount());
    std::vector<SkyPoint> points;
    // At most kMaxPlotted satellites are plotted, but the count text below still reports n.
    for (int i = 0; i < n && i < kMaxPlotted; ++i) {
        const CSv_record& sv = _primary->SV_record.Get_item(i);
        // A missing azimuth plots at 0.
        const double azimuth = sv.SV_azimuth.IsNotAvailable() ? 0.0 : sv.SV_azimuth.Get();
        // The radius is the zenith distance, so elevation 30 gives radius 60. A missing elevation
        // puts the point on the horizon ring at 90.
        double radius = sv.SV_elevation.IsNotAvailable() ? 90.0 : 90.0 - sv.SV_elevation.Get();
        // A NaN elevation, or one above 90, would give a NaN or negative radius; both are pinned
        // to the centre.
        if (std::isnan(radius) || radius < 0)
            radius = 0;
        points.push_back({azimuth, radius, static_cast<int>(sv.SV_PRN_number.Get())});
    }
    Chart1->SetPoints(0, points);
    Chart1->SetCountText(n > 0 ? QString::number(n) + QStringLiteral(" Satellites")
                               : QStringLiteral("No Nav Data"));
    // DOPs show only with a non-zero mode; mode 0 leaves the panels empty.
    if (mode != 0) {
        SetText(primaryHdop, QString::fromStdString(FormatPicture(_primary->HDOP.Get(), "0.000")));
        SetText(primaryVdop, QString::fromStdString(FormatPicture(_primary->VDOP.Get(), "0.000")));
    } else {
        primaryHdop->clear();
        primaryVdop->clear();
    }
}

bool TFormGpsAndNavData::ResetData(int argument)
{
    // Only argument 0 resets this window; any other value reports the reset as not handled.
    if (argument != 0)
        return false;
    // The copy's mode becomes 0 while its satellites stay in the buffer, so a later Redraw starts
    // from no mode.
    _primary->GPS_mode.Set(0);
    primaryMode->clear();
    primaryHdop->clear();
    primaryVdop->clear();
    // The baseline is the only table-driven field cleared here, because kLayout sets clears to
    // false and keeps the rest.
    findChild<QLabel*>(QStringLiteral("BaselineLength"))->clear();
    // Drops any pending redraw, so the previous ZEL's receiver is not painted after the reset.
    _redraw = false;
    ShowNoData();
    return true;
}
