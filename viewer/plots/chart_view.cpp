/*
 * Gives each viewer chart a fresh QChart with antialiasing, hidden legend, no animation and
 * 2-pixel margins.
 */
#include "chart_view.h"

#include <QChart>
#include <QLegend>

TZelChartView::TZelChartView(QWidget* parent) : QChartView(new QChart(), parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    chart()->setAnimationOptions(QChart::NoAnimation);
    chart()->setMargins(QMargins(2, 2, 2, 2));
}
