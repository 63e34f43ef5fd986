#pragma once

#include <QString>

#include <memory>
#include <span>
#include <vector>

class CGroup_base;
class CGroup_buffer;
class CIcd_base;
class CItem;
class QLabel;
class QTableWidget;
class QWidget;

// How a row turns its field into the text on screen. Every format shows
// "N/A" for a field that holds its not-available value or that the record
// as received did not reach.
enum class FieldFormat : unsigned char {
    Value,     // Format_value with `picture`: a picture ("0.00") or printf ("0x%04X"); by
               // default "0.000" for real numbers, "%u" / "%d" for integers, texts as they are
    Scaled,    // the value times `scale`, with the picture (default "0.000")
    Texts,     // texts[value]; outside the list `unknown`, followed by the value if `unknownValue`
    Latitude,  // Latitude_text with `decimals` of the seconds
    Longitude, // Longitude_text likewise
    Time,      // Time_text (with microseconds if `microseconds`) and Time_type_text of the
               // field at `timeType`; hours wrap at 24 unless the type is 0 (ZEL's own time)
    Custom,    // text(field): a rule of the window's own
    Lamp,      // a lamp (any widget with a bool "State" property): bit `bit` of the field;
               // disabled (grey) while the field is not available
};

// One label showing one field of one group. Tables of rows are constexpr
// arrays with designated initializers:
//   {.control = "Altitude", .record = 1, .path = "Position/Altitude Component"},
//   {.control = "DataRate", .record = 4, .path = "Data Rate",
//    .format = FieldFormat::Texts, .texts = kDataRates},
// Paths are below the group's data ("Group Data"), or from the record's root
// for the header's fields ("Time 1", "Time 1 Type").
//
// Real numbers that are not finite show "N/A", as the not-available values
// do (a time shows Time_text's "Overflow"; a Custom rule sees the value
// itself); texts end at their first NUL or at the field's end.
struct FieldRow {
    const char* control = nullptr; // objectName of a QLabel of the window (a lamp: any widget)
    unsigned short record = 0;     // group number
    const char* path = nullptr;
    int index = 0; // which field of that path, where a record repeats a name
    FieldFormat format = FieldFormat::Value;
    const char* picture = nullptr;
    double scale = 1.0;
    std::span<const char* const> texts{};
    const char* unknown = "Unknown: ";
    bool unknownValue = true;
    int decimals = 4;
    const char* timeType = "Time 1 Type";
    bool microseconds = true;
    QString (*text)(const CItem& field) = nullptr;
    int bit = 0; // Lamp: the bit of the field shown

    // Grid columns only (GridRow::columns), where `control` is the column
    // heading and `path` names an array below the group data: the cell of
    // row r shows element r of the array, or the field at `item` inside it.
    const char* item = nullptr;
    // ... or, with rowText, the field at `path` itself, told the row: a rule
    // such as "bit r of a flag word" (RowBit below).
    QString (*rowText)(const CItem& field, int row) = nullptr;
};

// A table (QTableWidget) with a row per element of the group's arrays, up
// to a count the group carries, and a column per FieldRow of `columns`:
//   {.control = "SvTable", .record = 9, .count = "Number of SV's In Solution",
//    .columns = kSvColumns}
// The count is clamped to the smallest array of the columns, so a count
// from the wire never reaches past a record; a count that is not available
// shows no rows. Without a count path the rows are the used elements of the
// first array column (what the record's Apply_counts set).
struct GridRow {
    const char* control = nullptr; // objectName of a QTableWidget of the window
    unsigned short record = 0;
    const char* count = nullptr;
    std::span<const FieldRow> columns{};
};

// Grid cells showing bit `row` of a flag word: `set` when set, empty when
// clear. As a column's rule: .rowText = &RowBit<kSlip>.
QString RowBitText(const CItem& field, int row, const char* set);
template <const char* Set> QString RowBit(const CItem& field, int row)
{
    return RowBitText(field, row, Set);
}

// A window's labels bound to the fields of the groups they show: the model
// is kept per record, the text made and set per frame.
//
// At creation every row is resolved once: its label by name, its field by
// path in a private copy of its group (built from the catalogue), and each
// group is registered in the program's group registry if no window has
// registered it yet. A name, path or record that cannot be resolved is a
// programming error and stops the program.
//
// Receive, from the window's GroupReceived, copies the group just received
// (when it is one of the window's) into its private copy: a few hundred
// bytes, nothing formatted. Paint, from the window's frame, formats the rows
// of the groups copied since the last paint and sets a label's text only
// when it changed.
//
// A field shows only when it lies inside the bytes received: a group
// shorter than its declaration (a smaller byte count) shows "N/A" for what
// it did not carry, never bytes of an earlier record.
class FieldBinding
{
public:
    // The rows are kept by reference: tables of static storage.
    // otherGroups: groups no row shows, kept as well for the window's own
    // rules (Latest).
    FieldBinding(QWidget& window, CGroup_buffer& groups, std::span<const FieldRow> rows,
                 std::span<const unsigned short> otherGroups = {});
    FieldBinding(QWidget& window, CGroup_buffer& groups, std::span<const FieldRow> rows,
                 std::span<const GridRow> grids, std::span<const unsigned short> otherGroups = {});
    ~FieldBinding();
    FieldBinding(const FieldBinding&) = delete;
    FieldBinding& operator=(const FieldBinding&) = delete;

    // The group just received, when it is one of the bound groups, is kept
    // for the next Paint. Returns the kept copy, or null when it was not.
    const CGroup_base* Receive();
    // Binds one more row or grid (kept by reference, like the tables).
    void Bind(const FieldRow& row);
    void Bind(const GridRow& grid);
    // Shows the rows of the groups kept since the last Paint.
    void Paint();
    // Empties every bound label and grid, puts lamps off and forgets the
    // kept groups.
    void Clear();

    // The latest group of that number kept since the last Clear, or null.
    // What the group as received did not reach holds the field defaults
    // (not available), so hand-written rules read it like any group.
    const CGroup_base* Latest(unsigned short number) const;
    template <class Group> const Group* Latest() const
    {
        return dynamic_cast<const Group*>(Latest(Group::kNumber));
    }

private:
    struct Record;
    struct Row;
    struct Grid;

    Record* Find(unsigned short number) const;
    Record& Keep(unsigned short number, const char* control);
    void PaintRow(Row& row);
    void PaintGrid(Grid& grid);

    QWidget& _window;
    CGroup_buffer& _groups;
    std::vector<std::unique_ptr<Record>> _records;
    std::vector<Row> _rows;
    std::vector<std::unique_ptr<Grid>> _grids;
};
