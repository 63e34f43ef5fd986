#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <vector>

class QGroupBox;
class QWidget;

// A value label that paints, behind its text, the pixels of the box it sits
// in, taken whenever it is shown, moved or resized. It is then opaque, so a
// new value repaints the label alone: a box draws its frame from a scaled
// picture, and repainting it behind every changing value cost a third of
// the viewer's time at 200 groups a second. A one-line plain text is drawn
// from the font's glyphs (DrawPlainText), without the text engine.
class TValueLabel : public QLabel
{
public:
    explicit TValueLabel(QWidget* box);

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool IsPlainValue() const;
    void Forget();
    void TakeBackdrop();

    QPixmap _backdrop;
    QColor _backdropColour; // valid when the backdrop is that colour alone
    bool _due = false;
};

// Rows and columns of caption and value labels inside one box of a window
// (the vehicle summary's, a status window's) laid out in design coordinates: the grid is given its
// column widths once, and every control is placed by (row, column). Captions and values are named,
// so the window's proportional scaling moves them.
class TLabelGrid
{
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kLabelHeight = 17;
    static constexpr int kMargin = 8; // left of the first column, right of the last
    static constexpr int kGap = 6;    // between columns
    static constexpr int kTop = 18;   // first row below the box caption
    static constexpr int kBottom = 6; // below the last row

    // Column widths from the left; top: y of the first row.
    TLabelGrid(QWidget* box, std::initializer_list<int> widths, int top = kTop,
               int rowHeight = kRowHeight);
    TLabelGrid(QWidget* box, std::vector<int> widths, int top = kTop, int rowHeight = kRowHeight);

    // Width and height of a box holding this many rows.
    int BoxWidth() const;
    int BoxHeight(int rows) const;

    // The cell of a row and column, spanning columns to the right.
    QRect Cell(int row, int column, int span = 1) const;

    // A plain caption, named "Label" + name; a column heading spans the
    // columns to its left so that it may be wider than its column.
    QLabel* Caption(int row, int column, const QString& text, const QString& name,
                    Qt::Alignment alignment = Qt::AlignLeft, int span = 1);
    // A bold value label (a TValueLabel), empty, with the control's name;
    // numbers are right-aligned, texts left-aligned.
    QLabel* Value(int row, int column, const QString& name, bool number = true,
                  const QColor& colour = Qt::black);
    // Any other control placed in a cell (the label's height, vertically
    // centred in the row), spanning columns to the right.
    void Place(QWidget* control, int row, int column, int span = 1, int height = kLabelHeight);

private:
    QWidget* _box;
    int _top;
    int _rowHeight;
    std::vector<int> _lefts;
    std::vector<int> _widths;
};

// A box at a place in design coordinates; an empty caption draws the frame
// alone.
QGroupBox* NewSummaryBox(QWidget* parent, const QString& caption, const QString& name,
                         const QRect& geometry);

// Text colour of a label (its window text); set only when it changes.
void SetTextColour(QLabel* label, const QColor& colour);
QColor TextColour(const QLabel* label);
