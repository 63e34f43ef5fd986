#include "label_grid.h"

#include "plain_text.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

TLabelGrid::TLabelGrid(QWidget* box, std::initializer_list<int> widths, int top, int rowHeight)
    : TLabelGrid(box, std::vector<int>(widths), top, rowHeight)
{
}

TLabelGrid::TLabelGrid(QWidget* box, std::vector<int> widths, int top, int rowHeight)
    : _box(box), _top(top), _rowHeight(rowHeight), _widths(std::move(widths))
{
    int left = kMargin;
    for (int width : _widths) {
        _lefts.push_back(left);
        left += width + kGap;
    }
}

int TLabelGrid::BoxWidth() const
{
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
    const int last = std::min<int>(column + span, static_cast<int>(_widths.size())) - 1;
    const int left = _lefts.at(static_cast<size_t>(column));
    const int right = _lefts.at(static_cast<size_t>(last)) + _widths.at(static_cast<size_t>(last));
    return QRect(left, _top + row * _rowHeight, right - left, _rowHeight);
}

void TLabelGrid::Place(QWidget* control, int row, int column, int span, int height)
{
    const QRect cell = Cell(row, column, span);
    control->setGeometry(cell.left(), cell.top() + (cell.height() - height) / 2, cell.width(),
                         height);
}

QLabel* TLabelGrid::Caption(int row, int column, const QString& text, const QString& name,
                            Qt::Alignment alignment, int span)
{
    auto* label = new QLabel(text, _box);
    label->setObjectName(QStringLiteral("Label") + name);
    label->setAlignment(alignment | Qt::AlignVCenter);
    Place(label, row, column, span);
    return label;
}

QLabel* TLabelGrid::Value(int row, int column, const QString& name, bool number,
                          const QColor& colour)
{
    auto* label = new TValueLabel(_box);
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
    if (TextColour(label) == colour)
        return; // a new palette repaints
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QColor TextColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

namespace {

// The one colour of every pixel, or none: a box inside its frame is
// usually one colour, and a fill costs less than copying its pixels.
QColor UniformColour(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull())
        return {};
    const QRgb first = pixels.pixel(0, 0);
    if (qAlpha(first) != 255)
        return {};
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (line[x] != first)
                return {};
    }
    return QColor::fromRgb(first);
}

// Each new text asks the label's box to lay itself out again. A box without
// a layout has nothing to lay out, yet a group box makes its style options
// for every event it gets: the request ends here. One filter serves every
// box (installed again, it is not added twice).
class TLayoutRequestStop : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::LayoutRequest && watched->isWidgetType() &&
               !static_cast<QWidget*>(watched)->layout();
    }
};

} // namespace

TValueLabel::TValueLabel(QWidget* box) : QLabel(box)
{
    static TLayoutRequestStop stop;
    if (box)
        box->installEventFilter(&stop);
}

void TValueLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (_backdropColour.isValid())
        painter.fillRect(rect(), _backdropColour);
    else if (!_backdrop.isNull())
        painter.drawPixmap(0, 0, _backdrop);
    if (!IsPlainValue()) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    if (frameShape() != QFrame::NoFrame)
        drawFrame(&painter); // no frame draws nothing, but its options cost
    const QString shown = text();
    if (shown.isEmpty())
        return;
    // Where QLabel puts its text: inside margin and frame, and a frame adds
    // an indent of half an "x" on the aligned sides.
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int pad = indent();
    if (pad < 0 && frameWidth() > 0)
        pad = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    const int align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (pad > 0) {
        if (align & Qt::AlignLeft)
            area.setLeft(area.left() + pad);
        if (align & Qt::AlignRight)
            area.setRight(area.right() - pad);
        if (align & Qt::AlignTop)
            area.setTop(area.top() + pad);
        if (align & Qt::AlignBottom)
            area.setBottom(area.bottom() - pad);
    }
    const QColor colour =
        palette().color(isActiveWindow() ? QPalette::Active : QPalette::Inactive, foregroundRole());
    if (!DrawPlainText(painter, area, align, shown, font(), colour))
        style()->drawItemText(&painter, area, align, palette(), true, shown, foregroundRole());
}

bool TValueLabel::IsPlainValue() const
{
    // What the label would draw with its text control or not as one line.
    if (!isEnabled() || wordWrap() || !pixmap().isNull() || buddy())
        return false;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
        return false;
    const Qt::TextFormat format = textFormat();
    return format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text()));
}

void TValueLabel::moveEvent(QMoveEvent* event)
{
    QLabel::moveEvent(event);
    Forget();
}

void TValueLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Forget();
}

void TValueLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    Forget();
}

void TValueLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        Forget();
}

void TValueLabel::Forget()
{
    // Transparent until the box is taken again, once its geometry and its
    // children's have settled.
    if (!_backdrop.isNull()) {
        _backdrop = QPixmap();
        _backdropColour = QColor();
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    if (_due || !isVisible())
        return;
    _due = true;
    QTimer::singleShot(0, this, [this] { TakeBackdrop(); });
}

void TValueLabel::TakeBackdrop()
{
    _due = false;
    QWidget* box = parentWidget();
    if (!box || !isVisible() || width() <= 0 || height() <= 0)
        return;
    const qreal ratio = devicePixelRatioF();
    QPixmap backdrop(size() * ratio);
    backdrop.setDevicePixelRatio(ratio);
    // What lies behind the box (the window's background), then the box
    // alone, without its children.
    backdrop.fill(box->palette().color(QPalette::Window));
    box->render(&backdrop, QPoint(), QRegion(geometry()), QWidget::RenderFlags());
    _backdrop = backdrop;
    _backdropColour = UniformColour(backdrop.toImage());
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    update();
}
