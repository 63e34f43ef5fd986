#pragma once

#include "status_view.h"

#include <cstdint>
#include <string_view>

class TLoadChart;

// "Statistics" (View): ZEL's version text, the receivers' descriptions and
// the hours and runs of Group 99. A start-up window: on each Group 99 it
// keeps in ViewerOptions what other windows read of the version text.
class TFormStatistics : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormStatistics(ViewerContext& context, QWidget* owner = nullptr);

protected:
    void RecordReceived(const CGroup_base& group) override;
};

// "Statistics" (System): the same, and the processor load of Group 20005
// as numbers and as the "System Loading" chart.
class TFormStatisticsStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormStatisticsStatus(ViewerContext& context, QWidget* owner = nullptr);
    bool ResetData(int argument) override;

    TLoadChart* Chart1 = nullptr;

protected:
    void RecordReceived(const CGroup_base& group) override;
    void PaintFrame() override;
};

// The decimal number right after `letters` in a version text, at most 9
// digits; 0 when the letters are missing.
std::uint32_t Version_number_after(std::string_view text, std::string_view letters);
// Keeps in the options what the version text of Group 99 tells: "DAC" and
// the primary and secondary receiver model codes.
void Store_version_options(ViewerOptions& options, const CGroup_base& group99);
