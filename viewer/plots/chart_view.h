#pragma once

#include <QChartView>

// The common frame of the viewer's charts: antialiased, no legend, no
// animation (a chart follows data at frame rate, an animation would lag it),
// tight margins so small windows keep the plot area.
class TZelChartView : public QChartView
{
public:
    explicit TZelChartView(QWidget* parent = nullptr);
};
