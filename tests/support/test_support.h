#pragma once

#include "window_message.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

// Runs the event loop until the condition holds or the limit passes;
// returns the condition's last value.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// Runs the event loop until nothing more is queued (posted events only).
void DrainEvents();

// Records every window message it receives.
class MessageRecorder : public QObject, public WindowMessageHandler
{
public:
    struct Entry {
        unsigned message;
        WParam wParam;
        LParam lParam;
    };

    bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) override
    {
        entries.push_back({message, wParam, lParam});
        return true;
    }
    std::vector<Entry> Of(unsigned message) const;

    std::vector<Entry> entries;

protected:
    bool event(QEvent* e) override { return DeliverWindowMessage(this, e) || QObject::event(e); }
};

// The bytes of a record as ZEL sends it: envelope, data, zero pad, checksum
// and end mark. For a group the tags are zero with time types 0x02 and
// distance type 1.
std::vector<unsigned char> GroupImage(unsigned short number,
                                      const std::vector<unsigned char>& data);
std::vector<unsigned char> MessageImage(unsigned short number, unsigned short transaction,
                                        const std::vector<unsigned char>& data);

void Append(std::vector<unsigned char>& to, const std::vector<unsigned char>& bytes);

// GoogleTest prints QStrings as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
