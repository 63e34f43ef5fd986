#pragma once

#include "window_list.h"
#include "window_names.h"

#include <QString>

// What the main window needs of the message log. The message log window
// (kFormMessageLog) implements it next to its TFormZelView
// base; the main window finds it among the created windows by that name,
// and does without it while it does not exist.
class IMessageLog
{
public:
    virtual ~IMessageLog() = default;

    // Adds a dated line ("Connected as controller to 127.0.0.1").
    virtual void Add_line(const QString& line) = 0;
    // False while lines were added since the last save or reset.
    virtual bool Saved() const = 0;
    // Asks for a file (in ViewerOptions::dataDir) and writes the log;
    // false when cancelled or not written.
    virtual bool Save_message_log() = 0;
    // WM_NOTICE_ERROR (0x87D3) or WM_NOTICE_INFO (0x87D4) with a string id,
    // as the main window receives them: log the text and show one box at a
    // time per kind.
    virtual void HandleNotice(unsigned message, unsigned stringId) = 0;
};

inline IMessageLog* FindMessageLog(const WindowList& windows)
{
    return windows.Find<IMessageLog>(QString::fromLatin1(kFormMessageLog));
}
