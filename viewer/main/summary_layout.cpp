/*
 * Lays out labels on a fixed pixel grid inside a group box. TLabelGrid takes the column widths and
 * works out each column's left edge once, so that cell rectangles, box size and label placement
 * follow only from the widths, a top offset and a row height. Caption and Value create labels
 * owned by the box and position them through Place and Cell. The colour helpers write and read a
 * label's WindowText palette entry.
 */
#include "summary_layout.h"

#include <QGroupBox>
#include <QLabel>

#include <algorithm>

TLabelGrid::TLabelGrid(QWidget* box, std::initializer_list<int> widths, int top, int rowHeight)
    : _box(box), _top(top), _rowHeight(rowHeight), _widths(widths)
{
    // Each column starts after the previous one's width plus kGap: widths {60, 40} give lefts
    // kMargin and kMargin + 60 + kGap.
    int left = kMargin;
    for (int width : _widths) {
        _lefts.push_back(left);
        left += width + kGap;
    }
}

int TLabelGrid::BoxWidth() const
{
    // With no columns the box is only its two margins, and _lefts.back() is never reached on an
    // empty vector.
    if (_widths.empty())
        return 2 * kMargin;
    return _lefts.back() + _widths.back() + kMargin;
}

int TLabelGrid::BoxHeight(int rows) const
{
    return _top + rows * _rowHeight + kBottom;
}

QRect TLabelGrid::Cell(int row, int column, int span) const
{
    // A span running past the last column is cut there: with 3 columns, column 2 with span 4 gives
    // last = 2. A start column out of range makes at() throw.
    const int last = std::min<int>(column + span, static_cast<int>(_widths.size())) - 1;
    const int left = _lefts.at(static_cast<size_t>(column));
    const int right = _lefts.at(static_cast<size_t>(last)) + _widths.at(static_cast<size_t>(last));
    return QRect(left, _top + row * _rowHeight, right - left, _rowHeight);
}

void TLabelGrid::Place(QWidget* control, int row, int column, int span, int height)
{
    const QRect cell = Cell(row, column, span);
    // The control is centred vertically in its row: a row height of 24 and a height of 18 put it 3
    // pixels below the row top.
    control->setGeometry(cell.left(), cell.top() + (cell.height() - height) / 2, cell.width(),
                         height);
}

QLabel* TLabelGrid::Caption(int row, int column, const QString& text, const QString& name,
                            Qt::Alignment alignment, int span)
{
    auto* label = new QLabel(text, _box);
    // Captions take "Label" in front of the name, which leaves the bare name for the matching
    // value label.
    label->setObjectName(QStringLiteral("Label") + name);
    label->setAlignment(alignment | Qt::AlignVCenter);
    Place(label, row, column, span);
    return label;
}

QLabel* TLabelGrid::Value(int row, int column, const QString& name, bool number,
                          const QColor& colour)
{
    auto* label = new QLabel(_box);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    SetTextColour(label, colour);
    Place(label, row, column);
    return label;
}

QGroupBox* NewSummaryBox(QWidget* parent, const QString& caption, const QString& name,
                         const QRect& geometry)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QColor TextColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}
