/*
 * Keeps a position track of bounded size and turns it into a decimated line on a Qt chart. TTrack
 * holds the start point apart from the later points, which live in a deque of 1024-point blocks.
 * Once the track is full, the oldest point after the start is dropped and its freed block is
 * reused. Each block caches its bounds, so AllBounds walks blocks rather than points. Decimate
 * runs Pass with a cell grid sized from the plot's pixels, keeping a point only when it enters a
 * new cell. While the view, units and pixels stay the same, it updates a TrackDecimation in place.
 * TTrackChart::Show hands that result to its line series and rebuilds axis labels through
 * Tick_step only when a range changes; drawForeground then adds the heading tick and the
 * current-position dot.
 */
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

// A capacity below 2 is raised to 2, so a full track always holds at least one block point for
// DropOldest to drop.
TTrack::TTrack(size_t capacity) : _capacity(std::max<size_t>(capacity, 2)) {}

void TTrack::Clear()
{
    _size = 0;
    _added = 0;
    ++_generation;
    _headSkip = 0;
    // The front block's storage is kept as the spare unless one is already held, so the next Add
    // needs no allocation. The generation bump makes any TrackDecimation built from the old points
    // start again.
    if (!_blocks.empty() && !_spare)
        _spare = std::move(_blocks.front().points);
    _blocks.clear();
}

void TTrack::Add(const TrackPoint& point)
{
    ++_added;
    // The first point after construction or Clear becomes the start, stored outside the blocks and
    // never dropped.
    if (_size == 0) {
        _start = point;
        _size = 1;
        return;
    }
    if (_size == _capacity)
        DropOldest();
    // Only the last block is ever partly filled. A new block takes the spare storage when there is
    // one, and its bounds start at the opposite extremes so that the first Take sets both min and
    // max.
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
    // Dropping only advances _headSkip: no point is moved, and the front block's cached bounds go
    // stale, which AllBounds allows for. When every slot of the front block has been skipped, its
    // storage becomes the spare.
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
    // Point i (from 1, and below Size()) sits at slot i-1 past the skipped ones. Because every
    // block but the last is full, dividing by kBlock finds the block. Example: _headSkip 1000, i
    // 30 → j 1029 → block 1, slot 5.
    const size_t j = i - 1 + _headSkip;
    return _blocks[j / kBlock].points[j % kBlock];
}

TTrack::Bounds TTrack::AllBounds() const
{
    // Seeded with the start point; cached block bounds are merged, and only a partly dropped front
    // block is rescanned point by point.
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
    // Each call walks the blocks once through AllBounds, so calling both walks them twice.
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
    // Counts every block and the spare as a full kBlock array whatever its fill, plus the Block
    // records.
    return sizeof(*this) + (_blocks.size() + (_spare ? 1 : 0)) * kBlock * sizeof(TrackPoint) +
           _blocks.size() * sizeof(Block);
}

// One pass over the points from `first` on: keeps a point when it leaves
// the cell of the last point kept, and the last point; returns the number
// kept (out: the points, when given).
size_t TTrack::Pass(TrackUnits units, const AxisRange& x, const AxisRange& y, double cellsX,
                    double cellsY, size_t first, int& lastX, int& lastY, QList<QPointF>* out) const
{
    // Cells per axis unit. A zero-width range puts every point in cell 0, so only the start and
    // the last point survive.
    const double sx = x.Span() > 0 ? cellsX / x.Span() : 0;
    const double sy = y.Span() > 0 ? cellsY / y.Span() : 0;
    // Cells far outside the view are one cell: a path out of sight costs
    // nothing to draw.
    constexpr double kFar = 1 << 20;
    // Example of the shifted cast: c = -0.5 gives int(1048575.5) - 1048576 = -1, the floor, where
    // a plain cast would give 0.
    auto cell = [](double v, double min, double scale) {
        const double c = (v - min) * scale;
        // Truncation of a positive number is its floor: shifted by kFar.
        return c < -kFar  ? -(1 << 21)
               : c > kFar ? (1 << 21)
                          : static_cast<int>(c + kFar) - static_cast<int>(kFar);
    };
    size_t kept = 0;
    const bool metres = units == TrackUnits::Metres;
    // take keeps p when its cell differs from the last kept one, or when forced. lastX and lastY
    // belong to the caller, so an incremental pass continues from where the previous one ended.
    auto take = [&](const TrackPoint& p, bool always) {
        const double px = metres ? p.east : p.longitude;
        const double py = metres ? p.north : p.latitude;
        const int cx = cell(px, x.min, sx);
        const int cy = cell(py, y.min, sy);
        if (!always && cx == lastX && cy == lastY)
            return;
        lastX = cx;
        lastY = cy;
        ++kept;
        if (out)
            out->append(QPointF(px, py));
    };
    if (first == 0)
        take(_start, true);
    // Point index `first` maps to block slot first-1+_headSkip; a first of 0 begins at point 1,
    // since the start was taken above. Example: first 497, _headSkip 0 → slot 496 in block 0.
    const size_t from = std::max<size_t>(first, 1) - 1 + _headSkip; // in the blocks
    for (size_t b = from / kBlock; b < _blocks.size(); ++b) {
        const Block& block = _blocks[b];
        // The newest point is always kept, so the line reaches the current position even inside
        // the last kept cell.
        const bool lastBlock = b + 1 == _blocks.size();
        for (size_t k = b == from / kBlock ? from % kBlock : 0; k < block.count; ++k)
            take(block.points[k], lastBlock && k + 1 == block.count);
    }
    return kept;
}

void TTrack::Decimate(TrackUnits units, const AxisRange& x, const AxisRange& y, int pixelsX,
                      int pixelsY, QList<QPointF>& out) const
{
    // A fresh TrackDecimation has a generation the track does not reach, so this overload always
    // decimates from scratch.
    TrackDecimation kept;
    Decimate(units, x, y, pixelsX, pixelsY, kept);
    out = std::move(kept.points);
}

bool TTrack::Decimate(TrackUnits units, const AxisRange& x, const AxisRange& y, int pixelsX,
                      int pixelsY, TrackDecimation& kept) const
{
    // dropped counts points lost to the capacity limit; fresh counts points added since `kept` was
    // last brought up to date.
    const unsigned long long dropped = _added - _size;
    const unsigned long long fresh = _added - kept.added;
    // A path that keeps to its pixels needs about its length in pixels; a
    // track driven round many times needs coarser cells to stay near that.
    // What a chart takes per tick grows with the points it is given, so
    // they are held to about the view's width and height.
    const size_t budget = static_cast<size_t>(std::max(1, pixelsX) + std::max(1, pixelsY));
    const bool same = kept.generation == _generation && kept.units == units &&
                      kept.x.min == x.min && kept.x.max == x.max && kept.y.min == y.min &&
                      kept.y.max == y.max && kept.pixelsX == pixelsX && kept.pixelsY == pixelsY;
    // Incremental path: every fresh point is still in the track, at most an eighth of the capacity
    // has been dropped since the last restart, and the list is within twice the budget. Only
    // indices _size - fresh onward are passed; for example, size 500 and fresh 3 pass points 497
    // to 499.
    if (same && fresh < _size && dropped - kept.droppedAtStart <= _capacity / 8 &&
        static_cast<size_t>(kept.points.size()) <= 2 * budget) {
        kept.added = _added;
        Pass(units, x, y, kept.cellsX, kept.cellsY, _size - fresh, kept.lastX, kept.lastY,
             &kept.points);
        return false;
    }
    // A new view of the same track: the cells of the last decimation are
    // tried first, which saves the counting pass while the view pans or
    // follows the vehicle.
    const bool sameTrack = kept.generation == _generation && kept.units == units &&
                           kept.pixelsX == pixelsX && kept.pixelsY == pixelsY;
    // A moved view of the same track, units and pixels reuses the last coarseness; otherwise 0
    // forces the counting pass.
    const double tryCoarser = sameTrack ? kept.coarser : 0;
    kept.points.clear();
    kept.generation = _generation;
    kept.added = _added;
    kept.droppedAtStart = dropped;
    kept.units = units;
    kept.x = x;
    kept.y = y;
    kept.pixelsX = pixelsX;
    kept.pixelsY = pixelsY;
    // An empty track leaves an empty list, with the view recorded so that the next call can go
    // incremental.
    if (_size == 0)
        return true;
    // keep redoes the whole decimation with cells of `coarser` pixels per side and returns the
    // count kept.
    const auto keep = [&](double coarser) {
        kept.coarser = coarser;
        kept.cellsX = std::max(1, pixelsX) / coarser;
        kept.cellsY = std::max(1, pixelsY) / coarser;
        kept.points.clear();
        kept.lastX = kept.lastY = std::numeric_limits<int>::min();
        return Pass(units, x, y, kept.cellsX, kept.cellsY, 0, kept.lastX, kept.lastY, &kept.points);
    };
    if (tryCoarser > 0) {
        const size_t n = keep(tryCoarser);
        // The reused coarseness stands when the result fits twice the budget and is not under a
        // quarter of it, unless it is already pixel-fine at 1.
        if (n <= 2 * budget && (n >= budget / 4 || tryCoarser == 1))
            return true;
    }
    int lastX = std::numeric_limits<int>::min();
    int lastY = lastX;
    // Counting pass at one cell per pixel, storing nothing.
    const size_t fine =
        Pass(units, x, y, std::max(1, pixelsX), std::max(1, pixelsY), 0, lastX, lastY, nullptr);
    kept.points.reserve(static_cast<qsizetype>(std::min(fine, budget * 2)));
    // Example: 7000 pixel-fine points against a budget of 1400 give 5 pixels per cell side, which
    // is 160 × 120 cells for an 800 × 600 plot.
    keep(fine > budget ? static_cast<double>(fine) / static_cast<double>(budget) : 1.0);
    return true;
}

// ---- TTrackChart ----

double Tick_step(const AxisRange& range, int count)
{
    // Picks the smallest of 1, 2, 5 or 10 times a power of ten that is not below span/count. Span
    // 60, count 4 → raw 15, power 10 → 20; span 60, count 7 → raw 8.57, power 1 → 10.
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
        // Labels sit on their values so that SetLabels can place ticks at any step. They stay
        // empty until the first Show, which therefore builds them even for this same ±30 range.
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setGridLineVisible(true);
    }
    // Y labels run bottom to top along the left axis.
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
    // Every old tick is removed first, so a new range never mixes with old labels.
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    const double step = Tick_step(range, spacing);
    // The first tick is the first multiple of step at or above range.min, with at most 50 ticks.
    // The tolerance keeps a tick that lands on range.max despite rounding; for example, -30 to 30
    // with step 10 gives -30, -20 and so on up to 30.
    const double first = std::ceil(range.min / step) * step;
    for (int i = 0; i < 50; ++i) {
        const double value = first + i * step;
        if (value > range.max + step * 1e-9)
            break;
        // A value within a billionth of a step of zero is shown as 0 rather than as a tiny
        // leftover of the additions.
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
    // The decimation is tied to the plot's current pixel size, so a resize makes Decimate start
    // again.
    track.Decimate(units, x, y, pixels.width(), pixels.height(), _decimation);
    _series->replace(_decimation.points);
    // Labels are rebuilt only when a range moved or none exist yet. The spacing asks for a tick
    // about every 90 pixels across and 70 down, and never fewer than 2.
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
    // Repaints the overlay even when the series did not change, since the heading or last point
    // may have.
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
    return static_cast<int>(_decimation.points.size());
}

QPointF TTrackChart::PixelOf(const QPointF& value) const
{
    return chart()->mapToPosition(value, _series);
}

QSize TTrackChart::PlotPixels() const
{
    const QRectF area = chart()->plotArea();
    // At least 1 × 1, even before the chart is laid out.
    return QSize(std::max(1, static_cast<int>(area.width())),
                 std::max(1, static_cast<int>(area.height())));
}

void TTrackChart::drawForeground(QPainter* painter, const QRectF& rect)
{
    // The base view paints first; save and restore keep this method's pen and brush from leaking
    // into later painting.
    TZelChartView::drawForeground(painter, rect);
    painter->save();
    const QRectF area = chart()->plotArea();
    // The corner texts appear only when both are set.
    if (!_startText.isEmpty() && !_currentText.isEmpty()) {
        // "Start" near the top-left corner, "Current" near the bottom-right,
        // each a caption over its latitude and longitude.
        painter->setPen(Qt::black);
        const QRectF inside = area.adjusted(4, 2, -4, -2);
        painter->drawText(inside, Qt::AlignLeft | Qt::AlignTop, _startText);
        painter->drawText(inside, Qt::AlignRight | Qt::AlignBottom, _currentText);
    }
    if (_hasLast) {
        const QPointF p = chart()->mapToPosition(_last, _series);
        // Heading 0 points up and π/2 points right: sin moves along x, and -cos along y because
        // screen y grows downward. The tick is 12 pixels long.
        if (_heading >= 0) {
            painter->setPen(QPen(Qt::black, 1));
            painter->drawLine(p, p + QPointF(12 * std::sin(_heading), -12 * std::cos(_heading)));
        }
        painter->setPen(Qt::black);
        painter->setBrush(QColor(0x00, 0xFF, 0x00));
        // A 5 × 5 green dot offset by 2 pixels, which puts it about centred on the current
        // position.
        painter->drawEllipse(QRectF(p.x() - 2, p.y() - 2, 5, 5));
    }
    painter->restore();
}
