/*
 * Turns a StatusLayout into widgets and keeps them filled. The constructor names the window and
 * runs Build, which lays out every box in design pixels. Only afterwards are the fields bound, so
 * the widgets Build named after each item's control already exist. GroupReceived takes the group
 * just kept by the FieldBinding, hands it to RecordReceived for the window's own rules and marks
 * the window dirty. PaintFrame lets the binding put the values on screen once per frame.
 * ResetData(0) empties them when the layout allows.
 */
#include "status_view.h"

#include "label_grid.h"
#include "viewer_context.h"
#include "window_catalogue.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr int kOuter = 8;     // window edge to the first box
constexpr int kSpacing = 6;   // between boxes
// Build adds this below the content, less the bottom margin the content already carries.
constexpr int kCloseRow = 44; // below the boxes: the Close button
// Side of a lamp's square, centred vertically in its cell.
constexpr int kLampSide = 16;
// Added to a table's width and height, and to the tab control's size, for their frames.
constexpr int kTableFrame = 4;
// Added to each table column beyond its heading or six digits.
constexpr int kCellPadding = 12;

// These items begin a new line even when the current line still has free pairs.
bool Starts_line(const StatusItem& item)
{
    return item.wide || item.kind == StatusKind::Grid || item.kind == StatusKind::Place;
}

// These formats show text, not plain numbers. Build passes the negation of this as grid.Value's
// alignment flag for ordinary values.
bool Left_aligned(const FieldRow& field)
{
    return field.format == FieldFormat::Texts || field.format == FieldFormat::Custom ||
           field.format == FieldFormat::Time || field.format == FieldFormat::Latitude ||
           field.format == FieldFormat::Longitude;
}

// The width of the longest text of a value with a list of texts.
int Widest_text(const FieldRow& field, const QFontMetrics& metrics)
{
    // Times are sized to a sample text, plus a 4 pixel margin.
    if (field.format == FieldFormat::Time)
        return metrics.horizontalAdvance(QStringLiteral("0000:00:00.000000 User")) + 4;
    // Other formats return 0, so the box's valueWidth alone decides.
    if (field.format != FieldFormat::Texts)
        return 0;
    QStringList texts;
    for (const char* text : field.texts)
        if (text)
            texts << QString::fromUtf8(text);
    // With unknownValue the unknown text gets room for three more digits.
    texts << QString::fromUtf8(field.unknown) +
                 (field.unknownValue ? QStringLiteral("000") : QString());
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text) + 4);
    return widest;
}

// The widths a table needs: each column its heading or six digits.
std::vector<int> Table_column_widths(const GridRow& grid, const QFontMetrics& metrics)
{
    std::vector<int> widths;
    for (const FieldRow& column : grid.columns)
        widths.push_back(std::max(metrics.horizontalAdvance(QString::fromUtf8(column.control)),
                                  metrics.horizontalAdvance(QStringLiteral("000000"))) +
                         kCellPadding);
    return widths;
}

int Sum(const std::vector<int>& values)
{
    int sum = 0;
    for (int value : values)
        sum += value;
    return sum;
}

// The width of a box's columns with the gaps between them.
int Inner_width(const std::vector<int>& widths)
{
    // Three columns have two gaps: {100, 150, 100} gives 350 plus two kGap. Build asserts pairs >=
    // 1, so the list is never empty here.
    return Sum(widths) + (static_cast<int>(widths.size()) - 1) * TLabelGrid::kGap;
}

// Rows of a table: a line of text and a little room.
int Table_row_height(const QFontMetrics& metrics)
{
    return metrics.height() + 4;
}

// Columns start at the given widths, and the last one stretches to whatever width Build later
// sets. The hidden vertical header still fixes the row height. The table cannot be edited,
// selected or focused. There is no horizontal scroll bar, because Build widens the box to fit the
// columns, frame and vertical scroll bar.
QTableWidget* New_table(QWidget* box, const StatusItem& item, const std::vector<int>& widths,
                        int rowHeight)
{
    auto* table = new QTableWidget(box);
    table->setObjectName(QLatin1String(item.grid.control));
    table->setColumnCount(static_cast<int>(widths.size()));
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        table->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

// One box built: where it goes and how big it is.
struct BuiltBox {
    QGroupBox* box;
    int column;
    int tab;
};

} // namespace

// Builds the widgets, then creates the binding with no fields and binds each item: tables through
// their grid, values and lamps through their field. Place items are skipped because the window
// fills them itself.
TFormStatusView::TFormStatusView(ViewerContext& context, QWidget* owner, const char* name,
                                 const StatusLayout& layout)
    : TFormZelView(context, owner), _layout(layout)
{
    NameWindow(*this, name);
    Build();
    _binding = std::make_unique<FieldBinding>(*this, Groups(), std::span<const FieldRow>{},
                                              std::span<const GridRow>{}, layout.otherGroups);
    for (const StatusBox& box : layout.boxes)
        for (const StatusItem& item : box.items) {
            if (item.kind == StatusKind::Grid)
                _binding->Bind(item.grid);
            else if (item.kind != StatusKind::Place)
                _binding->Bind(item.field);
        }
}

TFormStatusView::~TFormStatusView() = default;

void TFormStatusView::Build()
{
    const QFontMetrics metrics(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    // Room for a table's vertical scroll bar, which shows while it has
    // more rows than it shows.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // A window without tabs counts as one page, the window itself.
    const int tabCount = std::max<int>(1, static_cast<int>(_layout.tabs.size()));
    std::vector<QWidget*> pages;
    if (_layout.tabs.empty()) {
        pages.push_back(this);
    } else {
        _tabs = new QTabWidget(this);
        _tabs->setObjectName(QStringLiteral("PageControl1"));
        for (int i = 0; i < tabCount; ++i) {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
            _tabs->addTab(page, QString::fromUtf8(_layout.tabs[static_cast<size_t>(i)]));
            pages.push_back(page);
        }
    }

    // The column widths of each box: captions as wide as the widest, values
    // as the box says or as the longest of their texts, the last column
    // widened where a table needs more room.
    std::vector<std::vector<int>> boxWidths;
    // Inner width per (tab, column): the widest box decides the width of every box in that column.
    std::map<std::pair<int, int>, int> widest; // inner width per page and column
    for (const StatusBox& spec : _layout.boxes) {
        ZEL_ASSERT(spec.tab >= 0 && spec.tab < tabCount && spec.pairs >= 1);
        int captionWidth = 0;
        int tableWidth = 0;
        int valueWidth = spec.valueWidth;
        for (const StatusItem& item : spec.items) {
            // The caption column fits the longest caption of the box plus 4 pixels.
            if (item.caption)
                captionWidth = std::max(
                    captionWidth, metrics.horizontalAdvance(QString::fromUtf8(item.caption)) + 4);
            if (item.kind == StatusKind::Grid)
                tableWidth = std::max(tableWidth, Sum(Table_column_widths(item.grid, metrics)) +
                                                      kTableFrame + scrollBar);
            // Wide values span the box and do not widen the value column.
            if (item.kind == StatusKind::Value && !item.wide)
                valueWidth = std::max(valueWidth, Widest_text(item.field, boldMetrics));
        }
        std::vector<int> widths;
        // Columns alternate caption and value: two pairs give {caption, value, caption, value}.
        for (int p = 0; p < spec.pairs; ++p) {
            widths.push_back(captionWidth);
            widths.push_back(valueWidth);
        }
        const int inner = Inner_width(widths);
        // A table wider than the columns widens the last column: inner 300 and table 340 add 40.
        if (tableWidth > inner)
            widths.back() += tableWidth - inner;
        int& column = widest[{spec.tab, spec.column}];
        column = std::max(column, Inner_width(widths));
        boxWidths.push_back(std::move(widths));
    }
    // Every box of a column as wide as the widest, its values taking the room.
    for (size_t i = 0; i < boxWidths.size(); ++i) {
        const StatusBox& spec = _layout.boxes[i];
        std::vector<int>& widths = boxWidths[i];
        // Never negative, since widest holds the maximum. The value columns share the surplus, and
        // the last column takes the remainder: 7 over two pairs adds 3 and 4.
        const int extra = widest[{spec.tab, spec.column}] - Inner_width(widths);
        for (int p = 0; p < spec.pairs; ++p)
            widths[static_cast<size_t>(2 * p + 1)] += extra / spec.pairs;
        widths.back() += extra % spec.pairs;
    }

    std::vector<BuiltBox> built;
    for (size_t i = 0; i < boxWidths.size(); ++i) {
        const StatusBox& spec = _layout.boxes[i];
        auto* box = new QGroupBox(QString::fromUtf8(spec.caption ? spec.caption : ""),
                                  pages[static_cast<size_t>(spec.tab)]);
        box->setObjectName(QLatin1String(spec.name));
        const std::vector<int>& widths = boxWidths[i];
        const int columns = static_cast<int>(widths.size());
        TLabelGrid grid(box, widths);

        int line = 0;
        int slot = 0;
        for (const StatusItem& item : spec.items) {
            if (slot > 0 && (Starts_line(item) || slot == spec.pairs)) {
                ++line;
                slot = 0;
            }
            const int lines = std::max(1, item.lines);
            if (item.kind == StatusKind::Grid) {
                // A table's caption takes a line of its own across every column.
                if (item.caption)
                    grid.Caption(line++, 0, QString::fromUtf8(item.caption),
                                 QLatin1String(item.grid.control), Qt::AlignLeft, columns);
                const int rowHeight = Table_row_height(metrics);
                QTableWidget* table =
                    New_table(box, item, Table_column_widths(item.grid, metrics), rowHeight);
                const QRect cell = grid.Cell(line, 0, columns);
                const int header = table->horizontalHeader()->sizeHint().height();
                table->setGeometry(cell.left(), cell.top(), cell.width(),
                                   header + lines * rowHeight + kTableFrame);
                line += (table->height() + TLabelGrid::kRowHeight - 1) / TLabelGrid::kRowHeight;
                continue;
            }
            const QString name = QLatin1String(item.field.control);
            if (item.kind == StatusKind::Place) {
                auto* place = new QWidget(box);
                place->setObjectName(name);
                // A place spans every column, lines times the row height.
                const QRect cell = grid.Cell(line, 0, columns);
                place->setGeometry(cell.left(), cell.top(), cell.width(),
                                   lines * TLabelGrid::kRowHeight);
                line += lines;
                continue;
            }
            // Slot 1 puts its caption in column 2 and its value in column 3.
            const int column = slot * 2;
            if (item.caption)
                grid.Caption(line, column, QString::fromUtf8(item.caption), name);
            if (item.kind == StatusKind::Lamp) {
                auto* lamp = new CLed_image(box);
                lamp->setObjectName(name);
                // The first lamp creates the image list for the layout's colour convention, and
                // every lamp shares it.
                if (!_lampImages)
                    _lampImages = NewLedImageList(this, _layout.lamps);
                lamp->Set_image_list(_lampImages);
                lamp->setEnabled(false); // grey until its field comes
                const QRect cell = grid.Cell(line, column + 1);
                lamp->setGeometry(cell.left(), cell.top() + (cell.height() - kLampSide) / 2,
                                  kLampSide, kLampSide);
            } else if (item.wide) {
                QLabel* value = grid.Value(line, column + 1, name, false);
                // A wide item always starts its line at slot 0, so its value covers every column
                // after the first caption.
                const QRect cell = grid.Cell(line, column + 1, columns - 1);
                value->setGeometry(cell.left(), cell.top() + 1, cell.width(),
                                   lines * TLabelGrid::kRowHeight - 2);
                if (lines > 1) {
                    value->setWordWrap(true);
                    value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                }
            } else {
                grid.Value(line, column + 1, name, !Left_aligned(item.field));
            }
            // A wide item fills its lines and starts the next item on a fresh line. Other items
            // take the next slot.
            if (item.wide) {
                line += lines;
                slot = 0;
            } else {
                ++slot;
            }
        }
        // A partly filled last line still counts.
        const int lineCount = line + (slot > 0 ? 1 : 0);
        box->resize(grid.BoxWidth(), grid.BoxHeight(lineCount));
        built.push_back({box, spec.column, spec.tab});
    }

    // Boxes stack in their columns, columns side by side; each page (or the
    // window) as large as its widest and tallest column.
    const int top = _tabs ? kSpacing : kOuter;
    const int left = _tabs ? kSpacing : kOuter;
    int contentWidth = 0;
    int contentHeight = 0;
    for (int tab = 0; tab < tabCount; ++tab) {
        int x = left;
        int bottom = top;
        // Columns are taken in order from 0 until one has no box, so a layout's column numbers
        // must have no gaps.
        for (int column = 0;; ++column) {
            int width = 0;
            int y = top;
            bool any = false;
            for (const BuiltBox& b : built) {
                if (b.tab != tab || b.column != column)
                    continue;
                any = true;
                width = std::max(width, b.box->width());
            }
            if (!any)
                break;
            for (const BuiltBox& b : built) {
                if (b.tab != tab || b.column != column)
                    continue;
                // Every box of a column as wide as the widest.
                b.box->setGeometry(x, y, width, b.box->height());
                y += b.box->height() + kSpacing;
            }
            // The last box left a trailing spacing, which is taken back here.
            bottom = std::max(bottom, y - kSpacing);
            x += width + kSpacing;
        }
        // The trailing spacing is taken back and the left margin is repeated on the right.
        contentWidth = std::max(contentWidth, x - kSpacing + left);
        contentHeight = std::max(contentHeight, bottom + top);
    }
    if (_tabs) {
        // As wide as its pages, or as its tabs where their captions need more.
        const QSize bar = _tabs->tabBar()->sizeHint();
        // The tab control sits at the outer margin, as wide as its pages or its tab bar, whichever
        // is wider, plus the frame.
        _tabs->setGeometry(kOuter, kOuter, std::max(contentWidth, bar.width()) + kTableFrame,
                           contentHeight + bar.height() + kTableFrame);
        contentWidth = _tabs->width() + 2 * kOuter;
        contentHeight = _tabs->height() + 2 * kOuter;
    }
    // Never narrower than 200 pixels inside the margins.
    const int minimumWidth = 2 * kOuter + 200;
    // Without tabs, boxes ending at 300 give content 308 and a client area of 308 + 44 - 8 = 344,
    // so the close row sits directly under the boxes.
    SetDesignClientSize(std::max(contentWidth, minimumWidth), contentHeight + kCloseRow - kOuter);
}

// With no group from the binding, the window returns 0 and stays clean. Otherwise the subclass
// sees the kept copy before the window is marked for the next frame.
int TFormStatusView::GroupReceived(int)
{
    const CGroup_base* group = _binding->Receive();
    if (!group)
        return 0;
    RecordReceived(*group);
    MarkDirty();
    return 1;
}

bool TFormStatusView::ResetData(int argument)
{
    // Any other argument, or a layout that does not clear, leaves the values and returns false.
    if (argument != 0 || !_layout.clears)
        return false;
    // At once, not on the next frame: the previous ZEL's values must not
    // be painted again.
    _binding->Clear();
    return true;
}

void TFormStatusView::PaintFrame()
{
    // The base frame is painted first, then the binding puts the latest records on top.
    TFormZelView::PaintFrame();
    _binding->Paint();
}

// Finds a box by the name its StatusBox gave; null when none has it.
QGroupBox* TFormStatusView::Box(const char* name) const
{
    return findChild<QGroupBox*>(QLatin1String(name));
}
