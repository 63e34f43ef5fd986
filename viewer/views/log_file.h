#pragma once

#include <QString>

class QListWidget;
class QWidget;
struct ViewerOptions;

// Saving a window's list as a text log, as the message log does: one place
// for the file dialog and the file's form.

// Asks where to save (text files, ".txt" added, overwrite confirmed),
// starting in the data folder and remembering the folder chosen. Empty when
// the operator cancels.
QString AskLogPath(QWidget* owner, ViewerOptions& options);

// Writes the list's lines as shown, CR LF after each, in the system's code
// page; the earlier file is replaced only once the whole log is written. A
// failure is told in a box with that caption.
bool WriteListLog(const QListWidget& list, const QString& path, QWidget* owner,
                  const QString& caption);
