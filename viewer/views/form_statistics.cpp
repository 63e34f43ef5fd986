/*
 * Builds two status forms that share the Version and Statistics tables, both bound to record 99.
 * TFormStatisticsStatus adds a System Loading box from record 20005 and puts a TLoadChart into
 * that box's placeholder. Whenever either form receives a record, a group 99 record has its
 * version text parsed into ViewerOptions, setting the DAC flag and both receiver model numbers.
 * The status form redraws the chart each frame from the latest 20005 record. A reset sets all four
 * chart loads to -1.0.
 */
#include "form_statistics.h"

#include "load_chart.h"
#include "process_status_groups.h"
#include "status_groups.h"
#include "viewer_options.h"
#include "window_names.h"

#include <QVBoxLayout>

namespace {

// clang-format off
constexpr StatusItem kVersion[] = {
    {.caption = "ZEL Version", .field = {.control = "SystemVersion", .record = 99, .path = "System Version and Options"}, .wide = true, .lines = 3},
    {.caption = "Primary GNSS", .field = {.control = "PriGpsVersion", .record = 99, .path = "Pri Gps Version"}, .wide = true, .lines = 2},
    {.caption = "Secondary GNSS", .field = {.control = "SecGpsVersion", .record = 99, .path = "Sec Gps Version"}, .wide = true, .lines = 2},
};
constexpr StatusItem kRuns[] = {
    {.caption = "Total Hours", .field = {.control = "TotalHours", .record = 99, .path = "Total Hours", .picture = "0.00"}},
    {.caption = "Number of Runs", .field = {.control = "NumberOfRuns", .record = 99, .path = "Number Of Runs", .picture = "%u"}},
    {.caption = "Average Length (h)", .field = {.control = "AverageLength", .record = 99, .path = "Average Length", .picture = "0.00"}},
    {.caption = "Longest Run (h)", .field = {.control = "LongestRun", .record = 99, .path = "Longest Run", .picture = "0.00"}},
    {.caption = "Current Run (h)", .field = {.control = "CurrentRun", .record = 99, .path = "Current Run", .picture = "0.00"}},
};
constexpr StatusItem kLoading[] = {
    {.caption = "Current (%)", .field = {.control = "CurrentCpuLoad", .record = 20005, .path = "Current CPU Load", .picture = "%u"}},
    {.caption = "Average (%)", .field = {.control = "AverageCpuLoad", .record = 20005, .path = "Average CPU Load", .picture = "%u"}},
    {.caption = "Maximum (%)", .field = {.control = "MaximumCpuLoad", .record = 20005, .path = "Maximum CPU Load", .picture = "%u"}},
    {.caption = "Minimum (%)", .field = {.control = "MinimumCpuLoad", .record = 20005, .path = "Minimum CPU Load", .picture = "%u"}},
    {.field = {.control = "ChartPlace"}, .kind = StatusKind::Place, .lines = 8},
};
constexpr StatusBox kBoxes[] = {
    {.name = "GroupBoxVersion", .caption = "Version", .items = kVersion, .valueWidth = 420},
    {.name = "GroupBoxStatistics", .caption = "Statistics", .items = kRuns, .pairs = 2, .valueWidth = 80},
};
constexpr StatusBox kSystemBoxes[] = {
    {.name = "GroupBoxVersion", .caption = "Version", .items = kVersion, .valueWidth = 420},
    {.name = "GroupBoxStatistics", .caption = "Statistics", .items = kRuns, .pairs = 2, .valueWidth = 80},
    {.name = "GroupBoxLoading", .caption = "System Loading", .items = kLoading, .pairs = 2, .column = 1, .valueWidth = 48},
};
// clang-format on

constexpr StatusLayout kLayout{.boxes = kBoxes};
constexpr StatusLayout kSystemLayout{.boxes = kSystemBoxes};

} // namespace

// Returns the decimal number written right after the first occurrence of letters, for example text
// "PGPS12 SGPS7" with "SGPS" gives 7. It returns 0 if letters is absent or no digit follows.
std::uint32_t Version_number_after(std::string_view text, std::string_view letters)
{
    const size_t at = text.find(letters);
    if (at == std::string_view::npos)
        return 0;
    std::uint32_t number = 0;
    size_t i = at + letters.size();
    // At most nine digits are read, so the largest result, 999999999, stays below the uint32
    // limit; any tenth digit is ignored.
    for (int digits = 0; digits < 9 && i < text.size() && text[i] >= '0' && text[i] <= '9';
         ++digits, ++i)
        number = number * 10 + static_cast<std::uint32_t>(text[i] - '0');
    return number;
}

void Store_version_options(ViewerOptions& options, const CGroup_base& group99)
{
    // Only a CGroup99 changes options; every other group type returns here untouched.
    const auto* statistics = dynamic_cast<const CGroup99*>(&group99);
    if (!statistics)
        return;
    // The text up to its first NUL; a group too short for it reads empty.
    const std::string text = statistics->System_version_and_options.GetString();
    // This is 1 if "DAC" appears anywhere in the text, otherwise 0.
    options.dacVersion = text.find("DAC") != std::string::npos ? 1 : 0;
    options.primaryReceiverModel = Version_number_after(text, "PGPS");
    options.secondaryReceiverModel = Version_number_after(text, "SGPS");
}

TFormStatistics::TFormStatistics(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormStatistics, kLayout)
{
}

void TFormStatistics::RecordReceived(const CGroup_base& group)
{
    Store_version_options(Options(), group);
}

TFormStatisticsStatus::TFormStatisticsStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormStatisticsStatus, kSystemLayout)
{
    // "ChartPlace" is the Place item of kLoading, built by the base constructor from
    // kSystemLayout, so this lookup only works after that constructor has run.
    QWidget* place = findChild<QWidget*>(QStringLiteral("ChartPlace"));
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    Chart1 = new TLoadChart(place);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    layout->addWidget(Chart1);
}

void TFormStatisticsStatus::RecordReceived(const CGroup_base& group)
{
    Store_version_options(Options(), group);
}

void TFormStatisticsStatus::PaintFrame()
{
    TFormStatusView::PaintFrame();
    // This is null until a 20005 record has arrived; in that case the chart keeps its last loads.
    const CGroup20005* load = Binding().Latest<CGroup20005>();
    if (!load)
        return;
    // -1.0 stands for a value that is not available, the same mark ResetData uses.
    auto percent = [](const TScalar<unsigned short>& value) {
        return value.IsNotAvailable() ? -1.0 : static_cast<double>(value.Get());
    };
    // The order is current, average, maximum, minimum, as in kLoading.
    Chart1->SetLoads({percent(load->Current_CPU_load), percent(load->Average_CPU_load),
                      percent(load->Maximum_CPU_load), percent(load->Minimum_CPU_load)});
}

bool TFormStatisticsStatus::ResetData(int argument)
{
    // The chart is cleared only when the base reset succeeds, and the base result is passed on.
    if (!TFormStatusView::ResetData(argument))
        return false;
    Chart1->SetLoads({-1.0, -1.0, -1.0, -1.0});
    return true;
}
