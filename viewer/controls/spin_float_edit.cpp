/*
 * Places a TFloatEdit and a pair of arrow buttons side by side and steps the edit's text by
 * Increment. Arrow clicks and, while ArrowKeys is on, the up and down keys caught by an event
 * filter on the edit both go to ArrowsChanging. ArrowsChanging raises changing so a receiver can
 * veto the step. UpDownChanging then parses the text, adds or subtracts the increment, checks the
 * edit's range and writes the result back. LayoutParts gives the arrows the right-hand WidthUpDown
 * pixels and the edit the rest.
 */
#include "spin_float_edit.h"

#include "controls_feedback.h"
#include "numeric_text.h"

#include <QKeyEvent>
#include <QToolButton>

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), _up(new QToolButton(this)), _down(new QToolButton(this))
{
    // Neither the arrows nor their buttons take focus, so clicking them leaves focus in the edit;
    // auto-repeat re-emits clicked while a button is held.
    setFocusPolicy(Qt::NoFocus);
    for (QToolButton* button : {_up, _down}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
    }
    _up->setArrowType(Qt::UpArrow);
    _down->setArrowType(Qt::DownArrow);
    connect(_up, &QToolButton::clicked, this, [this] { emit changing(1); });
    connect(_down, &QToolButton::clicked, this, [this] { emit changing(-1); });
}

void UpDownArrows::resizeEvent(QResizeEvent*)
{
    // The lower button takes the odd pixel: a height of 25 gives 12 and 13.
    const int upper = height() / 2;
    _up->setGeometry(0, 0, width(), upper);
    _down->setGeometry(0, upper, width(), height() - upper);
}

TSpinFloatEdit::TSpinFloatEdit(QWidget* parent)
    : QWidget(parent), _edit(new TFloatEdit(this)), _arrows(new UpDownArrows(this))
{
    // The edit part keeps the tab stop; the container hands its focus on.
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(_edit);
    // Lets eventFilter catch the up and down keys before the edit sees them.
    _edit->installEventFilter(this);
    connect(_arrows, &UpDownArrows::changing, this, &TSpinFloatEdit::ArrowsChanging);
    setMinimumWidth(_widthUpDown);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // one line, like an edit
    resize(120, 24);
    LayoutParts();
}

bool TSpinFloatEdit::TabStop() const
{
    // StrongFocus includes TabFocus and ClickFocus does not, which is what SetTabStop switches
    // between.
    return _edit->focusPolicy() & Qt::TabFocus;
}

void TSpinFloatEdit::SetTabStop(bool tabStop)
{
    _edit->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

QColor TSpinFloatEdit::Color() const
{
    return _edit->palette().color(QPalette::Base);
}

void TSpinFloatEdit::SetColor(const QColor& color)
{
    QPalette palette = _edit->palette();
    palette.setColor(QPalette::Base, color);
    _edit->setPalette(palette);
}

ZelControls::TBorderStyle TSpinFloatEdit::BorderStyle() const
{
    return _edit->hasFrame() ? ZelControls::bsSingle : ZelControls::bsNone;
}

void TSpinFloatEdit::SetBorderStyle(int style)
{
    if (style == ZelControls::bsNone || style == ZelControls::bsSingle)
        _edit->setFrame(style == ZelControls::bsSingle);
}

void TSpinFloatEdit::SetWidthUpDown(int width)
{
    // Checked against the current width, so on a narrow control a wide arrow part is refused until
    // the control is widened.
    if (width > this->width() || width < 0)
        return;
    _widthUpDown = width;
    setMinimumWidth(width);
    LayoutParts();
}

void TSpinFloatEdit::SetWidth(int width)
{
    if (width < _widthUpDown)
        return;
    resize(width, height());
    LayoutParts(); // a hidden control gets no resize event yet
}

void TSpinFloatEdit::LayoutParts()
{
    // Clamped so a control narrower than the arrows gives the edit zero width instead of a
    // negative one.
    const int editWidth = std::max(0, width() - _widthUpDown);
    _edit->setGeometry(0, 0, editWidth, height());
    _arrows->setGeometry(editWidth, 0, width() - editWidth, height());
}

void TSpinFloatEdit::resizeEvent(QResizeEvent*)
{
    LayoutParts();
}

bool TSpinFloatEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _edit && event->type() == QEvent::KeyPress && _arrows->ArrowKeys()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            ArrowsChanging(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed so the edit does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSpinFloatEdit::ArrowsChanging(int delta)
{
    const UpDownDirection direction = delta < 0 ? Down : Up;
    bool allowChange = true;
    emit changing(direction, &allowChange);
    if (allowChange)
        UpDownChanging(direction);
}

void TSpinFloatEdit::UpDownChanging(UpDownDirection direction)
{
    const QString text = _edit->text();
    // An empty or unreadable text beeps and leaves the text as it is.
    if (text.trimmed().isEmpty()) {
        ControlsBeep();
        return;
    }
    bool ok = false;
    const double value = LocaleTextToDouble(text, &ok);
    if (!ok) {
        ControlsBeep();
        return;
    }
    const double next = direction == Down ? value - _increment : value + _increment;
    // Only the bound in the stepping direction is checked. Example: 5 with increment 1 and
    // RangeMax 5 steps up to 6, which beeps and changes nothing. A value already above RangeMax
    // may still step down.
    const bool beyond = direction == Down ? next < _edit->RangeMin() : next > _edit->RangeMax();
    if (_edit->RangeEnable() && beyond) {
        ControlsBeep();
        return;
    }
    // Written in general format, so 0.1 + 0.2 shows as "0.3" rather than its full binary digits.
    _edit->setText(GeneralFloatText(next));
}
