/*
 * Binds a window's labels, lamps and tables to fields of received groups. At construction each row
 * is resolved once, by widget name and by field path, in a private copy of its group that sits
 * over a buffer of the registry's capacity. Receive copies the group just received into that copy
 * and marks it fresh. Paint then formats only the rows and grids whose group is fresh, and writes
 * a widget only when its text or state changed. Received decides per field whether the bytes that
 * came reach it, so short groups show N/A; Clear blanks everything and Latest hands kept copies to
 * the window's own rules.
 */
#include "field_binding.h"

#include "catalogue.h"
#include "format_value.h"
#include "item_path.h"
#include "record_buffers.h"
#include "zel_assert.h"
#include "zel_util.h"

#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// One bound group: the registry's view of it (to tell when it arrives) and a
// private copy over a buffer of the registry's capacity, so that a
// variable-length group fits whatever its counts say.
struct FieldBinding::Record {
    unsigned short number = 0;
    // The registry's object over the shared receive buffer, read only to learn the arriving
    // group's number and byte count and to copy its bytes.
    const CGroup_base* view = nullptr;
    // Declared before copy, so it is destroyed after the copy that is built over it.
    std::unique_ptr<unsigned char[]> buffer;
    std::unique_ptr<CIcd_base> copy;
    unsigned length = 0; // bytes received, envelope included
    bool kept = false;   // a group arrived since the last Clear
    bool fresh = false;  // ... and since the last Paint
};

using Parents = std::vector<std::pair<const CComposite_item*, int>>;

// One bound label or lamp: Bind sets lamp for the Lamp format and label for every other format,
// never both.
struct FieldBinding::Row {
    const FieldRow* spec = nullptr;
    QLabel* label = nullptr; // a value row
    QWidget* lamp = nullptr; // a lamp row
    Record* record = nullptr;
    const CItem* field = nullptr;
    // Set only for the Time format: the field holding the time's type, read together with the
    // time.
    const CItem* timeType = nullptr;
    // The field's place among its parents' children, to tell whether a
    // counted array still holds it.
    Parents parents;
    // The text last written to the label, compared before each write so that unchanged labels are
    // not touched; it starts as the label's design text.
    QString shown;
    int lampState = -2; // -1 disabled, 0 off, 1 on; -2 not set yet
};

// One bound table: a column per FieldRow, each either an array with a cell per element or, with a
// rowText rule, a single field told the row number.
struct FieldBinding::Grid {
    struct Cell {
        const CItem* item = nullptr;
        Parents parents;
    };
    struct Column {
        const FieldRow* spec = nullptr;
        const CComposite_item* array = nullptr; // null for a rule told the row
        const CItem* field = nullptr;           // the rule's field
        Parents parents;                        // ... and its place
        std::vector<Cell> cells;                // one per element of the array
    };
    const GridRow* spec = nullptr;
    QTableWidget* table = nullptr;
    Record* record = nullptr;
    // Null when the GridRow names no count path; the rows then come from the first array column's
    // bound children.
    const CItem* count = nullptr;
    Parents countParents;
    // The smallest element count among the array columns, used as the ceiling for the count from
    // the wire.
    int capacity = 0;
    std::vector<Column> columns;
};

namespace {

QString NotAvailable()
{
    return QString::fromLatin1(kNot_available_text);
}

// Reports a binding that cannot be resolved and stops the program; std::abort follows in case the
// assert handler returns, which is what keeps [[noreturn]] true.
[[noreturn]] void Unresolved(const std::string& text)
{
    ZelAssertFailed(text.c_str(), __FILE__, __LINE__);
    std::abort();
}

// Looks the path up below the group's data first, then from the record's root for header fields;
// index picks among fields of the same name. It never returns null.
const CItem* Resolve(const CIcd_base& record, unsigned short number, const char* path, int index,
                     const char* control)
{
    const CItem* field = nullptr;
    if (const CComposite_item* data = record.Data())
        field = FindItem(*data, path, index);
    if (!field)
        field = FindItem(record, path, index);
    if (!field)
        Unresolved("field \"" + std::string(path) + "\" of group " + std::to_string(number) +
                   " for control " + control);
    return field;
}

// Walks from the field up to the root and records, at each level, the parent and the child index
// that leads down to the field, nearest parent first. For element 3 of array A, where A is child 2
// of D and D is child 1 of root R, it gives (A,3), (D,2), (R,1).
Parents ParentsOf(const CItem& field)
{
    Parents parents;
    const CItem* item = &field;
    for (const CComposite_item* parent = item->Get_parent(); parent;
         item = parent, parent = parent->Get_parent()) {
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (parent->GetChild(i) == item) {
                parents.emplace_back(parent, i);
                break;
            }
    }
    return parents;
}

// Writes the defaults (the not-available values) of every field that does
// not lie wholly before `end`.
void DefaultFrom(CItem& item, const unsigned char* end)
{
    // Recurses only into bound children, so elements beyond a counted array's count keep whatever
    // they held.
    if (item.IsComposite()) {
        auto& composite = static_cast<CComposite_item&>(item);
        for (int i = 0; i < composite.BoundChildCount(); ++i)
            DefaultFrom(*composite.GetChild(i), end);
        return;
    }
    // A zero-size field counts as one byte. With end at offset 40, a 4-byte field at 38 reaches 42
    // and is defaulted, while one at 36 reaches exactly 40 and keeps its bytes.
    if (item.Get_data_pointer() + std::max<int>(item.Get_size(), 1) > end)
        item.Set_default();
}

bool Is_non_finite(const CItem& field)
{
    return field.ValueKind() == EValue_kind::Real && !std::isfinite(field.GetReal());
}

// The text of a field that was received, by the row's format.
QString Text_of(const FieldRow& spec, const CItem& field, const CItem* timeType)
{
    // Value, Time and Custom return before the not-available check below, so a not-available value
    // reaches Format_value, Time_text or the custom rule unchanged; Value catches only non-finite
    // reals itself.
    switch (spec.format) {
    case FieldFormat::Value:
        if (Is_non_finite(field))
            return NotAvailable();
        return QString::fromStdString(Format_value(field, spec.picture));
    case FieldFormat::Time: {
        // timeType is never null here: Bind resolves it for every Time row, and Time columns are
        // rejected for grids.
        const int type = static_cast<int>(timeType->GetInteger());
        return Time_text(field.GetReal(), type != 0, spec.microseconds) + Time_type_text(type);
    }
    case FieldFormat::Custom:
        return spec.text(field);
    default:
        break;
    }
    if (field.IsNotAvailable() || Is_non_finite(field))
        return NotAvailable();
    switch (spec.format) {
    case FieldFormat::Scaled: {
        // Checked again because a finite value times a large scale can overflow to infinity.
        const double value = field.GetReal() * spec.scale;
        if (!std::isfinite(value))
            return NotAvailable();
        return QString::fromStdString(FormatPicture(value, spec.picture ? spec.picture : "0.000"));
    }
    case FieldFormat::Texts: {
        const long long value = field.GetInteger();
        // Negative values, values past the list and null entries all fall to the unknown text.
        // With a 3-entry list and the default unknown text, value 5 gives "Unknown: 5".
        if (value >= 0 && value < static_cast<long long>(spec.texts.size()) && spec.texts[value])
            return QString::fromUtf8(spec.texts[value]);
        QString text = QString::fromUtf8(spec.unknown);
        if (spec.unknownValue)
            text += QString::number(value);
        return text;
    }
    case FieldFormat::Latitude:
        return Latitude_text(field.GetReal(), spec.decimals);
    case FieldFormat::Longitude:
        return Longitude_text(field.GetReal(), spec.decimals);
    default:
        return QString();
    }
}

} // namespace

// Bit row of the field's integer, counted from the least significant bit, so row 0 reads bit 0; a
// not-available field shows N/A in every row.
QString RowBitText(const CItem& field, int row, const char* set)
{
    if (field.IsNotAvailable())
        return NotAvailable();
    return ((field.GetInteger() >> row) & 1) ? QString::fromUtf8(set) : QString();
}

FieldBinding::FieldBinding(QWidget& window, CGroup_buffer& groups, std::span<const FieldRow> rows,
                           std::span<const unsigned short> otherGroups)
    : FieldBinding(window, groups, rows, {}, otherGroups)
{
}

// Rows first, then grids, then the extra groups. Keep reuses the Record for a number already kept,
// so a group shown by many rows has one private copy.
FieldBinding::FieldBinding(QWidget& window, CGroup_buffer& groups, std::span<const FieldRow> rows,
                           std::span<const GridRow> grids,
                           std::span<const unsigned short> otherGroups)
    : _window(window), _groups(groups)
{
    for (const FieldRow& row : rows)
        Bind(row);
    for (const GridRow& grid : grids)
        Bind(grid);
    for (unsigned short number : otherGroups)
        Keep(number, "(the window's own)");
}

void FieldBinding::Bind(const FieldRow& spec)
{
    ZEL_ASSERT(spec.control && spec.path);
    Row row;
    row.spec = &spec;
    if (spec.format == FieldFormat::Lamp) {
        row.lamp = _window.findChild<QWidget*>(QLatin1String(spec.control));
        // The State property is required because PaintRow and Clear set it.
        if (!row.lamp || row.lamp->metaObject()->indexOfProperty("State") < 0)
            Unresolved(std::string("no lamp \"") + spec.control + "\"");
        ZEL_ASSERT(spec.bit >= 0 && spec.bit < 64);
    } else {
        row.label = _window.findChild<QLabel*>(QLatin1String(spec.control));
        if (!row.label)
            Unresolved(std::string("no label \"") + spec.control + "\"");
        row.shown = row.label->text();
    }
    // Keep comes before Resolve because paths are resolved in the private copy that Keep builds.
    row.record = &Keep(spec.record, spec.control);
    row.field = Resolve(*row.record->copy, spec.record, spec.path, spec.index, spec.control);
    if (spec.format == FieldFormat::Time)
        row.timeType =
            Resolve(*row.record->copy, spec.record, spec.timeType, spec.index, spec.control);
    if (spec.format == FieldFormat::Custom)
        ZEL_ASSERT(spec.text);
    // Taken once; on each paint Received compares every index against its parent's bound child
    // count of that moment.
    row.parents = ParentsOf(*row.field);
    _rows.push_back(std::move(row));
}

void FieldBinding::Bind(const GridRow& spec)
{
    ZEL_ASSERT(spec.control && !spec.columns.empty());
    auto grid = std::make_unique<Grid>();
    grid->spec = &spec;
    grid->table = _window.findChild<QTableWidget*>(QLatin1String(spec.control));
    if (!grid->table)
        Unresolved(std::string("no table \"") + spec.control + "\"");
    grid->record = &Keep(spec.record, spec.control);
    const CIcd_base& record = *grid->record->copy;
    if (spec.count) {
        grid->count = Resolve(record, spec.record, spec.count, 0, spec.control);
        grid->countParents = ParentsOf(*grid->count);
    }
    // -1 means that no array column has been seen yet; each array column lowers the value to its
    // element count.
    grid->capacity = -1;
    for (const FieldRow& columnSpec : spec.columns) {
        ZEL_ASSERT(columnSpec.path);
        Grid::Column column;
        column.spec = &columnSpec;
        const CItem* item =
            Resolve(record, spec.record, columnSpec.path, columnSpec.index, spec.control);
        if (columnSpec.rowText) {
            column.field = item;
            column.parents = ParentsOf(*item);
        } else {
            if (!item->IsComposite())
                Unresolved("\"" + std::string(columnSpec.path) + "\" of group " +
                           std::to_string(spec.record) + " is not an array (table " + spec.control +
                           ")");
            column.array = static_cast<const CComposite_item*>(item);
            for (int i = 0; i < column.array->ChildCount(); ++i) {
                const CItem* element = column.array->GetChild(i);
                // With item set, every element must be composite and hold that path, otherwise
                // binding stops.
                if (columnSpec.item) {
                    element = element->IsComposite()
                                  ? FindItem(*static_cast<const CComposite_item*>(element),
                                             columnSpec.item)
                                  : nullptr;
                    if (!element)
                        Unresolved("\"" + std::string(columnSpec.item) + "\" in \"" +
                                   columnSpec.path + "\" of group " + std::to_string(spec.record) +
                                   " (table " + spec.control + ")");
                }
                column.cells.push_back({element, ParentsOf(*element)});
            }
            const int size = column.array->ChildCount();
            // Columns over arrays of 16 and 12 elements give a capacity of 12.
            grid->capacity = grid->capacity < 0 ? size : std::min(grid->capacity, size);
        }
        // Rejected because grid cells are formatted with no time type to read.
        if (columnSpec.format == FieldFormat::Time)
            Unresolved(std::string("a time column in table ") + spec.control);
        grid->columns.push_back(std::move(column));
    }
    ZEL_ASSERT_TEXT(grid->capacity >= 0, "a table needs a column of an array");
    QTableWidget* table = grid->table;
    table->setColumnCount(static_cast<int>(spec.columns.size()));
    QStringList headings;
    for (const FieldRow& columnSpec : spec.columns)
        headings << QString::fromUtf8(columnSpec.control);
    table->setHorizontalHeaderLabels(headings);
    _grids.push_back(std::move(grid));
}

// Returns the existing Record for the number. Otherwise the group must be in the catalogue: it is
// registered in the registry if absent, and a private copy is built over a fresh buffer.
FieldBinding::Record& FieldBinding::Keep(unsigned short number, const char* control)
{
    if (Record* record = Find(number))
        return *record;
    const CatalogueEntry* entry = FindCatalogueEntry(true, number);
    if (!entry)
        Unresolved("group " + std::to_string(number) + " is not declared (control " + control +
                   ")");
    auto record = std::make_unique<Record>();
    record->number = number;
    // The window's group, as every window registers it: a view of the
    // registry's receive buffer, created now if no window has one yet.
    record->view = _groups.Find_record(number);
    if (!record->view) {
        // Built over the registry's shared buffer; after the type check the unique_ptr lets go of
        // it and the raw pointer is passed to Register.
        std::unique_ptr<CIcd_base> view = entry->make(_groups.GetBuffer(), _groups.Get_capacity());
        auto* group = dynamic_cast<CGroup_base*>(view.get());
        ZEL_ASSERT(group);
        view.release();
        _groups.Register(group, number);
        record->view = group;
    }
    const unsigned short capacity = _groups.Get_capacity();
    // The private buffer is the same size as the registry's, so any byte count the registry
    // accepts fits.
    record->buffer = std::make_unique<unsigned char[]>(capacity);
    record->copy = entry->make(record->buffer.get(), capacity);
    _records.push_back(std::move(record));
    return *_records.back();
}

FieldBinding::~FieldBinding() = default;

FieldBinding::Record* FieldBinding::Find(unsigned short number) const
{
    for (const auto& record : _records)
        if (record->number == number)
            return record.get();
    return nullptr;
}

const CGroup_base* FieldBinding::Receive()
{
    if (_records.empty())
        return nullptr;
    // Every group of the registry is a view of the one receive buffer, so
    // the number of the record just received is read once, not per group.
    const unsigned short id = _records.front()->view->Header().Icd_id.Get();
    for (const auto& record : _records) {
        if (record->number != id || !JustReceived(record->view))
            continue;
        // The registry has checked the group, so its byte count lies within
        // the buffer; the bytes behind it are an earlier record's.
        const unsigned capacity = record->copy->Get_allocated_size();
        // Byte_count plus 8, capped at the copy's allocated size: a byte count of 120 copies 128
        // bytes.
        const unsigned length =
            std::min<unsigned>(record->view->Icd_header.Byte_count.Get() + 8u, capacity);
        std::memcpy(record->buffer.get(), record->view->Get_data_pointer(), length);
        // Run before DefaultFrom and before any Received check, so bound child counts follow the
        // counts just received.
        record->copy->Apply_counts();
        // A group shorter than its declaration: what it did not carry (its
        // checksum and end mark included) reads as not available.
        if (length < record->copy->Get_size())
            DefaultFrom(*record->copy, record->buffer.get() + length - 4);
        record->length = length;
        record->kept = true;
        record->fresh = true;
        // The private copy is returned, not the view, so it stays valid after the receive buffer
        // is reused.
        return static_cast<const CGroup_base*>(record->copy.get());
    }
    return nullptr;
}

namespace {

// A field of a counted array beyond its count, or past the bytes that came
// (checksum and end mark excluded), was not received.
bool Received(const CIcd_base& record, unsigned length, const CItem& field, const Parents& parents)
{
    // Any ancestor index at or past its parent's bound count means the field lies beyond a counted
    // array's count.
    for (const auto& [parent, index] : parents)
        if (index >= parent->BoundChildCount())
            return false;
    const unsigned char* start = record.Get_data_pointer();
    // With length 64, end falls at byte 60, so a 4-byte field at byte 58 is not received.
    const unsigned char* end = start + length - 4;
    return field.Get_data_pointer() >= start &&
           field.Get_data_pointer() + std::max<int>(field.Get_size(), 1) <= end;
}

void Set_cell(QTableWidget* table, int row, int column, const QString& text)
{
    QTableWidgetItem* cell = table->item(row, column);
    if (!cell) {
        // New cells are only enabled, which makes them neither selectable nor editable; existing
        // cells are rewritten only when their text changes.
        cell = new QTableWidgetItem(text);
        cell->setFlags(Qt::ItemIsEnabled);
        table->setItem(row, column, cell);
    } else if (cell->text() != text) {
        cell->setText(text);
    }
}

} // namespace

void FieldBinding::PaintRow(Row& row)
{
    const Record& record = *row.record;
    // A time needs both its value and its type received; the type is checked by bytes only,
    // without parents.
    const bool received =
        Received(*record.copy, record.length, *row.field, row.parents) &&
        (!row.timeType || Received(*record.copy, record.length, *row.timeType, {}));
    if (row.lamp) {
        // -1 (disabled) when the field was not received or is not available; otherwise 0 or 1 from
        // the row's bit.
        int state = -1;
        if (received && !row.field->IsNotAvailable())
            state = static_cast<int>((row.field->GetInteger() >> row.spec->bit) & 1);
        // lampState starts at -2, so the first paint always writes the lamp.
        if (state != row.lampState) {
            row.lamp->setEnabled(state >= 0);
            row.lamp->setProperty("State", state == 1);
            row.lampState = state;
        }
        return;
    }
    QString text = received ? Text_of(*row.spec, *row.field, row.timeType) : NotAvailable();
    if (text != row.shown) {
        row.label->setText(text);
        row.shown = std::move(text);
    }
}

void FieldBinding::PaintGrid(Grid& grid)
{
    const Record& record = *grid.record;
    int rows = 0;
    if (grid.count) {
        // A count from the wire only up to what the arrays hold.
        if (Received(*record.copy, record.length, *grid.count, grid.countParents) &&
            !grid.count->IsNotAvailable())
            rows =
                static_cast<int>(std::clamp<long long>(grid.count->GetInteger(), 0, grid.capacity));
    } else {
        for (const Grid::Column& column : grid.columns)
            if (column.array) {
                rows = std::min(column.array->BoundChildCount(), grid.capacity);
                break;
            }
    }
    QTableWidget* table = grid.table;
    if (table->rowCount() != rows)
        table->setRowCount(rows);
    for (int c = 0; c < static_cast<int>(grid.columns.size()); ++c) {
        const Grid::Column& column = grid.columns[static_cast<size_t>(c)];
        for (int r = 0; r < rows; ++r) {
            QString text;
            if (!column.array) {
                text = Received(*record.copy, record.length, *column.field, column.parents)
                           ? column.spec->rowText(*column.field, r)
                           : NotAvailable();
            } else {
                // r stays below rows, rows never exceed capacity, and capacity never exceeds any
                // array column's cell count, so the index is in range.
                const Grid::Cell& cell = column.cells[static_cast<size_t>(r)];
                text = Received(*record.copy, record.length, *cell.item, cell.parents)
                           ? Text_of(*column.spec, *cell.item, nullptr)
                           : NotAvailable();
            }
            Set_cell(table, r, c, text);
        }
    }
}

void FieldBinding::Paint()
{
    for (Row& row : _rows)
        if (row.record->fresh)
            PaintRow(row);
    for (const auto& grid : _grids)
        if (grid->record->fresh)
            PaintGrid(*grid);
    // Cleared only after every row and grid is done, so a group shown by both rows and grids is
    // painted once per arrival.
    for (const auto& record : _records)
        record->fresh = false;
}

void FieldBinding::Clear()
{
    for (Row& row : _rows) {
        if (row.lamp) {
            // Grey: nothing known.
            if (row.lampState != -1) {
                row.lamp->setEnabled(false);
                row.lamp->setProperty("State", false);
                row.lampState = -1;
            }
        } else if (!row.shown.isEmpty() || !row.label->text().isEmpty()) {
            row.label->clear();
            row.shown.clear();
        }
    }
    for (const auto& grid : _grids)
        grid->table->setRowCount(0);
    for (const auto& record : _records) {
        // With kept false, Latest returns null until the group arrives again; the copy's bytes are
        // left as they are.
        record->kept = false;
        record->fresh = false;
    }
}

const CGroup_base* FieldBinding::Latest(unsigned short number) const
{
    const Record* record = Find(number);
    if (!record || !record->kept)
        return nullptr;
    return static_cast<const CGroup_base*>(record->copy.get());
}
