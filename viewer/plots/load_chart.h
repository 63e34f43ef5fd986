#pragma once

#include "chart_view.h"

#include <array>

class QBarSet;

// The processor-load chart ("System Loading"): current, average, maximum
// and minimum load as bars on a 0-100 % scale.
class TLoadChart : public TZelChartView
{
public:
    static constexpr int kBars = 4;

    explicit TLoadChart(QWidget* parent = nullptr);

    // Loads in percent in the order above; a negative load (not available)
    // shows no bar. Bars change only where a value did.
    void SetLoads(const std::array<double, kBars>& loads);
    double Load(int bar) const;

private:
    QBarSet* _loads = nullptr;
};
