/*
 * Reads and changes the controls of the viewer's windows the way an operator would. ControlText
 * turns each kind of widget or action into the text it shows, and a recursive walk of the widget
 * tree uses it to list every named value of a window. SetControl and the typing helpers send focus
 * and key events so a control's own handlers run, and they pick combo, list and tab items with the
 * signals a real choice emits. ClickControl and FindMenuItem emit aboutToShow on the enclosing
 * menus before checking visibility and enabled state. Every operation answers an error text, empty
 * on success.
 */
#include "control_access.h"

#include "float_gauge.h"
#include "led_image.h"
#include "spin_float_edit.h"
#include "window_registry.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// A text as shown: '&' marks no letter, a shortcut after a tab is not part of it.
QString Shown(QString text)
{
    // Cuts at the first tab, then drops every '&' and trims, so "&Open...\tCtrl+O" becomes
    // "Open...".
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

bool SameItemText(const QString& shown, const QString& wanted)
{
    const QString a = Shown(shown);
    const QString b = Shown(wanted);
    // Both sides go through Shown, so "&" is ignored on either. Only the shown text may carry an
    // extra "...": shown "About..." matches wanted "About", but shown "About" does not match
    // wanted "About...".
    return a == b || (a.endsWith(QLatin1String("...")) && a.chopped(3).trimmed() == b);
}

QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString LampColour(const CLed_image* lamp)
{
    // A negative image index means no image is set and gives "none"; otherwise the colour of the
    // image's centre pixel is named by ColourName.
    const int index = lamp->ImageIndex();
    if (index < 0)
        return QStringLiteral("none");
    const QImage image = lamp->ImageList()->Image(index);
    return ColourName(image.pixelColor(image.width() / 2, image.height() / 2));
}

QString CellText(const QAbstractItemModel* model, const QModelIndex& index)
{
    return model->data(index, Qt::DisplayRole).toString();
}

// Controls that show one value (or cells) and whose parts are not controls
// of their own.
bool IsValueControl(const QWidget* w)
{
    // CollectValues lists these and does not descend into them, so, for example, the line edit
    // inside a spin box or combo box never appears as a control of its own.
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const TSpinFloatEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) || qobject_cast<const CLed_image*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const TFloatGauge*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

void CollectValues(QWidget* parent, std::vector<std::pair<QString, QString>>& values)
{
    // Children are visited in the parent's child order, which gives the order of the dump.
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Windows of their own (dialogs, popup menus) are not part of this
        // one; hidden controls show nothing, but the pages of a tab control
        // behind the one in front do.
        if (!w || w->isWindow())
            continue;
        // A QStackedWidget hides every page but the current one, so hidden children are kept only
        // under a stack; elsewhere a hidden widget and all its children are skipped.
        if (w->isHidden() && !qobject_cast<QStackedWidget*>(parent))
            continue;
        if (!IsValueControl(w)) {
            CollectValues(w, values);
            continue;
        }
        const QString name = w->objectName();
        // Unnamed widgets and Qt's own "qt_" parts cannot be addressed by a script, so they are
        // left out.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            if (label->text().isEmpty() && !label->pixmap().isNull())
                continue; // a picture, not a value
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            const QAbstractItemModel* model = view->model();
            if (!model)
                continue;
            // Each cell is listed separately, so a 3-row, 2-column table gives six entries,
            // NAME[0,0] to NAME[2,1].
            for (int row = 0; row < model->rowCount(); ++row)
                for (int column = 0; column < model->columnCount(); ++column)
                    values.emplace_back(QStringLiteral("%1[%2,%3]").arg(name).arg(row).arg(column),
                                        CellText(model, model->index(row, column)));
            continue;
        }
        // A value control for which ControlText finds no text is left out rather than listed as
        // empty.
        if (const std::optional<QString> text = ControlText(w))
            values.emplace_back(name, *text);
    }
}

int KeyOf(QChar c)
{
    // Qt key codes for printable Latin-1 letters equal their upper-case code, so 'a' becomes 0x41
    // (Qt::Key_A). Characters outside 0x20..0xff get Key_unknown, but the event text still carries
    // the character.
    const char16_t u = c.toUpper().unicode();
    return u >= 0x20 && u <= 0xff ? int(u) : int(Qt::Key_unknown);
}

void SendKey(QWidget* w, int key, const QString& text)
{
    // Press and release are delivered synchronously, so the control has handled the key before
    // this returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

// Enters the field by the Tab key, types the text over what it held and
// leaves it again, so the control's own checks on typing and leaving run.
// (Focus events are sent to the control alone: the window need not be the
// active one, and no other control is left on the way.)
void Type(QWidget* w, const QString& text)
{
    // A key handler may delete the control (for example by closing its window); the QPointer turns
    // null then, and typing stops instead of sending to a dead widget.
    QPointer<QWidget> target(w);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &in);
    // Selecting all first makes the first typed character replace the old content.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        spin->selectAll();
    // With nothing to type, a single Backspace deletes the selected old content, so the field ends
    // up empty.
    if (text.isEmpty())
        SendKey(w, Qt::Key_Backspace, QString());
    for (const QChar c : text) {
        if (!target)
            return;
        SendKey(w, KeyOf(c), QString(c));
    }
    if (!target)
        return;
    // Leaving the field by FocusOut runs the control's checks on leaving, such as editingFinished
    // on a line edit.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

int FindModelRow(const QAbstractItemModel* model, const QString& text)
{
    // Only column 0 is compared, exactly and without Shown; the first matching row wins, and -1
    // means no match.
    for (int row = 0; row < model->rowCount(); ++row)
        if (CellText(model, model->index(row, 0)) == text)
            return row;
    return -1;
}

// Opens the menus an action sits in, outermost first, as the operator does
// before choosing it (the menus set their items when they open).
void OpenMenusOf(QAction* action)
{
    // Walks up while the parents are menus, inserting each at the front, so the outermost menu
    // comes first. The walk stops at the first non-menu parent.
    std::vector<QMenu*> menus;
    for (QObject* p = action->parent(); p; p = p->parent()) {
        auto* menu = qobject_cast<QMenu*>(p);
        if (!menu)
            break;
        menus.insert(menus.begin(), menu);
    }
    // Only the signal is emitted; no menu is shown, but slots that enable or hide items on opening
    // still run.
    for (QMenu* menu : menus)
        emit menu->aboutToShow();
}

} // namespace

QString ColourName(const QColor& colour)
{
    // Grey and white have hue -1 in Qt. Examples: (255,0,0) has hue 0, saturation 255 and value
    // 255, giving "red"; (128,128,128) has hue -1 and value 128 (below 224), giving "grey"; any
    // colour with value below 48 is "black" whatever its hue.
    const QColor hsv = colour.toHsv();
    const int hue = hsv.hsvHue();
    const int saturation = hsv.hsvSaturation();
    const int value = hsv.value();
    if (value < 48)
        return QStringLiteral("black");
    if (hue < 0 || saturation < 48)
        return value >= 224 ? QStringLiteral("white") : QStringLiteral("grey");
    if (hue < 20 || hue >= 330)
        return QStringLiteral("red");
    if (hue < 45)
        return QStringLiteral("orange");
    if (hue < 75)
        return QStringLiteral("yellow");
    if (hue < 165)
        return QStringLiteral("green");
    if (hue < 195)
        return QStringLiteral("cyan");
    if (hue < 260)
        return QStringLiteral("blue");
    return QStringLiteral("magenta");
}

QString OneLine(QString text)
{
    // "\r\n" is reduced first so a Windows line break becomes one "\n" rather than "\r\n"; a lone
    // '\r' is kept.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

QObject* FindControl(QWidget* window, const QString& name)
{
    // findChild searches recursively; a widget takes precedence over an action of the same name.
    if (QWidget* w = window->findChild<QWidget*>(name))
        return w;
    return window->findChild<QAction*>(name);
}

std::optional<QString> ControlText(QObject* control, int row, int column)
{
    // With a row, the exact cell is read, and nothing is returned if the model has no such index.
    // Without a row, column 0 of the current row is read; when nothing is current the answer is an
    // empty string, not nothing.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(control)) {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return std::nullopt;
        if (row >= 0) {
            const QModelIndex index = model->index(row, column);
            if (!index.isValid())
                return std::nullopt;
            return CellText(model, index);
        }
        const QModelIndex current = view->currentIndex();
        return current.isValid() ? CellText(model, current.siblingAtColumn(0)) : QString();
    }
    // A cell was asked of a control that is not a view.
    if (row >= 0)
        return std::nullopt; // only tables and lists have cells

    // The first matching type wins, so a type tested earlier takes precedence over later ones the
    // object might also match.
    if (const auto* lamp = qobject_cast<const CLed_image*>(control))
        return LampColour(lamp);
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* spin = qobject_cast<const TSpinFloatEdit*>(control))
        return spin->GetText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        return spin->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    // Check boxes and radios reach this branch; checkable ones give "on" or "off", plain buttons
    // give their caption as shown.
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isCheckable() ? OnOff(button->isChecked()) : Shown(button->text());
    if (const auto* gauge = qobject_cast<const TFloatGauge*>(control))
        return gauge->DisplayText();
    if (const auto* bar = qobject_cast<const QProgressBar*>(control))
        return bar->text();
    if (const auto* tabs = qobject_cast<const QTabWidget*>(control))
        return Shown(tabs->tabText(tabs->currentIndex()));
    if (const auto* tabs = qobject_cast<const QTabBar*>(control))
        return Shown(tabs->tabText(tabs->currentIndex()));
    if (const auto* text = qobject_cast<const QTextEdit*>(control))
        return text->toPlainText();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(control))
        return text->toPlainText();
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->isCheckable() ? OnOff(box->isChecked()) : Shown(box->title());
    if (const auto* action = qobject_cast<const QAction*>(control))
        return action->isCheckable() ? OnOff(action->isChecked()) : Shown(action->text());
    return std::nullopt;
}

std::vector<std::pair<QString, QString>> WindowValues(QWidget* window)
{
    std::vector<std::pair<QString, QString>> values;
    CollectValues(window, values);
    return values;
}

QString SetControl(QObject* control, const QString& value)
{
    // Actions are not widgets and can only be clicked, not set.
    auto* w = qobject_cast<QWidget*>(control);
    if (!w)
        return QStringLiteral("cannot be set");
    if (!w->isEnabled())
        return QStringLiteral("is disabled");

    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->isReadOnly())
            return QStringLiteral("is read-only");
        Type(edit, value);
        return {};
    }
    if (auto* spin = qobject_cast<TSpinFloatEdit*>(w)) {
        if (spin->ReadOnly())
            return QStringLiteral("is read-only");
        // The value is typed into the control's edit part, not into the control itself.
        Type(spin->EditPart(), value);
        return {};
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        if (spin->isReadOnly())
            return QStringLiteral("is read-only");
        Type(spin, value);
        return {};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // The first item whose text matches under SameItemText is chosen.
        for (int i = 0; i < combo->count(); ++i) {
            if (!SameItemText(combo->itemText(i), value))
                continue;
            // As a choice from the drop-down list: chosen, even if it was already.
            combo->setCurrentIndex(i);
            // setCurrentIndex emits nothing when the item is already current, and it never emits
            // the activation signals; these two give the slots of a user's choice.
            emit combo->activated(i);
            emit combo->textActivated(combo->itemText(i));
            return {};
        }
        // Only when no item matches and the box is editable is the value typed in.
        if (combo->isEditable() && combo->lineEdit()) {
            Type(combo->lineEdit(), value);
            return {};
        }
        return QStringLiteral("has no item \"%1\"").arg(value);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (!button->isCheckable())
            return QStringLiteral("cannot be set (click it)");
        // Only the exact lower-case words are accepted.
        if (value != QLatin1String("on") && value != QLatin1String("off"))
            return QStringLiteral("takes on or off, not \"%1\"").arg(value);
        const bool on = value == QLatin1String("on");
        // click() toggles the button. An already checked auto-exclusive radio stays checked when
        // clicked, so "off" on it fails the second check with "cannot be turned off".
        if (button->isChecked() != on)
            button->click();
        if (button->isChecked() != on)
            return QStringLiteral("cannot be turned %1").arg(value);
        return {};
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        // The row is found by its column-0 text, then made current, and clicked is emitted as a
        // mouse choice would.
        const int row = view->model() ? FindModelRow(view->model(), value) : -1;
        if (row < 0)
            return QStringLiteral("has no item \"%1\"").arg(value);
        const QModelIndex index = view->model()->index(row, 0);
        view->setCurrentIndex(index);
        emit view->clicked(index);
        return {};
    }
    // A QTabWidget is handled through its own tab bar, so both kinds share the loop below.
    QTabBar* bar = qobject_cast<QTabBar*>(w);
    auto* tabs = qobject_cast<QTabWidget*>(w);
    if (tabs)
        bar = tabs->tabBar();
    if (bar) {
        for (int i = 0; i < bar->count(); ++i) {
            if (!SameItemText(bar->tabText(i), value))
                continue;
            if (!bar->isTabEnabled(i))
                return QStringLiteral("has its tab \"%1\" disabled").arg(value);
            // Changing the bar's index also switches a tab widget to that page.
            bar->setCurrentIndex(i);
            return {};
        }
        return QStringLiteral("has no tab \"%1\"").arg(value);
    }
    return QStringLiteral("cannot be set");
}

QString ClickControl(QObject* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // Visibility is judged relative to the button's window, so a button in a window that is
        // not shown yet still counts if it would be visible once the window is shown.
        if (!button->isVisibleTo(button->window()))
            return QStringLiteral("is not visible");
        if (!button->isEnabled())
            return QStringLiteral("is disabled");
        button->click();
        return {};
    }
    if (auto* action = qobject_cast<QAction*>(control)) {
        // The menus are opened first so their aboutToShow slots update the action's visibility and
        // enabled state before those are checked.
        OpenMenusOf(action);
        if (!action->isVisible())
            return QStringLiteral("is not visible");
        if (!action->isEnabled())
            return QStringLiteral("is disabled");
        action->trigger();
        return {};
    }
    return QStringLiteral("cannot be clicked");
}

QString FindMenuItem(QMenuBar* bar, const QString& path, QAction** item)
{
    *item = nullptr;
    const QStringList levels = SplitMenuPath(path);
    if (levels.isEmpty())
        return QStringLiteral("no menu item \"%1\"").arg(path);
    // The search starts at the menu bar's actions. At each level the first visible, non-separator
    // action with a matching text is taken, and walked keeps the path so far for messages, e.g.
    // "File/Recent".
    QList<QAction*> actions = bar->actions();
    QString walked;
    for (int level = 0; level < levels.size(); ++level) {
        walked += (level ? QStringLiteral("/") : QString()) + levels[level];
        QAction* found = nullptr;
        for (QAction* action : actions)
            if (action->isVisible() && !action->isSeparator() &&
                SameItemText(action->text(), levels[level])) {
                found = action;
                break;
            }
        if (!found)
            return QStringLiteral("no visible menu item \"%1\"").arg(walked);
        if (!found->isEnabled())
            return QStringLiteral("menu item \"%1\" is disabled").arg(walked);
        const bool last = level + 1 == levels.size();
        QMenu* menu = found->menu();
        // The last level must be a plain item, and every earlier level must open a submenu.
        if (last && menu)
            return QStringLiteral("\"%1\" is a menu, not an item").arg(walked);
        if (!last) {
            if (!menu)
                return QStringLiteral("\"%1\" is an item, not a menu").arg(walked);
            // The submenu is opened before its actions are read, so items it sets up on opening
            // are found.
            emit menu->aboutToShow();
            actions = menu->actions();
            continue;
        }
        *item = found;
    }
    return {};
}
