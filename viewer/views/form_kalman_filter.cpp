/*
 * Builds the six Kalman filter status windows from constant tables. Each KalmanWindow names a
 * status layout, whose Place items reserve room, and a set of grids. The constructor builds each
 * grid as a QTableWidget inside its Place, with row numbers in column 0. RecordReceived only marks
 * which grids' groups arrived. For measurement and residual grids it also works out which entries
 * show "N/A", using the latest selection flags and the "Meas reject" word. PaintFrame then has
 * Fill redraw each marked grid from the latest bound record; paired grids scroll together, and
 * ResetData returns every grid to 13 blank rows.
 */
#include "form_kalman_filter.h"

#include "format_value.h"
#include "icd_base.h"
#include "item_path.h"
#include "window_names.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Format_value gets this picture in Value_text, and the time items use it too.
constexpr char kValue[] = "0.000";
// Every Place item in the tables below uses this as its .lines.
constexpr int kGridLines = 15; // of a Place: the caption and 13 rows

// clang-format off
// States and RMS of the integrated navigator's and the KAR filter.
template <unsigned short G> struct StateWindow {
    // G is the filter's group number: the error state box shows G's update time above the Place
    // that the x_minus grid fills.
    static constexpr StatusItem kState[] = {
        {.caption = "Update Time", .field = {.control = "UpdateTime", .record = G, .path = "Update Time", .picture = kValue}},
        {.field = {.control = "xMinusPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
    };
    // The RMS box shows G's state count above the Place of the rms_minus grid.
    static constexpr StatusItem kRms[] = {
        {.caption = "Number of States", .field = {.control = "NumberOfStates", .record = G, .path = "Number of States"}},
        {.field = {.control = "rmsMinusPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
    };
    static constexpr StatusBox kBoxes[] = {
        {.name = "GroupBoxXMinus", .caption = "Error State", .items = kState, .valueWidth = 270},
        {.name = "GroupBoxRmsMinus", .caption = "RMS", .items = kRms, .column = 1, .valueWidth = 270},
    };
    static constexpr StatusLayout kLayout{.boxes = kBoxes};
    // Each grid names the other as its pair, so the constructor connects scrolling both ways. Each
    // .place must match a Place control above, or the constructor's assertion fails.
    static constexpr KalmanGrid kGrids[] = {
        {.name = "xMinus", .place = "xMinusPlace", .caption = "x_minus", .record = G, .path = "x_minus", .pair = "rmsMinus"},
        {.name = "rmsMinus", .place = "rmsMinusPlace", .caption = "rms_minus", .record = G, .path = "rms_minus", .pair = "xMinus"},
    };
};

// Measurements (20032) and residuals of the integrated navigator's and the
// KAR filter.
template <unsigned short G> struct MeasurementWindow {
    // The prefilter box reads group 20032 whatever G is, so the IIN and KAR windows show the same
    // measurements.
    static constexpr StatusItem kPrefilter[] = {
        {.caption = "Measurement Time", .field = {.control = "MeasurementTime", .record = 20032, .path = "Measurement Time 1", .picture = kValue}},
        {.caption = "Measurements", .field = {.control = "NumberOfMeasurements", .record = 20032, .path = "Number of Measurements"}},
        {.field = {.control = "zDataPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
        {.field = {.control = "rDataPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
    };
    // The filter box takes its time and residual count from G, not from 20032.
    static constexpr StatusItem kFilter[] = {
        {.caption = "Update Time", .field = {.control = "UpdateTime", .record = G, .path = "Update Time", .picture = kValue}},
        {.caption = "Measurements", .field = {.control = "NumberOfResiduals", .record = G, .path = "Number of Measurements"}},
        {.field = {.control = "residualsPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
        {.field = {.control = "rmsResidualsPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
    };
    static constexpr StatusBox kBoxes[] = {
        {.name = "GroupBoxPrefilter", .caption = "Prefilter", .items = kPrefilter, .valueWidth = 330},
        {.name = "GroupBoxFilter", .caption = "Filter", .items = kFilter, .column = 1, .valueWidth = 330},
    };
    static constexpr StatusLayout kLayout{.boxes = kBoxes};
    // z must stay first: RecordReceived sizes the selection from the front grid's array in
    // selection group 20032.
    static constexpr KalmanGrid kGrids[] = {
        {.name = "zData", .place = "zDataPlace", .caption = "z", .record = 20032, .path = "z", .values = KalmanValues::Measurement, .pair = "rData"},
        {.name = "rData", .place = "rDataPlace", .caption = "r", .record = 20032, .path = "r", .values = KalmanValues::Measurement, .pair = "zData"},
        {.name = "residuals", .place = "residualsPlace", .caption = "meas_res", .record = G, .path = "meas_res", .values = KalmanValues::Residual, .pair = "rmsResiduals"},
        {.name = "rmsResiduals", .place = "rmsResidualsPlace", .caption = "RMSmeas_res", .record = G, .path = "RMSmeas_res", .values = KalmanValues::Residual, .pair = "residuals"},
    };
};

// The DAHS filter: states before and after the update, and its
// measurements (20004) with the residuals of 20003.
constexpr StatusItem kDahsXMinus[] = {
    {.caption = "Update Time", .field = {.control = "UpdateTime", .record = 20003, .path = "Update Time", .picture = kValue}},
    {.field = {.control = "xMinusPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
};
constexpr StatusItem kDahsRmsMinus[] = {
    {.caption = "Number of States", .field = {.control = "NumberOfStates", .record = 20003, .path = "Number of States"}},
    {.field = {.control = "rmsMinusPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
};
// The boxes after the update hold only their grid's Place, with no time or count line.
constexpr StatusItem kDahsXPlus[] = {
    {.field = {.control = "xPlusPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
};
constexpr StatusItem kDahsRmsPlus[] = {
    {.field = {.control = "rmsPlusPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
};
// Four boxes, each with one grid; the two "after Update" boxes get a wider value area.
constexpr StatusBox kDahsStateBoxes[] = {
    {.name = "GroupBoxXMinus", .caption = "Error State", .items = kDahsXMinus, .valueWidth = 270},
    {.name = "GroupBoxXPlus", .caption = "Error State after Update", .items = kDahsXPlus, .valueWidth = 380},
    {.name = "GroupBoxRmsMinus", .caption = "RMS", .items = kDahsRmsMinus, .column = 1, .valueWidth = 270},
    {.name = "GroupBoxRmsPlus", .caption = "RMS after Update", .items = kDahsRmsPlus, .column = 1, .valueWidth = 380},
};
constexpr StatusLayout kDahsStateLayout{.boxes = kDahsStateBoxes};
// Two pairs, x_minus with rms_minus and x_plus with rms_plus, all read from group 20003.
constexpr KalmanGrid kDahsStateGrids[] = {
    {.name = "xMinus", .place = "xMinusPlace", .caption = "x_minus", .record = 20003, .path = "x_minus", .pair = "rmsMinus"},
    {.name = "rmsMinus", .place = "rmsMinusPlace", .caption = "rms_minus", .record = 20003, .path = "rms_minus", .pair = "xMinus"},
    {.name = "xPlus", .place = "xPlusPlace", .caption = "x_plus", .record = 20003, .path = "x_plus", .pair = "rmsPlus"},
    {.name = "rmsPlus", .place = "rmsPlusPlace", .caption = "rms_plus", .record = 20003, .path = "rms_plus", .pair = "xPlus"},
};

// Here 20004 carries the time as "Measurement Time", without the "1" used in 20032.
constexpr StatusItem kDahsPrefilter[] = {
    {.caption = "Measurement Time", .field = {.control = "MeasurementTime", .record = 20004, .path = "Measurement Time", .picture = kValue}},
    {.caption = "Measurements", .field = {.control = "NumberOfMeasurements", .record = 20004, .path = "Number of Measurements"}},
    {.field = {.control = "zDataPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
    {.field = {.control = "rDataPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
};
constexpr StatusItem kDahsFilter[] = {
    {.caption = "Update Time", .field = {.control = "UpdateTime", .record = 20003, .path = "Update Time", .picture = kValue}},
    {.caption = "Measurements", .field = {.control = "NumberOfResiduals", .record = 20003, .path = "Number of Measurements"}},
    {.field = {.control = "residualsPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
    {.field = {.control = "rmsResidualsPlace"}, .kind = StatusKind::Place, .lines = kGridLines},
};
constexpr StatusBox kDahsMeasBoxes[] = {
    {.name = "GroupBoxPrefilter", .caption = "Prefilter", .items = kDahsPrefilter, .valueWidth = 330},
    {.name = "GroupBoxFilter", .caption = "Filter", .items = kDahsFilter, .column = 1, .valueWidth = 330},
};
constexpr StatusLayout kDahsMeasLayout{.boxes = kDahsMeasBoxes};
// The measurement grids read "z data" and "r data" from 20004; the residual grids read from 20003.
constexpr KalmanGrid kDahsMeasGrids[] = {
    {.name = "zData", .place = "zDataPlace", .caption = "z data", .record = 20004, .path = "z data", .values = KalmanValues::Measurement, .pair = "rData"},
    {.name = "rData", .place = "rDataPlace", .caption = "r data", .record = 20004, .path = "r data", .values = KalmanValues::Measurement, .pair = "zData"},
    {.name = "residuals", .place = "residualsPlace", .caption = "meas_res", .record = 20003, .path = "meas_res", .values = KalmanValues::Residual, .pair = "rmsResiduals"},
    {.name = "rmsResiduals", .place = "rmsResidualsPlace", .caption = "RMSmeas_res", .record = 20003, .path = "RMSmeas_res", .values = KalmanValues::Residual, .pair = "residuals"},
};
// clang-format on

using IinStates = StateWindow<20031>;
using KarStates = StateWindow<20041>;
using IinMeasurements = MeasurementWindow<20033>;
using KarMeasurements = MeasurementWindow<20043>;

// State windows have 6 columns, so 5 values per row, and row numbers padded with spaces.
constexpr KalmanWindow kIinStateWindow{.name = kFormKfStateStatus,
                                       .layout = &IinStates::kLayout,
                                       .grids = IinStates::kGrids,
                                       .columns = 6,
                                       .paddedRowNumbers = true};
constexpr KalmanWindow kKarStateWindow{.name = kFormKarKfStateStatus,
                                       .layout = &KarStates::kLayout,
                                       .grids = KarStates::kGrids,
                                       .columns = 6,
                                       .paddedRowNumbers = true};
constexpr KalmanWindow kDahsStateWindow{.name = kFormDahsKfStateStatus,
                                        .layout = &kDahsStateLayout,
                                        .grids = kDahsStateGrids,
                                        .columns = 6,
                                        .paddedRowNumbers = true};
// Measurement windows have 7 columns, so 6 values per row, and take their selection flags from
// 20032.
constexpr KalmanWindow kIinMeasurementWindow{.name = kFormKfMeasurementsStatus,
                                             .layout = &IinMeasurements::kLayout,
                                             .grids = IinMeasurements::kGrids,
                                             .columns = 7,
                                             .selectionGroup = 20032,
                                             .selectionPath = "Measurement Selection Index"};
constexpr KalmanWindow kKarMeasurementWindow{.name = kFormKarKfMeasurementsStatus,
                                             .layout = &KarMeasurements::kLayout,
                                             .grids = KarMeasurements::kGrids,
                                             .columns = 7,
                                             .selectionGroup = 20032,
                                             .selectionPath = "Measurement Selection Index"};
// 20004 carries no selection: its measurements count as selected.
constexpr KalmanWindow kDahsMeasurementWindow{.name = kFormDahsKfMeasStatus,
                                              .layout = &kDahsMeasLayout,
                                              .grids = kDahsMeasGrids,
                                              .columns = 7};

// Returns null when the path is missing or the item is not composite; callers treat null as a
// count of zero.
const CComposite_item* Array_of(const CGroup_base& group, const char* path)
{
    return dynamic_cast<const CComposite_item*>(FindItem(group.Group_data, path));
}

// Bit i of a flag word array (or of a single word), counted across words.
bool Flag(const CItem* flags, int i)
{
    // A missing flag item counts as all bits clear: then no measurement is selected and none is
    // rejected.
    if (!flags)
        return false;
    const CItem* word = flags;
    // Words hold 32 bits each, so i = 37 reads bit 5 of child 1. A word index past the bound
    // children reads as clear.
    if (const auto* words = dynamic_cast<const CComposite_item*>(flags)) {
        if (i / 32 >= words->BoundChildCount())
            return false;
        word = words->GetChild(i / 32);
    } else if (i >= 32) {
        return false;
    }
    // Casting to unsigned long long makes the shift unsigned; i % 32 limits the read to the low 32
    // bits.
    return (static_cast<unsigned long long>(word->GetInteger()) >> (i % 32)) & 1u;
}

// Unavailable values and non-finite ones (NaN or infinity) show as "N/A"; every other value is
// formatted with the shared picture.
QString Value_text(const CItem& value)
{
    if (value.IsNotAvailable() || !std::isfinite(value.GetReal()))
        return QStringLiteral("N/A");
    return QString::fromStdString(Format_value(value, kValue));
}

} // namespace

// The grids below look up the layout's Place widgets by control name, so each spec.place must name
// a Place in window.layout.
TFormKalmanFilter::TFormKalmanFilter(ViewerContext& context, QWidget* owner,
                                     const KalmanWindow& window)
    : TFormStatusView(context, owner, window.name, *window.layout), _window(window)
{
    // A font sized in pixels reports a point size of -1; 8 points is used then.
    QFont gridFont = font();
    // Set explicitly, so that the window's scaling leaves it alone.
    gridFont.setPointSizeF(gridFont.pointSizeF() > 0 ? gridFont.pointSizeF() : 8);
    const QFontMetrics metrics(gridFont);
    // The text height plus 2 pixels is used both as the default and as the minimum height, so rows
    // cannot shrink below it.
    const int rowHeight = metrics.height() + 2;
    // Wide enough for a three-digit number with its padding spaces, plus 6 pixels.
    const int numberWidth = metrics.horizontalAdvance(QStringLiteral(" 000 ")) + 6;

    for (const KalmanGrid& spec : window.grids) {
        auto* place = findChild<QWidget*>(QLatin1String(spec.place));
        ZEL_ASSERT(place);
        auto* layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        auto* caption = new QLabel(QString::fromUtf8(spec.caption), place);
        layout->addWidget(caption);
        // Starts with no rows; SetRows below adds kRows numbered rows with their items.
        auto* table = new QTableWidget(0, window.columns, place);
        table->setObjectName(QLatin1String(spec.name));
        table->setFont(gridFont);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->verticalHeader()->setMinimumSectionSize(rowHeight);
        table->verticalHeader()->setDefaultSectionSize(rowHeight);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        // The row numbers as wide as they need, the values sharing the rest.
        table->setColumnWidth(0, numberWidth);
        table->horizontalHeader()->setMinimumSectionSize(numberWidth);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Mouse tracking makes the viewport send MouseMove without a pressed button, which
        // eventFilter turns into a tooltip. The filter on the table itself catches FocusOut.
        table->viewport()->setMouseTracking(true);
        table->viewport()->installEventFilter(this);
        table->installEventFilter(this);
        layout->addWidget(table, 1);
        // spec points into the window's constant grid array; callers get tables through Grid, not
        // Built addresses, because later push_backs move the vector.
        _grids.push_back({&spec, table, false, {}});
        SetRows(table, kRows);
    }
    // Pairs scroll together.
    for (const Built& grid : _grids) {
        // A grid with no pair, or whose pair matches no grid name, is left unconnected.
        QTableWidget* pair = Grid(grid.spec->pair);
        if (!pair)
            continue;
        // Both grids of a pair connect to each other. QScrollBar::setValue emits valueChanged only
        // when the value changes, so the echo back stops there.
        connect(grid.table->verticalScrollBar(), &QScrollBar::valueChanged,
                pair->verticalScrollBar(), &QScrollBar::setValue);
        connect(grid.table->horizontalScrollBar(), &QScrollBar::valueChanged,
                pair->horizontalScrollBar(), &QScrollBar::setValue);
    }
}

// Searches linearly by name. A null name, as for an unpaired grid, gives null; if names repeat,
// the first grid wins.
QTableWidget* TFormKalmanFilter::Grid(const char* name) const
{
    if (!name)
        return nullptr;
    for (const Built& grid : _grids)
        if (qstrcmp(grid.spec->name, name) == 0)
            return grid.table;
    return nullptr;
}

// Adds or drops rows; only new rows get items. Every row up to rowCount thus has a number cell and
// an item in each value column, which Fill and ResetData rely on when they call item() unchecked.
void TFormKalmanFilter::SetRows(QTableWidget* table, int rows)
{
    const int before = table->rowCount();
    if (rows == before)
        return;
    table->setRowCount(rows);
    for (int r = before; r < rows; ++r) {
        // Rows count from 1: row index 4 shows " 5 " when padded and "5" otherwise.
        const QString number =
            _window.paddedRowNumbers ? QStringLiteral(" %1 ").arg(r + 1) : QString::number(r + 1);
        auto* header = new QTableWidgetItem(number);
        // Enabled but not selectable, so the single selection can only land on value cells.
        header->setFlags(Qt::ItemIsEnabled);
        header->setBackground(QColor(0xF0, 0xF0, 0xF0));
        header->setTextAlignment(Qt::AlignCenter);
        table->setItem(r, 0, header);
        for (int c = 1; c < table->columnCount(); ++c) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, cell);
        }
    }
}

// Runs for every received group. It only marks grids and recomputes which entries to hide; drawing
// waits for PaintFrame.
void TFormKalmanFilter::RecordReceived(const CGroup_base& group)
{
    const unsigned short number = group.GetNumber();
    // The selection is read before the grid loop. In the IIN and KAR measurement windows, 20032 is
    // both the selection group and the record of the z and r grids, which must see the new flags.
    if (_window.selectionGroup != 0 && number == _window.selectionGroup) {
        // Only the measurements the (clamped) counts laid out.
        const CComposite_item* z = Array_of(group, _window.grids.front().path);
        const CItem* selection = FindItem(group.Group_data, _window.selectionPath);
        // The selection length follows the z array's bound count: flags past it are ignored, and
        // later indices count as unselected.
        const int count = z ? z->BoundChildCount() : 0;
        _selected.assign(static_cast<size_t>(count), false);
        for (int i = 0; i < count; ++i)
            _selected[static_cast<size_t>(i)] = Flag(selection, i);
    }
    for (Built& grid : _grids) {
        if (grid.spec->record != number)
            continue;
        grid.fresh = true;
        grid.hidden.clear();
        // State grids show every element, so their hidden list stays empty.
        if (grid.spec->values == KalmanValues::State)
            continue;
        const CComposite_item* values = Array_of(group, grid.spec->path);
        const int count = values ? values->BoundChildCount() : 0;
        // Only residual grids read the reject word; in measurement grids, only the selection hides
        // an entry.
        const CItem* reject = grid.spec->values == KalmanValues::Residual
                                  ? FindItem(group.Group_data, "Meas reject")
                                  : nullptr;
        grid.hidden.resize(static_cast<size_t>(count));
        // Example: if _selected has length 3 and the residual count is 5, indices 3 and 4 are
        // hidden; before any selection group arrives, every entry is hidden. With selectionGroup
        // 0, only rejected residuals are hidden.
        for (int i = 0; i < count; ++i) {
            const bool selected =
                _window.selectionGroup == 0 ||
                (i < static_cast<int>(_selected.size()) && _selected[static_cast<size_t>(i)]);
            grid.hidden[static_cast<size_t>(i)] = !selected || Flag(reject, i);
        }
    }
}

// Each marked grid is redrawn once per frame, however many records arrived since it was marked.
void TFormKalmanFilter::PaintFrame()
{
    TFormStatusView::PaintFrame();
    for (Built& grid : _grids)
        if (grid.fresh)
            Fill(grid);
}

// Reads the latest record of the grid's group through the binding, not the group that marked the
// grid, and lays its values row by row, perRow to a row, starting at column 1.
void TFormKalmanFilter::Fill(Built& grid)
{
    grid.fresh = false;
    const CGroup_base* group = Binding().Latest(grid.spec->record);
    const CComposite_item* values = group ? Array_of(*group, grid.spec->path) : nullptr;
    const int count = values ? values->BoundChildCount() : 0;
    const int perRow = _window.columns - 1;
    // Example: 7 columns give 6 values per row, so 100 values need ceil(100/6) = 17 rows, while 40
    // values need 7 and get the minimum of 13. A count of zero keeps 13 blank rows.
    SetRows(grid.table, std::max(kRows, (count + perRow - 1) / perRow));
    const int cells = grid.table->rowCount() * perRow;
    // Cells past the count are blanked, so rows kept from a longer record show no stale values.
    for (int k = 0; k < cells; ++k) {
        QString text;
        // An index past the hidden list is shown; this covers every entry of a state grid.
        if (k < count)
            text = k < static_cast<int>(grid.hidden.size()) && grid.hidden[static_cast<size_t>(k)]
                       ? QStringLiteral("N/A")
                       : Value_text(*values->GetChild(k));
        // Example: k = 13 with 6 per row lands in row 2, column 2.
        QTableWidgetItem* cell = grid.table->item(k / perRow, 1 + k % perRow);
        // Setting only changed text saves the table from needless updates.
        if (cell->text() != text)
            cell->setText(text);
    }
}

// Any argument other than 0 is refused and leaves the form as it is.
bool TFormKalmanFilter::ResetData(int argument)
{
    if (argument != 0)
        return false;
    TFormStatusView::ResetData(argument);
    _selected.clear();
    for (Built& grid : _grids) {
        grid.fresh = false;
        grid.hidden.clear();
        // Back to kRows rows with their value cells emptied; the row numbers stay.
        SetRows(grid.table, kRows);
        for (int r = 0; r < grid.table->rowCount(); ++r)
            for (int c = 1; c < grid.table->columnCount(); ++c)
                grid.table->item(r, c)->setText(QString());
    }
    return true;
}

// Never consumes an event: after its own handling it always hands the event to the base.
bool TFormKalmanFilter::eventFilter(QObject* watched, QEvent* event)
{
    for (const Built& grid : _grids) {
        if (event->type() == QEvent::MouseMove && watched == grid.table->viewport()) {
            // The tooltip belongs to the whole window and uses zero-based indices, so the first
            // value cell reads "Column 1 Row 0". Over no cell, the previous tooltip stays.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QModelIndex index = grid.table->indexAt(at);
            if (index.isValid())
                setToolTip(QStringLiteral("Column %1 Row %2").arg(index.column()).arg(index.row()));
        } else if (event->type() == QEvent::FocusOut && watched == grid.table) {
            // Leaving a grid leaves no highlighted cell.
            grid.table->clearSelection();
            grid.table->setCurrentItem(nullptr);
        }
    }
    return TFormStatusView::eventFilter(watched, event);
}

// Each of the six forms only picks its constant KalmanWindow. _window keeps a reference, so the
// window needs static storage like these.
TFormKfStateStatus::TFormKfStateStatus(ViewerContext& context, QWidget* owner)
    : TFormKalmanFilter(context, owner, kIinStateWindow)
{
}
TFormKarKfStateStatus::TFormKarKfStateStatus(ViewerContext& context, QWidget* owner)
    : TFormKalmanFilter(context, owner, kKarStateWindow)
{
}
TFormKfMeasurementsStatus::TFormKfMeasurementsStatus(ViewerContext& context, QWidget* owner)
    : TFormKalmanFilter(context, owner, kIinMeasurementWindow)
{
}
TFormKarKfMeasurementsStatus::TFormKarKfMeasurementsStatus(ViewerContext& context, QWidget* owner)
    : TFormKalmanFilter(context, owner, kKarMeasurementWindow)
{
}
TFormDahsKfStateStatus::TFormDahsKfStateStatus(ViewerContext& context, QWidget* owner)
    : TFormKalmanFilter(context, owner, kDahsStateWindow)
{
}
TFormDahsKfMeasStatus::TFormDahsKfMeasStatus(ViewerContext& context, QWidget* owner)
    : TFormKalmanFilter(context, owner, kDahsMeasurementWindow)
{
}
