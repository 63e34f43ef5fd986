/*
 * Defines two status windows that are built entirely from constant tables handed to
 * TFormStatusView. The first reads record 20: a solution box plus a satellite grid of PRNs and
 * their L1/L2 cycle slip flags. The second reads record 20035: the same solution fields plus a
 * Base SV, a box of paired wide-lane and narrow-lane search statistics, and a satellite grid of
 * ambiguity status, values and slip sizes. Each grid takes its row count from the "Number of SV's
 * In Solution" field of its own record. The constructors only pass a window name and a layout, so
 * reading, formatting and painting all happen in the base class. To change what either window
 * shows, edit the tables rather than the classes.
 */
#include "form_iin_solution.h"

#include "form_dahs_solution.h"
#include "window_names.h"

namespace {

// The Solution Status fields of both layouts (records 20 and 20035) use this text list, so an edit
// here changes both windows.
constexpr const char* kSolutionStatus[] = {
    "No Solution",
    "GPS Nav",
    "CA Code",
    "Code Differential",
    "RTCM",
    "Floated Ambiguity",
    "Degraded Fixed Integer",
};
// A string literal cannot be a template argument, so the text handed to RowBit lives in this named
// array instead.
constexpr char kSlip[] = "Slip";

// clang-format off
constexpr FieldRow kSvColumns[] = {
    {.control = "PRN", .path = "PRN to Measurement Assignment", .picture = "%u"},
    {.control = "Cycle Slip L1", .path = "L1 Cycle Slip Flags", .rowText = &RowBit<kSlip>},
    {.control = "Cycle Slip L2", .path = "L2 Cycle Slip Flags", .rowText = &RowBit<kSlip>},
};
// Every field here reads record 20. PDOP and baseline length have no picture, so they use whatever
// default formatting the base view applies; the counts use "%u".
constexpr StatusItem kSolution[] = {
    {.caption = "Solution Status", .field = {.control = "SolutionStatus", .record = 20, .path = "Solution Status", .format = FieldFormat::Texts, .texts = kSolutionStatus}},
    {.caption = "SVs in Solution", .field = {.control = "NumberOfSvs", .record = 20, .path = "Number of SV's In Solution", .picture = "%u"}},
    {.caption = "A priori PDOP", .field = {.control = "APrioriPdop", .record = 20, .path = "A priori P DOP"}},
    {.caption = "Baseline Length (m)", .field = {.control = "BaselineLength", .record = 20, .path = "Baseline Length"}},
};
// The grid's row count is read from the same "Number of SV's In Solution" field that the Solution
// box shows, so the box's SV count and the grid's row count come from one value.
constexpr StatusItem kSatellites[] = {
    {.kind = StatusKind::Grid, .grid = {.control = "SvTable", .record = 20, .count = "Number of SV's In Solution", .columns = kSvColumns}, .lines = 12},
};
// The Solution box sits in the default column and the Satellites box in column 1, which puts them
// side by side. Only the Solution box sets a value width.
constexpr StatusBox kBoxes[] = {
    {.name = "GroupBoxSolution", .caption = "Solution", .items = kSolution, .valueWidth = 150},
    {.name = "GroupBoxSatellites", .caption = "Satellites", .items = kSatellites, .column = 1},
};

// The two status columns are formatted by Ambiguity_status_text from form_dahs_solution.h. The
// integer columns use the signed "%d" picture, while PRN uses "%u".
constexpr FieldRow kKarColumns[] = {
    {.control = "PRN", .path = "PRN to Measurement Assignment", .picture = "%u"},
    {.control = "WL Status", .path = "Wide Lane KAR Solution", .rowText = &Ambiguity_status_text},
    {.control = "NL Status", .path = "Narrow Lane KAR Solution", .rowText = &Ambiguity_status_text},
    {.control = "WL Ambiguities", .path = "Wide Lane KAR Solution/Integer Ambiguities", .picture = "%d"},
    {.control = "NL Ambiguities", .path = "Narrow Lane KAR Solution/Integer Ambiguities", .picture = "%d"},
    {.control = "WL Slip Size", .path = "Wide Lane KAR Solution/Cycle Slip Size", .picture = "%d"},
    {.control = "NL Slip Size", .path = "Narrow Lane KAR Solution/Cycle Slip Size", .picture = "%d"},
};
// These mirror kSolution with the same control names but read record 20035, and add the Base SV
// row after the SV count.
constexpr StatusItem kStatusSolution[] = {
    {.caption = "Solution Status", .field = {.control = "SolutionStatus", .record = 20035, .path = "Solution Status", .format = FieldFormat::Texts, .texts = kSolutionStatus}},
    {.caption = "SVs in Solution", .field = {.control = "NumberOfSvs", .record = 20035, .path = "Number of SV's In Solution", .picture = "%u"}},
    {.caption = "Base SV", .field = {.control = "BaseSv", .record = 20035, .path = "Base SV", .picture = "%u"}},
    {.caption = "A priori PDOP", .field = {.control = "APrioriPdop", .record = 20035, .path = "A priori P DOP"}},
    {.caption = "Baseline Length (m)", .field = {.control = "BaselineLength", .record = 20035, .path = "Baseline Length"}},
};
// The two searches side by side: wide lane, then narrow lane.
constexpr StatusItem kSearches[] = {
    {.caption = "WL Ambiguities", .field = {.control = "WlNumberOfAmbiguities", .record = 20035, .path = "Wide Lane KAR Solution/Number of Ambiguities", .picture = "%u"}},
    {.caption = "NL Ambiguities", .field = {.control = "NlNumberOfAmbiguities", .record = 20035, .path = "Narrow Lane KAR Solution/Number of Ambiguities", .picture = "%u"}},
    {.caption = "WL Searches", .field = {.control = "WlNumberOfSearches", .record = 20035, .path = "Wide Lane KAR Solution/Number of Searches", .picture = "%u"}},
    {.caption = "NL Searches", .field = {.control = "NlNumberOfSearches", .record = 20035, .path = "Narrow Lane KAR Solution/Number of Searches", .picture = "%u"}},
    {.caption = "WL SOSR Ratio", .field = {.control = "WlSosrRatio", .record = 20035, .path = "Wide Lane KAR Solution/SOSR Ratio"}},
    {.caption = "NL SOSR Ratio", .field = {.control = "NlSosrRatio", .record = 20035, .path = "Narrow Lane KAR Solution/SOSR Ratio"}},
    {.caption = "WL Search Time", .field = {.control = "WlSearchTime", .record = 20035, .path = "Wide Lane KAR Solution/Search Time"}},
    {.caption = "NL Search Time", .field = {.control = "NlSearchTime", .record = 20035, .path = "Narrow Lane KAR Solution/Search Time"}},
    {.caption = "WL Correlation", .field = {.control = "WlAmbiguityCorrelation", .record = 20035, .path = "Wide Lane KAR Solution/Ambiguity Correlation"}},
    {.caption = "NL Correlation", .field = {.control = "NlAmbiguityCorrelation", .record = 20035, .path = "Narrow Lane KAR Solution/Ambiguity Correlation"}},
    {.caption = "WL ADOP", .field = {.control = "WlAdop", .record = 20035, .path = "Wide Lane KAR Solution/ADOP"}},
    {.caption = "NL ADOP", .field = {.control = "NlAdop", .record = 20035, .path = "Narrow Lane KAR Solution/ADOP"}},
};
// As in kSatellites, the KAR grid sizes its rows from the record's own "Number of SV's In
// Solution" field.
constexpr StatusItem kKar[] = {
    {.kind = StatusKind::Grid, .grid = {.control = "KarTable", .record = 20035, .count = "Number of SV's In Solution", .columns = kKarColumns}, .lines = 12},
};
// With pairs = 2, the KAR Searches box groups kSearches two at a time. Each WL entry must
// therefore stay directly before its NL partner, or the pairs will mix quantities.
constexpr StatusBox kStatusBoxes[] = {
    {.name = "GroupBoxSolution", .caption = "Solution", .items = kStatusSolution, .valueWidth = 150},
    {.name = "GroupBoxSearches", .caption = "KAR Searches", .items = kSearches, .pairs = 2, .valueWidth = 70},
    {.name = "GroupBoxKar", .caption = "Satellites", .items = kKar},
};
// clang-format on

constexpr StatusLayout kLayout{.boxes = kBoxes};
// A separate layout object, so the two window classes never share box tables.
constexpr StatusLayout kStatusLayout{.boxes = kStatusBoxes};

} // namespace

// Only names the window and picks the record-20 layout; there is no further setup.
TFormIinSolution::TFormIinSolution(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormIinSolution, kLayout)
{
}

// Only names the window and picks the record-20035 layout; there is no further setup.
TFormIinSolutionStatus::TFormIinSolutionStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormIinSolutionStatus, kStatusLayout)
{
}
