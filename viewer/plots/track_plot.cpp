#include "track_plot.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

// ---- TTrack ----

void TTrack::Bounds::Take(const TrackPoint& p)
{
    minEast = std::min(minEast, p.east);
    maxEast = std::max(maxEast, p.east);
    minNorth = std::min(minNorth, p.north);
    maxNorth = std::max(maxNorth, p.north);
    minLon = std::min(minLon, p.longitude);
    maxLon = std::max(maxLon, p.longitude);
    minLat = std::min(minLat, p.latitude);
    maxLat = std::max(maxLat, p.latitude);
}

TTrack::TTrack(size_t capacity) : _capacity(std::max<size_t>(capacity, 2)) {}

void TTrack::Clear()
{
    _size = 0;
    _headSkip = 0;
    if (!_blocks.empty() && !_spare)
        _spare = std::move(_blocks.front().points);
    _blocks.clear();
}

void TTrack::Add(const TrackPoint& point)
{
    if (_size == 0) {
        _start = point;
        _size = 1;
        return;
    }
    if (_size == _capacity)
        DropOldest();
    if (_blocks.empty() || _blocks.back().count == kBlock) {
        Block block;
        block.points = _spare ? std::move(_spare) : std::make_unique<TrackPoint[]>(kBlock);
        constexpr float fmax = std::numeric_limits<float>::max();
        constexpr double dmax = std::numeric_limits<double>::max();
        block.bounds = {fmax, -fmax, fmax, -fmax, dmax, -dmax, dmax, -dmax};
        _blocks.push_back(std::move(block));
    }
    Block& last = _blocks.back();
    last.points[last.count++] = point;
    last.bounds.Take(point);
    ++_size;
}

void TTrack::DropOldest()
{
    ++_headSkip;
    --_size;
    if (_headSkip == _blocks.front().count) {
        _spare = std::move(_blocks.front().points);
        _blocks.pop_front();
        _headSkip = 0;
    }
}

const TrackPoint& TTrack::At(size_t i) const
{
    if (i == 0)
        return _start;
    const size_t j = i - 1 + _headSkip;
    return _blocks[j / kBlock].points[j % kBlock];
}

TTrack::Bounds TTrack::AllBounds() const
{
    Bounds all{_start.east,      _start.east,      _start.north,    _start.north,
               _start.longitude, _start.longitude, _start.latitude, _start.latitude};
    for (size_t b = 0; b < _blocks.size(); ++b) {
        const Block& block = _blocks[b];
        if (b == 0 && _headSkip > 0) {
            // The oldest block's cached bounds still hold its dropped points.
            for (size_t k = _headSkip; k < block.count; ++k)
                all.Take(block.points[k]);
            continue;
        }
        all.minEast = std::min(all.minEast, block.bounds.minEast);
        all.maxEast = std::max(all.maxEast, block.bounds.maxEast);
        all.minNorth = std::min(all.minNorth, block.bounds.minNorth);
        all.maxNorth = std::max(all.maxNorth, block.bounds.maxNorth);
        all.minLon = std::min(all.minLon, block.bounds.minLon);
        all.maxLon = std::max(all.maxLon, block.bounds.maxLon);
        all.minLat = std::min(all.minLat, block.bounds.minLat);
        all.maxLat = std::max(all.maxLat, block.bounds.maxLat);
    }
    return all;
}

AxisRange TTrack::XBounds(TrackUnits units) const
{
    const Bounds b = AllBounds();
    return units == TrackUnits::Metres ? AxisRange{b.minEast, b.maxEast}
                                       : AxisRange{b.minLon, b.maxLon};
}

AxisRange TTrack::YBounds(TrackUnits units) const
{
    const Bounds b = AllBounds();
    return units == TrackUnits::Metres ? AxisRange{b.minNorth, b.maxNorth}
                                       : AxisRange{b.minLat, b.maxLat};
}

size_t TTrack::MemoryBytes() const
{
    return sizeof(*this) + (_blocks.size() + (_spare ? 1 : 0)) * kBlock * sizeof(TrackPoint) +
           _blocks.size() * sizeof(Block);
}

// One pass: keeps a point when it leaves the cell of the last point kept;
// returns the number kept (out: the points, when given).
size_t TTrack::Pass(TrackUnits units, const AxisRange& x, const AxisRange& y, double cellsX,
                    double cellsY, QList<QPointF>* out) const
{
    const double sx = x.Span() > 0 ? cellsX / x.Span() : 0;
    const double sy = y.Span() > 0 ? cellsY / y.Span() : 0;
    constexpr double kFar = 1e9; // cells beyond this are one cell
    auto cell = [&](double v, double min, double scale) {
        return std::clamp(std::floor((v - min) * scale), -kFar, kFar);
    };
    size_t kept = 0;
    double lastX = std::numeric_limits<double>::quiet_NaN();
    double lastY = lastX;
    auto take = [&](const TrackPoint& p, bool always) {
        const double px = p.X(units);
        const double py = p.Y(units);
        const double cx = cell(px, x.min, sx);
        const double cy = cell(py, y.min, sy);
        if (!always && cx == lastX && cy == lastY)
            return;
        lastX = cx;
        lastY = cy;
        ++kept;
        if (out)
            out->append(QPointF(px, py));
    };
    take(_start, true);
    for (size_t b = 0; b < _blocks.size(); ++b) {
        const Block& block = _blocks[b];
        const size_t first = b == 0 ? _headSkip : 0;
        const bool lastBlock = b + 1 == _blocks.size();
        for (size_t k = first; k < block.count; ++k)
            take(block.points[k], lastBlock && k + 1 == block.count);
    }
    return kept;
}

void TTrack::Decimate(TrackUnits units, const AxisRange& x, const AxisRange& y, int pixelsX,
                      int pixelsY, QList<QPointF>& out) const
{
    out.clear();
    if (_size == 0)
        return;
    // A path that keeps to its pixels needs about its length in pixels; a
    // track driven round many times needs coarser cells to stay near that.
    const size_t budget = 4 * static_cast<size_t>(std::max(1, pixelsX) + std::max(1, pixelsY));
    double cellsX = std::max(1, pixelsX);
    double cellsY = std::max(1, pixelsY);
    const size_t fine = Pass(units, x, y, cellsX, cellsY, nullptr);
    if (fine > budget) {
        const double coarser = static_cast<double>(fine) / static_cast<double>(budget);
        cellsX /= coarser;
        cellsY /= coarser;
    }
    out.reserve(static_cast<qsizetype>(std::min(fine, budget * 2)));
    Pass(units, x, y, cellsX, cellsY, &out);
}

// ---- TTrackChart ----

double Tick_step(const AxisRange& range, int count)
{
    const double span = range.Span();
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double raw = span / std::max(1, count);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= raw)
            return factor * power;
    return 10 * power;
}

TTrackChart::TTrackChart(QWidget* parent) : TZelChartView(parent)
{
    QChart* c = chart();
    c->setBackgroundBrush(QColor(0xC0, 0xC0, 0xC0));
    c->setPlotAreaBackgroundBrush(Qt::white);
    c->setPlotAreaBackgroundVisible(true);
    _series = new QLineSeries;
    _series->setPen(QPen(Qt::red, 1));
    _series->setUseOpenGL(false);
    c->addSeries(_series);
    _axisX = new QCategoryAxis;
    _axisY = new QCategoryAxis;
    for (QCategoryAxis* axis : {_axisX, _axisY}) {
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setGridLineVisible(true);
    }
    _axisY->setLabelsAngle(-90);
    c->addAxis(_axisX, Qt::AlignBottom);
    c->addAxis(_axisY, Qt::AlignLeft);
    _series->attachAxis(_axisX);
    _series->attachAxis(_axisY);
    _x = {-30, 30};
    _y = {-30, 30};
    _axisX->setRange(_x.min, _x.max);
    _axisY->setRange(_y.min, _y.max);
}

void TTrackChart::SetTitles(const QString& bottom, const QString& left)
{
    _axisX->setTitleText(bottom);
    _axisY->setTitleText(left);
}

void TTrackChart::SetLabels(QCategoryAxis* axis, const AxisRange& range, bool bottom, int spacing)
{
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    const double step = Tick_step(range, spacing);
    const double first = std::ceil(range.min / step) * step;
    for (int i = 0; i < 50; ++i) {
        const double value = first + i * step;
        if (value > range.max + step * 1e-9)
            break;
        const double shown = std::abs(value) < step * 1e-9 ? 0 : value;
        QString text = _labelText ? _labelText(shown, bottom) : QString::number(shown);
        // Category labels must be unique.
        while (axis->categoriesLabels().contains(text))
            text += QLatin1Char(' ');
        axis->append(text, value);
    }
    axis->setRange(range.min, range.max);
}

void TTrackChart::Show(const TTrack& track, TrackUnits units, const AxisRange& x,
                       const AxisRange& y, double heading)
{
    const QSize pixels = PlotPixels();
    track.Decimate(units, x, y, pixels.width(), pixels.height(), _points);
    _series->replace(_points);
    if (x.min != _x.min || x.max != _x.max || _axisX->categoriesLabels().isEmpty()) {
        _x = x;
        SetLabels(_axisX, x, true, std::max(2, pixels.width() / 90));
    }
    if (y.min != _y.min || y.max != _y.max || _axisY->categoriesLabels().isEmpty()) {
        _y = y;
        SetLabels(_axisY, y, false, std::max(2, pixels.height() / 70));
    }
    _hasLast = !track.Empty();
    if (_hasLast)
        _last = QPointF(track.Last().X(units), track.Last().Y(units));
    _heading = heading;
    viewport()->update();
}

void TTrackChart::SetTexts(const QString& start, const QString& current)
{
    _startText = start;
    _currentText = current;
    viewport()->update();
}

int TTrackChart::PointsShown() const
{
    return static_cast<int>(_points.size());
}

QPointF TTrackChart::PixelOf(const QPointF& value) const
{
    return chart()->mapToPosition(value, _series);
}

QSize TTrackChart::PlotPixels() const
{
    const QRectF area = chart()->plotArea();
    return QSize(std::max(1, static_cast<int>(area.width())),
                 std::max(1, static_cast<int>(area.height())));
}

void TTrackChart::drawForeground(QPainter* painter, const QRectF& rect)
{
    TZelChartView::drawForeground(painter, rect);
    painter->save();
    const QRectF area = chart()->plotArea();
    if (!_startText.isEmpty() && !_currentText.isEmpty()) {
        painter->setPen(Qt::black);
        const QFontMetrics metrics(painter->font());
        painter->drawText(area.topLeft() + QPointF(4, metrics.ascent() + 2), _startText);
        const int width = metrics.horizontalAdvance(_currentText.section(QLatin1Char('\n'), 0, 0));
        painter->drawText(area.bottomRight() + QPointF(-width - 4, -4), _currentText);
    }
    if (_hasLast) {
        const QPointF p = chart()->mapToPosition(_last, _series);
        if (_heading >= 0) {
            painter->setPen(QPen(Qt::black, 1));
            painter->drawLine(p, p + QPointF(12 * std::sin(_heading), -12 * std::cos(_heading)));
        }
        painter->setPen(Qt::black);
        painter->setBrush(QColor(0x00, 0xFF, 0x00));
        painter->drawEllipse(QRectF(p.x() - 2, p.y() - 2, 5, 5));
    }
    painter->restore();
}
