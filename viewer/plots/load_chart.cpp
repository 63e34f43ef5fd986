/*
 * Builds one bar series of four load values, on a category axis and a fixed 0-100 percent axis.
 * SetLoads updates its single QBarSet in place.
 */
#include "load_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

#include <algorithm>

TLoadChart::TLoadChart(QWidget* parent) : TZelChartView(parent)
{
    _loads = new QBarSet(QStringLiteral("Load"));
    // The set starts with a zero for every bar, so at() and replace() have an entry at each index.
    for (int i = 0; i < kBars; ++i)
        _loads->append(0.0);
    auto* series = new QBarSeries();
    series->append(_loads);
    chart()->addSeries(series);

    auto* categories = new QBarCategoryAxis();
    categories->append({QStringLiteral("Current"), QStringLiteral("Average"),
                        QStringLiteral("Maximum"), QStringLiteral("Minimum")});
    chart()->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);

    auto* percent = new QValueAxis();
    percent->setRange(0, 100);
    percent->setTickCount(6);
    percent->setLabelFormat(QStringLiteral("%d%%"));
    chart()->addAxis(percent, Qt::AlignLeft);
    series->attachAxis(percent);
}

void TLoadChart::SetLoads(const std::array<double, kBars>& loads)
{
    for (int i = 0; i < kBars; ++i) {
        // Values are clamped to 0-100, so a negative load is drawn as 0. A bar whose value did not
        // change is not replaced.
        const double value = std::clamp(loads[static_cast<size_t>(i)], 0.0, 100.0);
        if (_loads->at(i) != value)
            _loads->replace(i, value);
    }
}

double TLoadChart::Load(int bar) const
{
    return _loads->at(bar);
}
