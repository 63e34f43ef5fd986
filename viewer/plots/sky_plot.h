#pragma once

#include "chart_view.h"

#include <QColor>
#include <QString>

#include <vector>

class QPolarChart;
class QScatterSeries;

// A satellite as the sky plot draws it: azimuth in degrees clockwise from
// north, radius 90 - elevation (0 at the zenith, 90 at the horizon), and
// the number written beside it.
struct SkyPoint {
    double azimuth = 0;
    double radius = 90;
    int number = 0;
};

// Polar sky plot of tracked satellites: north (or the rotation's direction)
// up, azimuth clockwise, elevation rings every 30 degrees. One series per
// constellation, each with its colour; each point has its number written
// beside it and the plot carries a count text and an optional legend.
//
// Qt Charts draws no per-point labels and cannot rotate a polar axis: the
// numbers, the count text and the legend are drawn over the chart, and a
// rotation turns the data.
class TSkyPlot : public TZelChartView
{
public:
    struct LegendLine {
        QString text;
        QColor colour;
        bool bottom = false; // near the bottom right corner, else the top right
    };

    TSkyPlot(const std::vector<QColor>& seriesColours, QWidget* parent = nullptr);

    // The points of one series, replaced at once. Points whose azimuth or
    // radius is not finite are left out; azimuths wrap into 0-360 and radii
    // are held to 0-90. The chart is drawn again only when a point moves
    // by half a pixel or more (or comes or goes).
    void SetPoints(int series, const std::vector<SkyPoint>& points);
    // Turns every point by -degrees so that the direction `degrees` is up.
    void SetRotation(double degrees);
    void SetCountText(const QString& text);
    void SetLegend(std::vector<LegendLine> lines);
    void SetTitle(const QString& title);
    void Clear();

    int SeriesCount() const { return static_cast<int>(_series.size()); }
    QScatterSeries* Series(int series) const;
    // The points of a series as given (before rotation), after the rules above.
    const std::vector<SkyPoint>& Points(int series) const;
    double Rotation() const { return _rotation; }
    QString CountText() const { return _countText; }
    const std::vector<LegendLine>& Legend() const { return _legend; }
    // Where a point of a series is drawn, in viewport coordinates.
    QPointF PointPosition(int series, int index) const;
    // Where the north mark is written, in scene coordinates.
    QRectF NorthRect() const;
    // Where a point's number is written beside it (scene coordinates), clear
    // of the numbers already written where one of its places allows.
    QRectF LabelRect(const QPointF& point, const QString& number,
                     const std::vector<QRectF>& written) const;

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void Replace(int series);

    QPolarChart* _polar = nullptr;
    std::vector<QScatterSeries*> _series;
    std::vector<std::vector<SkyPoint>> _points;
    double _rotation = 0;
    QString _countText;
    std::vector<LegendLine> _legend;
};
