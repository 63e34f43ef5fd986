/*
 * Describes two DAHS windows as constant tables that TFormStatusView turns into boxes, labels and
 * grids. The plain solution window reads everything from record 9. The status window reads record
 * 20036 and adds the ambiguity search box and an ambiguity grid. Each grid takes its row count
 * from the "Number of SV's In Solution" field. Ambiguity_status_text builds the text of the Status
 * column from the search record's bit words.
 */
#include "form_dahs_solution.h"

#include "kar_data.h"
#include "window_names.h"

namespace {

// A FieldFormat::Texts field uses the Solution Status value as an index into this list, so a value
// of 2 shows "Floated Ambiguity". Both solution layouts share the list.
constexpr const char* kSolutionStatus[] = {
    "No Solution",
    "SNV Solution",
    "Floated Ambiguity",
    "Fixed Integer Test Install",
    "Degraded Fixed Integer",
    "Degraded Floated Ambiguity",
    "Solution without Install data",
};
// This is a named array with static storage because a string literal cannot be a template argument
// of RowBit, and a named array can.
constexpr char kSlip[] = "Slip";

// clang-format off
constexpr FieldRow kSvColumns[] = {
    {.control = "PRN", .path = "PRN to Measurement Assignment", .picture = "%u"},
    {.control = "Cycle Slip", .path = "Cycle Slip Flags", .rowText = &RowBit<kSlip>},
};
// Every field here reads record 9. PRN counts are printed as unsigned integers, and the DOP,
// separation and heading values use the default format.
constexpr StatusItem kSolution[] = {
    {.caption = "Solution Status", .field = {.control = "SolutionStatus", .record = 9, .path = "Solution Status", .format = FieldFormat::Texts, .texts = kSolutionStatus}},
    {.caption = "SVs in Solution", .field = {.control = "NumberOfSvs", .record = 9, .path = "Number of SV's In Solution", .picture = "%u"}},
    {.caption = "A priori PDOP", .field = {.control = "APrioriPdop", .record = 9, .path = "A priori P DOP"}},
    {.caption = "Antenna Separation (m)", .field = {.control = "AntennaSeparation", .record = 9, .path = "Computed Antenna Separation"}},
    {.caption = "DAHS Heading (deg)", .field = {.control = "DahsHeading", .record = 9, .path = "DAHS heading"}},
    {.caption = "Heading Accuracy (deg)", .field = {.control = "DahsHeadingRms", .record = 9, .path = "DAHS heading RMS error"}},
};
// The grid shows 12 lines. Its row count comes from the SV count field of the same record, and
// each row pairs a PRN with its cycle slip bit.
constexpr StatusItem kSatellites[] = {
    {.kind = StatusKind::Grid, .grid = {.control = "SvTable", .record = 9, .count = "Number of SV's In Solution", .columns = kSvColumns}, .lines = 12},
};
// The solution values sit in the first column with a value width of 170, and the satellite grid
// sits beside them in column 1.
constexpr StatusBox kBoxes[] = {
    {.name = "GroupBoxSolution", .caption = "Solution", .items = kSolution, .valueWidth = 170},
    {.name = "GroupBoxSatellites", .caption = "Satellites", .items = kSatellites, .column = 1},
};

// The Ambiguities and Slip Size paths sit under the search status item. The Status column is
// worked out per row by Ambiguity_status_text, not read from a field.
constexpr FieldRow kAmbiguityColumns[] = {
    {.control = "PRN", .path = "PRN to Measurement Assignment", .picture = "%u"},
    {.control = "Status", .path = "DAHS KAR Solution Status", .rowText = &Ambiguity_status_text},
    {.control = "Ambiguities", .path = "DAHS KAR Solution Status/Integer Ambiguities", .picture = "%d"},
    {.control = "Slip Size", .path = "DAHS KAR Solution Status/Cycle Slip Size", .picture = "%d"},
};
// These are the same fields as kSolution, read from record 20036, plus Base SV and the a
// posteriori PDOP.
constexpr StatusItem kStatusSolution[] = {
    {.caption = "Solution Status", .field = {.control = "SolutionStatus", .record = 20036, .path = "Solution Status", .format = FieldFormat::Texts, .texts = kSolutionStatus}},
    {.caption = "SVs in Solution", .field = {.control = "NumberOfSvs", .record = 20036, .path = "Number of SV's In Solution", .picture = "%u"}},
    {.caption = "Base SV", .field = {.control = "BaseSv", .record = 20036, .path = "Base SV", .picture = "%u"}},
    {.caption = "A priori PDOP", .field = {.control = "APrioriPdop", .record = 20036, .path = "A priori P DOP"}},
    {.caption = "A posteriori PDOP", .field = {.control = "APosterioriPdop", .record = 20036, .path = "A posteriori P DOP"}},
    {.caption = "Antenna Separation (m)", .field = {.control = "AntennaSeparation", .record = 20036, .path = "Computed Antenna Separation"}},
    {.caption = "DAHS Heading (deg)", .field = {.control = "DahsHeading", .record = 20036, .path = "DAHS heading"}},
    {.caption = "Heading Accuracy (deg)", .field = {.control = "DahsHeadingRms", .record = 20036, .path = "DAHS heading RMS error"}},
};
// This is the summary of the ambiguity search. Each path goes into the "DAHS KAR Solution Status"
// item of record 20036.
constexpr StatusItem kSearch[] = {
    {.caption = "Number of Ambiguities", .field = {.control = "NumberOfAmbiguities", .record = 20036, .path = "DAHS KAR Solution Status/Number of Ambiguities", .picture = "%u"}},
    {.caption = "Number of Searches", .field = {.control = "NumberOfSearches", .record = 20036, .path = "DAHS KAR Solution Status/Number of Searches", .picture = "%u"}},
    {.caption = "SOSR Ratio", .field = {.control = "SosrRatio", .record = 20036, .path = "DAHS KAR Solution Status/SOSR Ratio"}},
    {.caption = "Search Time", .field = {.control = "SearchTime", .record = 20036, .path = "DAHS KAR Solution Status/Search Time"}},
    {.caption = "Ambiguity Correlation", .field = {.control = "AmbiguityCorrelation", .record = 20036, .path = "DAHS KAR Solution Status/Ambiguity Correlation"}},
    {.caption = "ADOP", .field = {.control = "Adop", .record = 20036, .path = "DAHS KAR Solution Status/ADOP"}},
};
constexpr StatusItem kAmbiguities[] = {
    {.kind = StatusKind::Grid, .grid = {.control = "AmbiguityTable", .record = 20036, .count = "Number of SV's In Solution", .columns = kAmbiguityColumns}, .lines = 12},
};
// The solution and search boxes stack in the first column, and the ambiguity grid takes column 1.
constexpr StatusBox kStatusBoxes[] = {
    {.name = "GroupBoxSolution", .caption = "Solution", .items = kStatusSolution, .valueWidth = 170},
    {.name = "GroupBoxSearch", .caption = "Ambiguity Search", .items = kSearch, .valueWidth = 170},
    {.name = "GroupBoxAmbiguities", .caption = "Ambiguities", .items = kAmbiguities, .column = 1},
};
// clang-format on

constexpr StatusLayout kLayout{.boxes = kBoxes};
constexpr StatusLayout kStatusLayout{.boxes = kStatusBoxes};

} // namespace

// The row selects one bit of each 32-bit-style flag word, so row 3 tests bit 3. A set slip bit
// takes precedence over the error bit. For example, flags 0b1000 with row 3 give "Slip" whatever
// the error status holds.
QString Ambiguity_status_text(const CItem& search, int row)
{
    // When the item passed in is not a CKar_data, the function returns an empty string instead of
    // reading bits.
    const auto* kar = dynamic_cast<const CKar_data*>(&search);
    if (!kar)
        return QString();
    if ((kar->Cycle_slip_flags.Get() >> row) & 1)
        return QStringLiteral("Slip");
    if ((kar->Ambiguities_error_status.Get() >> row) & 1)
        return QStringLiteral("Searching");
    return QStringLiteral("Fixed");
}

// This window adds nothing to TFormStatusView beyond its window name and kLayout. The next
// constructor does the same with kStatusLayout.
TFormDahsSolution::TFormDahsSolution(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormDahsSolution, kLayout)
{
}

TFormDahsSolutionStatus::TFormDahsSolutionStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormDahsSolutionStatus, kStatusLayout)
{
}
