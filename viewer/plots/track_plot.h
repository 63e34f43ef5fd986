#pragma once

#include "chart_view.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QCategoryAxis;
class QLineSeries;

// A range of an axis.
struct AxisRange {
    double min = 0;
    double max = 0;
    double Span() const { return max - min; }
};

// The two ways of plotting a track: metres east/north of its first point,
// or longitude/latitude in degrees.
enum class TrackUnits { Metres, Degrees };

// One point of a track, in both units. Longitudes are continuous from the
// track's origin (the origin's longitude plus the wrapped difference), so a
// track across ±180° has no jump.
struct TrackPoint {
    double longitude = 0;
    double latitude = 0;
    float east = 0;
    float north = 0;

    double X(TrackUnits units) const { return units == TrackUnits::Metres ? east : longitude; }
    double Y(TrackUnits units) const { return units == TrackUnits::Metres ? north : latitude; }
};

// What was handed to a chart last time, kept so that the next tick only
// adds the points that came since, while the view, the units and the
// pixels stay the same (TTrack::Decimate).
struct TrackDecimation {
    QList<QPointF> points;
    unsigned long long generation = ~0ull; // of the track; another: start again
    unsigned long long added = 0;          // the track's points added by then
    unsigned long long droppedAtStart = 0; // its dropped points when started again
    TrackUnits units = TrackUnits::Metres;
    AxisRange x, y;
    int pixelsX = 0, pixelsY = 0;
    double cellsX = 0, cellsY = 0;
    double coarser = 0;       // pixels per cell side; 0: not known yet
    int lastX = 0, lastY = 0; // cell of the last point kept
};

// A track of at most `capacity` points: the first point (the start) stays,
// beyond the capacity the oldest point after it is dropped, so adding costs
// the same however long the drive. Points live in a ring of blocks, each
// with the bounds of its points, so the bounds of the whole track are a
// walk over the blocks rather than over the points.
class TTrack
{
public:
    static constexpr size_t kBlock = 1024;

    explicit TTrack(size_t capacity);

    void Add(const TrackPoint& point);
    void Clear();
    size_t Size() const { return _size; }
    bool Empty() const { return _size == 0; }
    size_t Capacity() const { return _capacity; }
    // Point i in track order (0 the start).
    const TrackPoint& At(size_t i) const;
    const TrackPoint& Last() const { return At(_size - 1); }
    // Bounds of every point on each axis (the track must not be empty).
    AxisRange XBounds(TrackUnits units) const;
    AxisRange YBounds(TrackUnits units) const;
    // Bytes held for the points and their blocks.
    size_t MemoryBytes() const;

    // The points to draw in a view of `pixels` across: a point is dropped
    // while it stays in the pixel of the last point kept; the start and
    // the last point are always kept.
    void Decimate(TrackUnits units, const AxisRange& x, const AxisRange& y, int pixelsX,
                  int pixelsY, QList<QPointF>& out) const;
    // The same, bringing an earlier decimation up to date: only the points
    // added since go through, unless the view changed, the track started
    // again or an eighth of its capacity was dropped since (the dropped
    // points stay drawn until then). Returns whether it started again.
    bool Decimate(TrackUnits units, const AxisRange& x, const AxisRange& y, int pixelsX,
                  int pixelsY, TrackDecimation& kept) const;

private:
    struct Bounds {
        float minEast, maxEast, minNorth, maxNorth;
        double minLon, maxLon, minLat, maxLat;
        void Take(const TrackPoint& p);
    };
    struct Block {
        std::unique_ptr<TrackPoint[]> points;
        size_t count = 0;
        Bounds bounds{};
    };

    void DropOldest();
    Bounds AllBounds() const;
    size_t Pass(TrackUnits units, const AxisRange& x, const AxisRange& y, double cellsX,
                double cellsY, size_t first, int& lastX, int& lastY, QList<QPointF>* out) const;

    size_t _capacity;
    size_t _size = 0;
    unsigned long long _added = 0; // since the last Clear
    unsigned long long _generation = 0;
    TrackPoint _start{};
    // The points after the start, oldest block first; the oldest block
    // has its first `_headSkip` points dropped already.
    std::deque<Block> _blocks;
    size_t _headSkip = 0;
    std::unique_ptr<TrackPoint[]> _spare; // a dropped block's points, for the next
};

// The track chart of the position plot: one red line (the active units),
// axes set by the window, labels made by the window, and after the chart
// the heading tick and the current-position dot. The window hands it a
// decimated copy of the track at most once per tick (Show).
class TTrackChart : public TZelChartView
{
public:
    explicit TTrackChart(QWidget* parent = nullptr);

    // Texts of the axis labels: value, true for the bottom axis.
    using LabelText = std::function<QString(double value, bool bottom)>;
    void SetLabelText(LabelText text) { _labelText = std::move(text); }
    void SetTitles(const QString& bottom, const QString& left);

    // Puts the track on the chart in the view given; the heading in
    // radians, negative when not available.
    void Show(const TTrack& track, TrackUnits units, const AxisRange& x, const AxisRange& y,
              double heading);
    // The texts near the corners ("Start", "Current"); empty: none.
    void SetTexts(const QString& start, const QString& current);

    // What was last handed to the chart.
    int PointsShown() const;
    AxisRange XRange() const { return _x; }
    AxisRange YRange() const { return _y; }
    // Pixel position of a point in chart coordinates, and its inverse.
    QPointF PixelOf(const QPointF& value) const;
    // Pixel width and height of the plot area.
    QSize PlotPixels() const;

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void SetLabels(QCategoryAxis* axis, const AxisRange& range, bool bottom, int spacing);

    QLineSeries* _series = nullptr;
    QCategoryAxis* _axisX = nullptr;
    QCategoryAxis* _axisY = nullptr;
    LabelText _labelText;
    TrackDecimation _decimation;
    AxisRange _x, _y;
    bool _hasLast = false;
    QPointF _last;
    double _heading = -1;
    QString _startText, _currentText;
};

// Steps of a readable axis: about `count` ticks over the range, each a
// 1, 2 or 5 times a power of ten.
double Tick_step(const AxisRange& range, int count);
