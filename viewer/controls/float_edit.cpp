#include "float_edit.h"

#include "controls_feedback.h"
#include "numeric_text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Focus changes that are no move to another control of the window: the window
// itself lost the activation, or a menu opened over it.
bool LeavesWindowOnly(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

} // namespace

NumericEdit::NumericEdit(bool decimals, QWidget* parent) : QLineEdit(parent), _decimals(decimals)
{
    // Connected first, so the text is checked before anyone else sees it.
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    setText(QStringLiteral("0"));
}

QString NumericEdit::TextWithoutSelection() const
{
    QString rest = text();
    if (hasSelectedText())
        rest.remove(selectionStart(), selectedText().size());
    return rest;
}

int NumericEdit::InsertPosition() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool NumericEdit::SignAllowed() const
{
    const QString rest = TextWithoutSelection();
    if (rest.contains(QLatin1Char('-')) || rest.contains(QLatin1Char('+')))
        return false;
    const QString before = text().left(InsertPosition());
    for (QChar c : before) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

bool NumericEdit::IsValidChar(QChar c) const
{
    if (IsDigit(c))
        return true;
    if (c.unicode() < 32)
        return c.unicode() != 13;
    if (c == QLatin1Char('-'))
        return !(_rangeEnable && _rangeMin >= 0.0) && SignAllowed();
    if (c == QLatin1Char('+'))
        return !(_rangeEnable && _rangeMax < 0.0) && SignAllowed();
    if (_decimals && c == LocaleDecimalSeparator())
        return !TextWithoutSelection().contains(c);
    return false;
}

bool NumericEdit::IsValidText(const QString& text) const
{
    const QChar separator = LocaleDecimalSeparator();
    bool separatorSeen = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsDigit(c))
            continue;
        if (i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-')))
            continue;
        if (_decimals && c == separator && !separatorSeen) {
            separatorSeen = true;
            continue;
        }
        return false;
    }
    return true;
}

bool NumericEdit::WindowTakesReturn() const
{
    const auto buttons = window()->findChildren<QPushButton*>();
    for (const QPushButton* button : buttons) {
        if (button->isDefault() && button->isVisible() && button->isEnabled())
            return true;
    }
    return false;
}

void NumericEdit::KeyPress(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return is no character of the field. A default button of the window
        // takes it before it could be typed; without one it is refused.
        if (WindowTakesReturn()) {
            event->ignore();
            return;
        }
        event->accept();
        ControlsBeep();
        return;
    }

    const QString typed = event->text();
    const bool shortcut = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
                          !(event->modifiers() & Qt::AltModifier);
    if (!typed.isEmpty() && !shortcut) {
        for (QChar c : typed) {
            if (!IsValidChar(c)) {
                event->accept();
                ControlsBeep();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void NumericEdit::Change()
{
    if (!IsValidText(text())) {
        setText(QString()); // checked again, and announced, as an empty text
        ControlsBeep();
    }
    emit changed();
}

void NumericEdit::DoExit()
{
    if (text().trimmed().isEmpty()) {
        if (_allowEmpty) {
            emit exited();
            return;
        }
        const bool zeroInRange = _rangeEnable && _rangeMin <= 0.0 && 0.0 <= _rangeMax;
        setText(zeroInRange ? QStringLiteral("0") : GeneralFloatText(_rangeMin));
    }

    QPointer<NumericEdit> self(this);
    bool ok = false;
    const double value = LocaleTextToDouble(text(), &ok);
    if (!ok) {
        ControlsErrorBox(window(), QStringLiteral("Invalid Entry"),
                         QStringLiteral("Illegal character in text."));
        if (self)
            setText(QString());
        return;
    }
    if (_rangeEnable && (value < _rangeMin || value > _rangeMax)) {
        ControlsErrorBox(window(), QStringLiteral("Value out of Range"),
                         QStringLiteral("Value must be in the range ") +
                             GeneralFloatText(_rangeMin) + QStringLiteral(" to ") +
                             GeneralFloatText(_rangeMax) + QStringLiteral("."));
        // Keep the operator in the field until the value fits.
        if (self)
            setFocus(Qt::OtherFocusReason);
        return;
    }
    emit exited();
}

void NumericEdit::keyPressEvent(QKeyEvent* event)
{
    KeyPress(event);
}

void NumericEdit::focusInEvent(QFocusEvent* event)
{
    _focused = true;
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (LeavesWindowOnly(reason))
        return;
    if (_autoSelect) {
        if (reason != Qt::MouseFocusReason)
            selectAll();
    } else if (hasSelectedText()) {
        deselect();
    }
}

void NumericEdit::focusOutEvent(QFocusEvent* event)
{
    const bool hadFocus = _focused;
    _focused = false;
    {
        // The base only hides the cursor here; leaving is announced by exited().
        const QSignalBlocker blocker(this);
        QLineEdit::focusOutEvent(event);
    }
    // A control that never got the focus (Qt may pass it on at once) or a
    // window that merely lost the activation does not leave the field.
    if (hadFocus && !LeavesWindowOnly(event->reason()))
        DoExit();
}

TFloatEdit::TFloatEdit(QWidget* parent) : NumericEdit(true, parent) {}

TIntEdit::TIntEdit(QWidget* parent) : NumericEdit(false, parent) {}
