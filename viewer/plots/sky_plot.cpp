/*
 * Draws satellites on a polar chart whose angle is azimuth and whose radius is zenith distance,
 * with one scatter series per colour. SetPoints filters and normalises points into _points, which
 * is indexed in parallel with _series. Replace turns those points into the drawn series,
 * subtracting the rotation, and keeps the old drawing when no point would visibly move.
 * drawForeground then writes over the chart each point's number, placed clear of earlier labels,
 * along with the north mark, the count text and the corner legend.
 */
#include "sky_plot.h"

#include <QPainter>
#include <QPolarChart>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double WrapDegrees(double degrees)
{
    // fmod keeps the sign of its argument, so -30 stays -30 and is moved to 330, while 360 becomes
    // 0.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped;
}

// Whether two lists of (azimuth, radius) points lie within `tolerance`
// (radius units) of each other, point by point.
bool Alike(const QList<QPointF>& drawn, const QList<QPointF>& wanted, double tolerance)
{
    // A tolerance of zero or less, or a different point count, always counts as unlike and forces
    // a redraw.
    if (tolerance <= 0 || drawn.size() != wanted.size())
        return false;
    constexpr double kRadians = std::numbers::pi / 180.0;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const QPointF a = drawn[i];
        const QPointF b = wanted[i];
        // Points are compared as Cartesian positions. Azimuths 359 and 1 at the same radius are
        // therefore close, and any two points at radius 0 coincide.
        const double dx = a.y() * std::sin(a.x() * kRadians) - b.y() * std::sin(b.x() * kRadians);
        const double dy = a.y() * std::cos(a.x() * kRadians) - b.y() * std::cos(b.x() * kRadians);
        if (dx * dx + dy * dy >= tolerance * tolerance)
            return false;
    }
    return true;
}

} // namespace

TSkyPlot::TSkyPlot(const std::vector<QColor>& seriesColours, QWidget* parent)
    : TZelChartView(parent)
{
    // The plain QChart made by TZelChartView is replaced by a polar chart with the same settings,
    // then deleted.
    QChart* plain = chart();
    _polar = new QPolarChart();
    _polar->legend()->hide();
    _polar->setAnimationOptions(QChart::NoAnimation);
    _polar->setMargins(QMargins(2, 2, 2, 2));
    setChart(_polar);
    delete plain;

    auto* angular = new QValueAxis();
    angular->setRange(0, 360);
    // Nine ticks over 0-360 draw a line every 45 degrees, and four radial ticks draw rings at 30,
    // 60 and 90.
    angular->setTickCount(9);
    angular->setLabelsVisible(false);
    _polar->addAxis(angular, QPolarChart::PolarOrientationAngular);
    // The radius is the zenith distance: the centre is overhead.
    auto* radial = new QValueAxis();
    radial->setRange(0, 90);
    radial->setTickCount(4);
    radial->setLabelsVisible(false);
    _polar->addAxis(radial, QPolarChart::PolarOrientationRadial);

    for (const QColor& colour : seriesColours) {
        auto* series = new QScatterSeries();
        series->setMarkerSize(8);
        series->setColor(colour);
        series->setBorderColor(colour);
        _polar->addSeries(series);
        series->attachAxis(angular);
        series->attachAxis(radial);
        _series.push_back(series);
    }
    // Each series gets one point list, so _points and _series share their indexes.
    _points.resize(_series.size());
}

QScatterSeries* TSkyPlot::Series(int series) const
{
    return _series.at(static_cast<size_t>(series));
}

const std::vector<SkyPoint>& TSkyPlot::Points(int series) const
{
    return _points.at(static_cast<size_t>(series));
}

void TSkyPlot::SetPoints(int series, const std::vector<SkyPoint>& points)
{
    std::vector<SkyPoint>& kept = _points.at(static_cast<size_t>(series));
    kept.clear();
    for (SkyPoint point : points) {
        // Non-finite points are dropped. Azimuth is wrapped into 0-360 and radius clamped to 0-90,
        // so a radius beyond 90 sits on the outer ring.
        if (!std::isfinite(point.azimuth) || !std::isfinite(point.radius))
            continue;
        point.azimuth = WrapDegrees(point.azimuth);
        point.radius = std::clamp(point.radius, 0.0, 90.0);
        kept.push_back(point);
    }
    Replace(series);
}

void TSkyPlot::Replace(int series)
{
    QList<QPointF> drawn;
    const std::vector<SkyPoint>& points = _points[static_cast<size_t>(series)];
    drawn.reserve(static_cast<qsizetype>(points.size()));
    for (const SkyPoint& point : points)
        drawn.append(QPointF(WrapDegrees(point.azimuth - _rotation), point.radius));
    QScatterSeries* target = _series[static_cast<size_t>(series)];
    // A new point list redraws the whole chart; satellites move a fraction
    // of a pixel a second, so points that would move less than half a
    // pixel keep the drawing.
    const QRectF area = _polar->plotArea();
    const double radius = std::min(area.width(), area.height()) / 2;
    // The tolerance is half a pixel expressed in radius units: a 90-degree radius over 180 pixels
    // gives 0.25. While the plot area is still empty the radius is 0, and the points are always
    // replaced.
    if (radius > 0 && Alike(target->points(), drawn, 0.5 * 90.0 / radius))
        return;
    target->replace(drawn);
}

void TSkyPlot::SetRotation(double degrees)
{
    if (degrees == _rotation)
        return;
    _rotation = degrees;
    for (int i = 0; i < SeriesCount(); ++i)
        Replace(i);
}

void TSkyPlot::SetCountText(const QString& text)
{
    if (text == _countText)
        return;
    _countText = text;
    viewport()->update();
}

void TSkyPlot::SetLegend(std::vector<LegendLine> lines)
{
    _legend = std::move(lines);
    viewport()->update();
}

void TSkyPlot::SetTitle(const QString& title)
{
    if (_polar->title() != title)
        _polar->setTitle(title);
}

void TSkyPlot::Clear()
{
    for (int i = 0; i < SeriesCount(); ++i) {
        _points[static_cast<size_t>(i)].clear();
        _series[static_cast<size_t>(i)]->clear();
    }
}

QPointF TSkyPlot::PointPosition(int series, int index) const
{
    QScatterSeries* drawn = Series(series);
    // The series value is mapped to a chart position, then to the scene, then to this view's
    // widget coordinates.
    const QPointF scene = _polar->mapToScene(_polar->mapToPosition(drawn->at(index), drawn));
    return mapFromScene(scene);
}

QRectF TSkyPlot::LabelRect(const QPointF& point, const QString& number,
                           const std::vector<QRectF>& written) const
{
    const QFontMetrics metrics(font());
    const QSizeF size(metrics.horizontalAdvance(number), metrics.height());
    // Four candidate spots around the point, in order of preference: 6 pixels right and above,
    // right and below, left and above, left and below.
    const QRectF places[] = {
        QRectF(QPointF(point.x() + 6, point.y() - 4 - metrics.ascent()), size),
        QRectF(QPointF(point.x() + 6, point.y() + 2), size),
        QRectF(QPointF(point.x() - 6 - size.width(), point.y() - 4 - metrics.ascent()), size),
        QRectF(QPointF(point.x() - 6 - size.width(), point.y() + 2), size),
    };
    for (const QRectF& place : places)
        if (std::none_of(written.begin(), written.end(),
                         [&](const QRectF& other) { return other.intersects(place); }))
            return place;
    // When every spot is taken, the first one is used even though it overlaps.
    return places[0];
}

QRectF TSkyPlot::NorthRect() const
{
    // Just inside the outer ring, beside the north line: at the top, or
    // where a rotation (up is the heading) turned it.
    const QFontMetrics metrics(font());
    const QRectF plot = _polar->mapToScene(_polar->plotArea()).boundingRect();
    // The N starts just right of the plot's top centre. Its offset from the plot centre is then
    // rotated by minus the rotation, so it stays beside north as the plot turns.
    const QRectF upright(plot.center().x() + 3, plot.top() + 1,
                         metrics.horizontalAdvance(QLatin1Char('N')), metrics.height());
    const QPointF out = upright.center() - plot.center();
    const double turn = -_rotation * std::numbers::pi / 180.0;
    const QPointF turned(out.x() * std::cos(turn) - out.y() * std::sin(turn),
                         out.x() * std::sin(turn) + out.y() * std::cos(turn));
    return upright.translated(plot.center() + turned - upright.center());
}

void TSkyPlot::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    painter->save();
    const QFontMetrics metrics(font());
    // The numbers beside their points: right and a little up, or, where
    // that would cover a number already written (satellites close
    // together), right and down, left and up, left and down.
    std::vector<QRectF> written;
    for (int s = 0; s < SeriesCount(); ++s) {
        QScatterSeries* series = _series[static_cast<size_t>(s)];
        painter->setPen(series->color().darker(130));
        const std::vector<SkyPoint>& points = _points[static_cast<size_t>(s)];
        // The loop stops at the shorter of the drawn series and the stored points, so it never
        // indexes past either.
        for (int i = 0; i < series->count() && i < static_cast<int>(points.size()); ++i) {
            const QPointF at = _polar->mapToScene(_polar->mapToPosition(series->at(i), series));
            const QString number = QString::number(points[static_cast<size_t>(i)].number);
            const QRectF label = LabelRect(at, number, written);
            // written collects labels from every series, so labels of different colours also avoid
            // each other.
            written.push_back(label);
            painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, number);
        }
    }
    // frame is the whole chart rectangle in scene coordinates, and the corner texts are placed
    // against it.
    const QRectF frame = _polar->mapToScene(_polar->rect()).boundingRect();
    painter->setPen(Qt::black);
    painter->drawText(NorthRect(), Qt::AlignCenter, QStringLiteral("N"));
    if (!_countText.isEmpty())
        painter->drawText(QPointF(frame.left() + 4, frame.bottom() - metrics.descent() - 4),
                          _countText);
    double top = frame.top() + metrics.ascent() + 4;
    double bottom = frame.bottom() - metrics.descent() - 4;
    // Bottom lines are drawn from the last one upwards, so they still read in list order down to
    // the corner.
    for (auto it = _legend.rbegin(); it != _legend.rend(); ++it)
        if (it->bottom) {
            painter->setPen(it->colour);
            painter->drawText(
                QPointF(frame.right() - metrics.horizontalAdvance(it->text) - 4, bottom), it->text);
            bottom -= metrics.height();
        }
    // Top lines go down from the top right corner in list order.
    for (const LegendLine& line : _legend)
        if (!line.bottom) {
            painter->setPen(line.colour);
            painter->drawText(
                QPointF(frame.right() - metrics.horizontalAdvance(line.text) - 4, top), line.text);
            top += metrics.height();
        }
    painter->restore();
}
