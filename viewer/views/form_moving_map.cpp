/*
 * Plots a position track from Group 1 records in a chart, with a side panel of pan, centre, zoom,
 * unit and restart buttons and three option boxes. GroupReceived turns each record into a call to
 * AddPosition. AddPosition converts latitude and longitude into metres north and east of the first
 * accepted point, appends the point to _track and then refits or follows the view. Every view
 * change goes through SetView, which keeps each span above a minimum and sets _chartDirty. A 250
 * ms timer repeats a held pan and redraws only while the chart is dirty and the window is visible,
 * so records can arrive far faster than the chart is painted.
 */
#include "form_moving_map.h"

#include "navigation_groups.h"
#include "record_buffers.h"
#include "window_catalogue.h"
#include "window_names.h"
#include "zel_util.h"

#include <QChart>
#include <QCheckBox>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

// Semi-major axis in metres and first eccentricity squared of the WGS-84 ellipsoid, then the
// degrees-to-radians factor used throughout.
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.0066943799901413;
constexpr double kRad = std::numbers::pi / 180.0;
// Width in pixels of the button panel at the right; SetDesignClientSize gives the chart what
// remains.
constexpr int kPanelWidth = 180;

// Rejects NaN or infinite values, which GroupReceived uses for fields that are not available, and
// values out of range. Longitude may be up to 360 in magnitude because Wrapped later folds it
// about the origin.
bool Plausible(double latitude, double longitude, double altitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::isfinite(altitude) &&
           std::abs(latitude) <= 90 && std::abs(longitude) <= 360 && std::abs(altitude) < 1e7;
}

// The longitude difference in [-180, 180].
double Wrapped(double difference)
{
    // std::remainder rounds the quotient to the nearest integer, so 350 gives -10 and -190 gives
    // 170. A track crossing the antimeridian stays continuous: an origin at 179 and a point at
    // -179 give a difference of 2, not -358.
    return std::remainder(difference, 360.0);
}

} // namespace

namespace {

// The radii from the latitude's sine, which a record computes once for both.
double MeridianRadiusOfSine(double s, double height)
{
    // w is 1 - e²sin²φ and n = a/√w. The meridian radius a(1 - e²)/w^1.5 is written as (1 -
    // e²)n/w. At the equator (s = 0) this is about 6335439 m plus the height.
    const double w = 1 - kE2 * s * s;
    const double n = kA / std::sqrt(w);
    return height + (1 - kE2) * n / w;
}

// Uses the same w as above; at the equator this is a itself, 6378137 m, plus the height.
double PrimeVerticalRadiusOfSine(double s, double height)
{
    return height + kA / std::sqrt(1 - kE2 * s * s);
}

} // namespace

// The public forms take radians and compute the sine themselves. AddPosition calls the sine forms
// directly, so a single std::sin serves both radii.
double Meridian_radius(double latitude, double height)
{
    return MeridianRadiusOfSine(std::sin(latitude), height);
}

double Prime_vertical_radius(double latitude, double height)
{
    return PrimeVerticalRadiusOfSine(std::sin(latitude), height);
}

// Formats with two decimals in the English locale, which also inserts group separators, then trims
// trailing zeros and a bare point. 1234.5 becomes "1,234.50" and then "1,234.5", and 3 becomes
// "3.00" and then "3".
QString Metres_label(double value)
{
    QString text = QLocale(QLocale::English).toString(value, 'f', 2);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative such as -0.004 rounds to "-0.00" and trims to "-0". It is shown as "0" so
    // the axis never reads minus zero.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Builds the chart, the panel buttons and the option boxes, then starts the redraw timer. The
// buttons are later looked up by object name, so each name in specs must match the names used in
// the connect calls and in SetDesignClientSize.
TFormMovingMap::TFormMovingMap(ViewerContext& context, QWidget* owner)
    : TFormZelView(context, owner)
{
    NameWindow(*this, kFormMovingMap);
    Chart1 = new TTrackChart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->SetTitles(QStringLiteral("East-West (m)"), QStringLiteral("North-South (m)"));
    // Axis labels follow the current units. The bottom axis in degrees holds origin-relative
    // longitudes that can pass ±180, so they are wrapped back: 181 is labelled as -179.
    Chart1->SetLabelText([this](double value, bool bottom) {
        if (_units == TrackUnits::Metres)
            return Metres_label(value);
        return bottom ? Longitude_text(Wrapped(value), 2) : Latitude_text(value, 2);
    });

    _panel = new QWidget(this);
    _panel->setObjectName(QStringLiteral("PanelButtons"));
    struct Spec {
        const char* name;
        const char* text;
        const char* hint;
    };
    const Spec specs[] = {
        {"ButtonPanUp", "\u25B2", "Pan Up"},
        {"ButtonPanDown", "\u25BC", "Pan Down"},
        {"ButtonPanLeft", "\u25C0", "Pan Left"},
        {"ButtonPanRight", "\u25B6", "Pan Right"},
        {"ButtonCenter", "\u25CE", "Center Current Position"},
        {"ButtonZoomIn", "+", "Zoom In"},
        {"ButtonZoomOut", "\u2212", "Zoom Out"},
        {"ButtonMeters", "m", "Meters"},
        {"ButtonLatLong", "\u00B0", "Latitude-Longitude"},
        {"ButtonReset", "Restart", ""},
    };
    for (const Spec& spec : specs)
        _buttons.append(
            NewButton(spec.name, QString::fromUtf8(spec.text), QString::fromUtf8(spec.hint)));
    // findChild searches all of the form's descendants, which include the buttons on _panel. Each
    // name passed here must match an entry of specs.
    auto button = [this](const char* name) { return findChild<QPushButton*>(QLatin1String(name)); };
    // Pressed and released come from the mouse and from the space bar alike.
    const std::pair<const char*, Pan> pans[] = {{"ButtonPanUp", Pan::Up},
                                                {"ButtonPanDown", Pan::Down},
                                                {"ButtonPanLeft", Pan::Left},
                                                {"ButtonPanRight", Pan::Right}};
    // A press shifts the view once and stores the direction. While the button stays down,
    // Timer1Timer shifts again every tick, and release sets _pan back to None.
    for (const auto& [name, direction] : pans) {
        QPushButton* b = button(name);
        connect(b, &QPushButton::pressed, this, [this, d = direction] { ButtonPanMouseDown(d); });
        connect(b, &QPushButton::released, this, [this] { ButtonPanMouseUp(); });
    }
    connect(button("ButtonCenter"), &QPushButton::clicked, this, [this] { ButtonCenterClick(); });
    connect(button("ButtonZoomIn"), &QPushButton::clicked, this, [this] { ButtonZoomInClick(); });
    connect(button("ButtonZoomOut"), &QPushButton::clicked, this, [this] { ButtonZoomOutClick(); });
    connect(button("ButtonMeters"), &QPushButton::clicked, this, [this] { ButtonMetersClick(); });
    connect(button("ButtonLatLong"), &QPushButton::clicked, this, [this] { ButtonLatLongClick(); });
    connect(button("ButtonReset"), &QPushButton::clicked, this, [this] { ButtonResetClick(); });

    auto* options = new QGroupBox(QStringLiteral("Options"), _panel);
    options->setObjectName(QStringLiteral("GroupBoxOptions"));
    CheckBoxTrack = new QCheckBox(QStringLiteral("Track Current Position"), options);
    CheckBoxTrack->setObjectName(QStringLiteral("CheckBoxTrack"));
    CheckBoxTrack->setChecked(true);
    CheckBoxShowAll = new QCheckBox(QStringLiteral("Show Entire Plot"), options);
    CheckBoxShowAll->setObjectName(QStringLiteral("CheckBoxShowAll"));
    CheckBoxShowText = new QCheckBox(QStringLiteral("Show Text"), options);
    CheckBoxShowText->setObjectName(QStringLiteral("CheckBoxShowText"));
    CheckBoxShowText->setChecked(true);
    // Only turning the box on refits the view, and only when a track exists; turning it off keeps
    // the current view. Zoom, centre and pan clear the box first, so their view is not replaced by
    // a refit on the next record.
    connect(CheckBoxShowAll, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !_track.Empty()) {
            ShowEntirePlot();
            _chartDirty = true;
        }
    });
    // Any toggle needs a repaint, because UpdateChart reads this box to decide whether to pass the
    // texts.
    connect(CheckBoxShowText, &QCheckBox::toggled, this, [this] { _chartDirty = true; });

    Timer1 = new QTimer(this);
    // 250 ms sets both the redraw rate and the repeat rate of a held pan button, which moves the
    // view an eighth of its span per tick.
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    setMinimumSize(400, 400);
    // This is called last, once the chart, the panel and the check boxes exist, so the derived
    // layout finds every widget.
    SetDesignClientSize(560, 460);
    Get_or_register<CGroup1>(Groups(), _group1);
}

QPushButton* TFormMovingMap::NewButton(const char* name, const QString& text, const QString& hint)
{
    auto* b = new QPushButton(text, _panel);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

void TFormMovingMap::SetDesignClientSize(int width, int height)
{
    TFormZelView::SetDesignClientSize(width, height);
    // The layout needs Chart1 and _panel; while Chart1 is still null, only the base sizing runs.
    if (!Chart1)
        return;
    // The panel ends 16 px above the top of the base class's Close button.
    const QRect close = buttonClose->geometry();
    // At the design size of 560 x 460, the chart is 356 x 444 and the panel starts at x = 372.
    Chart1->setGeometry(8, 8, width - kPanelWidth - 24, height - 16);
    _panel->setGeometry(width - kPanelWidth - 8, 8, kPanelWidth, close.top() - 16);
    // Pan pad, then zoom and units, then Restart and the options.
    constexpr int s = 30;
    // cx centres a 30 px button in the panel: (180 - 30) / 2 = 75. Rows are 34 px apart. The pan
    // pad sits at 0, 34 and 68, zoom at 110, units at 144, Restart at 186 and the options box at
    // 228.
    const int cx = (kPanelWidth - s) / 2;
    auto at = [&](const char* name, int x, int y, int w = 30) {
        findChild<QPushButton*>(QLatin1String(name))->setGeometry(x, y, w, s);
    };
    at("ButtonPanUp", cx, 0);
    at("ButtonPanLeft", cx - s - 4, s + 4);
    at("ButtonCenter", cx, s + 4);
    at("ButtonPanRight", cx + s + 4, s + 4);
    at("ButtonPanDown", cx, 2 * (s + 4));
    at("ButtonZoomIn", cx - s - 4, 3 * (s + 4) + 8);
    at("ButtonZoomOut", cx, 3 * (s + 4) + 8);
    at("ButtonMeters", cx - s - 4, 4 * (s + 4) + 8);
    at("ButtonLatLong", cx, 4 * (s + 4) + 8);
    at("ButtonReset", 0, 5 * (s + 4) + 16, kPanelWidth);
    auto* options = _panel->findChild<QGroupBox*>(QStringLiteral("GroupBoxOptions"));
    options->setGeometry(0, 6 * (s + 4) + 24, kPanelWidth, 90);
    CheckBoxTrack->setGeometry(8, 18, kPanelWidth - 12, 20);
    CheckBoxShowAll->setGeometry(8, 40, kPanelWidth - 12, 20);
    CheckBoxShowText->setGeometry(8, 62, kPanelWidth - 12, 20);
}

// Returns 1 only when Group 1 has just arrived and 0 otherwise; the argument is not used.
int TFormMovingMap::GroupReceived(int)
{
    if (!JustReceived(_group1))
        return 0;
    const CGroup1& g = *_group1;
    const double heading =
        g.Attitude.Heading.IsNotAvailable() ? std::nan("") : g.Attitude.Heading.Get();
    // Not-available fields become NaN, which Plausible rejects and which AddPosition stores as
    // heading -1.
    const auto value = [](const auto& field) {
        return field.IsNotAvailable() ? std::nan("") : static_cast<double>(field.Get());
    };
    AddPosition(value(g.Position.Latitude), value(g.Position.Longitude), value(g.Position.Altitude),
                heading);
    return 1;
}

double TFormMovingMap::MinimumSpan() const
{
    // The narrowest span, 0.01 m or 1e-7 degrees, matches the units the view is in.
    return _units == TrackUnits::Metres ? kMinimumMetres : kMinimumDegrees;
}

// Every view the window sets goes through here: a view narrower than the
// minimum (one point shown entire, zoomed in again and again) is widened
// about its centre.
void TFormMovingMap::SetView(AxisRange x, AxisRange y)
{
    const double minimum = MinimumSpan();
    // Each axis is handled on its own. A range with a NaN or infinite end is left untouched here
    // and is then not stored.
    for (AxisRange* r : {&x, &y}) {
        if (!std::isfinite(r->min) || !std::isfinite(r->max))
            continue;
        // In metres, {5, 5} has span 0 and becomes {4.995, 5.005}.
        if (r->Span() < minimum) {
            const double centre = (r->min + r->max) / 2;
            *r = {centre - minimum / 2, centre + minimum / 2};
        }
    }
    // A non-finite axis keeps its previous range, while the other axis can still change.
    if (std::isfinite(x.min) && std::isfinite(x.max))
        _x = x;
    if (std::isfinite(y.min) && std::isfinite(y.max))
        _y = y;
    _chartDirty = true;
}

void TFormMovingMap::ShowEntirePlot()
{
    // Fits both axes to the whole track in the current units; SetView widens a single-point track
    // to the minimum span.
    SetView(_track.XBounds(_units), _track.YBounds(_units));
}

void TFormMovingMap::AddPosition(double latitude, double longitude, double altitude, double heading)
{
    // Heading is kept in radians, with -1 marking it as not available. The chart is marked dirty
    // before the position check, so a new heading is drawn even when the position is rejected.
    _heading = std::isfinite(heading) ? heading * kRad : -1;
    _chartDirty = true;
    if (!Plausible(latitude, longitude, altitude))
        return;
    // The first accepted point fixes the origin and the start texts. It also resets the view to
    // ±30 m, or to ±1 arc second in degrees, about that point.
    if (_track.Empty()) {
        _originLatitude = latitude;
        _originLongitude = longitude;
        _startLatitude = Latitude_text(latitude, 2);
        _startLongitude = Longitude_text(longitude, 2);
        if (_units == TrackUnits::Metres)
            SetView({-30, 30}, {-30, 30});
        else
            SetView({longitude - 1.0 / 3600, longitude + 1.0 / 3600},
                    {latitude - 1.0 / 3600, latitude + 1.0 / 3600});
    }
    // The current text is offered only if Show Text was on when this record arrived.
    _hasCurrent = CheckBoxShowText->isChecked();
    _currentLatitude = latitude;
    _currentLongitude = longitude;
    const double phi = latitude * kRad;
    // The longitude offset is wrapped first, so point.longitude stays within 180 degrees of the
    // origin, even where that passes ±180.
    const double dLongitude = Wrapped(longitude - _originLongitude);
    TrackPoint point;
    point.latitude = latitude;
    point.longitude = _originLongitude + dLongitude;
    const double sinPhi = std::sin(phi);
    // North and east are arc lengths at the point's own latitude and altitude. North comes from
    // the latitude difference times the meridian radius, east from the wrapped longitude
    // difference times cos φ and the prime-vertical radius. At the equator and altitude 0, a
    // latitude difference of 1e-5 degrees gives about 1.106 m north.
    point.north = static_cast<float>((latitude - _originLatitude) * kRad *
                                     MeridianRadiusOfSine(sinPhi, altitude));
    point.east = static_cast<float>(dLongitude * kRad * std::cos(phi) *
                                    PrimeVerticalRadiusOfSine(sinPhi, altitude));
    _track.Add(point);
    // Show all takes precedence over tracking; with neither box checked, the view stays where it
    // is.
    if (CheckBoxShowAll->isChecked())
        ShowEntirePlot();
    else if (CheckBoxTrack->isChecked())
        Follow(point.X(_units), point.Y(_units));
    MarkDirty();
}

// Keeps the point within the middle tenth of the view.
void TFormMovingMap::Follow(double px, double py)
{
    // For a view of {0, 100}, p = 30 is below 45 and gives {-15, 85}, which puts p at 45% of the
    // span. p = 60 is above 55 and gives {5, 105}. The span itself never changes.
    auto follow = [](AxisRange r, double p) {
        const double span = r.Span();
        if (p < r.min + 0.45 * span)
            return AxisRange{p - 0.45 * span, p + 0.55 * span};
        if (p > r.max - 0.45 * span)
            return AxisRange{p - 0.55 * span, p + 0.45 * span};
        return r;
    };
    SetView(follow(_x, px), follow(_y, py));
}

void TFormMovingMap::ButtonZoomInClick()
{
    // Clearing show-all stops the next record from refitting the view. Zoom in keeps the centre
    // and halves the span, so {-30, 30} becomes {-15, 15}; SetView stops at the minimum span.
    CheckBoxShowAll->setChecked(false);
    SetView({_x.min + _x.Span() / 4, _x.max - _x.Span() / 4},
            {_y.min + _y.Span() / 4, _y.max - _y.Span() / 4});
}

void TFormMovingMap::ButtonZoomOutClick()
{
    // Zoom out keeps the centre and doubles the span, so {-30, 30} becomes {-60, 60}.
    CheckBoxShowAll->setChecked(false);
    SetView({_x.min - _x.Span() / 2, _x.max + _x.Span() / 2},
            {_y.min - _y.Span() / 2, _y.max + _y.Span() / 2});
}

void TFormMovingMap::ButtonCenterClick()
{
    CheckBoxShowAll->setChecked(false);
    // With no track, only show-all is cleared and the view stays as it is.
    if (_track.Empty())
        return;
    const TrackPoint& last = _track.Last();
    const double px = last.X(_units);
    const double py = last.Y(_units);
    // Keeps both spans and centres them on the latest point.
    SetView({px - _x.Span() / 2, px + _x.Span() / 2}, {py - _y.Span() / 2, py + _y.Span() / 2});
}

void TFormMovingMap::ShiftView(Pan direction)
{
    // Each step is an eighth of the span, 7.5 m for a 60 m view. Up raises the y range and Right
    // raises the x range.
    const double dx = _x.Span() / 8;
    const double dy = _y.Span() / 8;
    switch (direction) {
    case Pan::Up:
        SetView(_x, {_y.min + dy, _y.max + dy});
        break;
    case Pan::Down:
        SetView(_x, {_y.min - dy, _y.max - dy});
        break;
    case Pan::Left:
        SetView({_x.min - dx, _x.max - dx}, _y);
        break;
    case Pan::Right:
        SetView({_x.min + dx, _x.max + dx}, _y);
        break;
    case Pan::None:
        break;
    }
}

void TFormMovingMap::ButtonPanMouseDown(Pan direction)
{
    CheckBoxShowAll->setChecked(false);
    ShiftView(direction);
    _pan = direction;
}

void TFormMovingMap::ButtonPanMouseUp()
{
    _pan = Pan::None;
}

void TFormMovingMap::ButtonMetersClick()
{
    // Returns at once if the view is already in metres, so it is never converted twice.
    if (_units == TrackUnits::Metres)
        return;
    _units = TrackUnits::Metres;
    Chart1->SetTitles(QStringLiteral("East-West (m)"), QStringLiteral("North-South (m)"));
    if (_track.Empty())
        return SetView({-30, 30}, {-30, 30});
    if (CheckBoxShowAll->isChecked())
        return ShowEntirePlot();
    // The degree view is converted linearly about the origin, using radii at the origin's latitude
    // and height 0. At latitude 0, ex is about 111319.5 m per degree of longitude and ny about
    // 110574 m per degree of latitude.
    const double phi0 = _originLatitude * kRad;
    const double ex = kRad * std::cos(phi0) * Prime_vertical_radius(phi0, 0);
    const double ny = kRad * Meridian_radius(phi0, 0);
    SetView({(_x.min - _originLongitude) * ex, (_x.max - _originLongitude) * ex},
            {(_y.min - _originLatitude) * ny, (_y.max - _originLatitude) * ny});
}

void TFormMovingMap::ButtonLatLongClick()
{
    if (_units == TrackUnits::Degrees)
        return;
    _units = TrackUnits::Degrees;
    Chart1->SetTitles(QStringLiteral("Longitude"), QStringLiteral("Latitude"));
    if (_track.Empty())
        return SetView({-1.0 / 3600, 1.0 / 3600}, {-1.0 / 3600, 1.0 / 3600});
    if (CheckBoxShowAll->isChecked())
        return ShowEntirePlot();
    // This is the inverse of the conversion in ButtonMetersClick with the same factors, so
    // switching units and back restores the view.
    const double phi0 = _originLatitude * kRad;
    const double ex = kRad * std::cos(phi0) * Prime_vertical_radius(phi0, 0);
    const double ny = kRad * Meridian_radius(phi0, 0);
    SetView({_originLongitude + _x.min / ex, _originLongitude + _x.max / ex},
            {_originLatitude + _y.min / ny, _originLatitude + _y.max / ny});
}

void TFormMovingMap::ButtonResetClick()
{
    // Resets the chart's own zoom and empties the track, while _x and _y stay as they are. The
    // next accepted position becomes the new origin, replaces the start texts and resets the view.
    Chart1->chart()->zoomReset();
    _track.Clear();
    _chartDirty = true;
}

bool TFormMovingMap::ResetData(int argument)
{
    // Only argument 0 is handled and returns true; any other argument returns false and keeps the
    // data. Unlike Restart, this also clears the start and current texts.
    if (argument != 0)
        return false;
    _startLatitude.clear();
    _startLongitude.clear();
    _hasCurrent = false;
    _track.Clear();
    _chartDirty = true;
    return true;
}

QString TFormMovingMap::StartText() const
{
    // Empty until the first accepted position sets the start texts, and again after ResetData.
    if (_startLatitude.isEmpty())
        return QString();
    return QStringLiteral("Start\n") + _startLatitude + QLatin1Char('\n') + _startLongitude;
}

QString TFormMovingMap::CurrentText() const
{
    // Empty until a position arrives while Show Text is on.
    if (!_hasCurrent)
        return QString();
    return QStringLiteral("Current\n") + Latitude_text(_currentLatitude, 2) + QLatin1Char('\n') +
           Longitude_text(_currentLongitude, 2);
}

void TFormMovingMap::Timer1Timer()
{
    if (_pan != Pan::None)
        ShiftView(_pan);
    // A hidden window keeps _chartDirty set, so the chart is drawn once the window is visible.
    if (_chartDirty && isVisible())
        UpdateChart();
}

void TFormMovingMap::UpdateChart()
{
    // The flag is cleared before drawing; any later change sets it again for the next tick.
    _chartDirty = false;
    const bool text = CheckBoxShowText->isChecked();
    // Both texts are passed empty when Show Text is off, so the chart shows neither.
    Chart1->SetTexts(text ? StartText() : QString(), text ? CurrentText() : QString());
    Chart1->Show(_track, _units, _x, _y, _heading);
}

void TFormMovingMap::showEvent(QShowEvent* event)
{
    TFormZelView::showEvent(event);
    // Forces a redraw on the next tick, since changes made while the window was hidden were not
    // drawn.
    _chartDirty = true;
}
