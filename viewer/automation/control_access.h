#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QAction;
class QColor;
class QMenuBar;
class QObject;
class QWidget;

// What a script sees of and does to the controls of a window, as the
// operator would: the text a control shows, typing into an edit and leaving
// it, choosing an item, clicking. The operations answer an error text
// (empty on success) that names no control; the caller adds the name.

// A control of the window by objectName: a widget, else an action (a menu
// item), else null.
QObject* FindControl(QWidget* window, const QString& name);

// The text the operator sees: a label's or edit's text, "on"/"off" for a
// check box, radio or checkable item, a combo box's current text, a lamp's
// colour name, a gauge's value, a list's current item, a tab's caption; a
// cell of a table or list with row and column. Nothing when the control
// shows no text (or has no such cell).
std::optional<QString> ControlText(QObject* control, int row = -1, int column = -1);

// Every named control of the window that shows a value (labels, edits,
// check boxes and radios, combo boxes, lamps, gauges and progress bars, the
// cells of tables and lists as NAME[row,col]), in the window's order, with
// its text.
std::vector<std::pair<QString, QString>> WindowValues(QWidget* window);

// Sets a control to a value as the operator would: an edit receives the
// value typed and is then left (its check on leaving runs); a check box or
// radio is turned "on" or "off"; a combo box, list or tab gets the item of
// that text (an editable combo box without it takes the text typed).
QString SetControl(QObject* control, const QString& value);

// Clicks a button, or triggers an action after opening the menus above it.
QString ClickControl(QObject* control);

// Triggers the visible menu item at a path of menu texts ("Help/About...";
// '&' is ignored, so is a missing "..." at the end; "//" is a slash in a
// text), opening each menu on the way so that its items are set for now.
// The item is found and checked at once; trigger() runs it, which can
// open a modal window.
QString FindMenuItem(QMenuBar* bar, const QString& path, QAction** item);

// The name of a lamp colour ("red", "green", "grey", ...).
QString ColourName(const QColor& colour);

// A text on one line: line breaks as "\n".
QString OneLine(QString text);
