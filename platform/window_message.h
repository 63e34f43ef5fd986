#pragma once

#include <QEvent>

#include <cstdint>

class QObject;

// The two parameters of a window message: the first is unsigned, the second
// signed, both as wide as a pointer.
using WParam = std::uintptr_t;
using LParam = std::intptr_t;

// A window message (number and two parameters) travelling as a Qt event.
class WindowMessageEvent : public QEvent
{
public:
    WindowMessageEvent(unsigned message, WParam wParam, LParam lParam)
        : QEvent(EventType()), _message(message), _wParam(wParam), _lParam(lParam)
    {
    }

    unsigned message() const { return _message; }
    WParam wParam() const { return _wParam; }
    LParam lParam() const { return _lParam; }

    // The event type registered for window messages (the same for all).
    static QEvent::Type EventType();

private:
    unsigned _message;
    WParam _wParam;
    LParam _lParam;
};

// Implemented by every object that receives window messages. The object's
// event() override passes events to DeliverWindowMessage first:
//
//     bool event(QEvent* e) override
//     {
//         return DeliverWindowMessage(this, e) || QObject::event(e);
//     }
class WindowMessageHandler
{
public:
    virtual ~WindowMessageHandler() = default;
    // Returns true when the message was handled.
    virtual bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) = 0;
};

// Hands a window-message event to the handler; false for any other event
// (and for a message the handler did not handle).
bool DeliverWindowMessage(WindowMessageHandler* handler, QEvent* event);

// Queues the message for the target's thread, behind everything already
// queued; never re-enters the target. A null target is ignored.
void PostMessage(QObject* target, unsigned message, WParam wParam, LParam lParam);

// Delivers the message to the target at once, on the calling thread; true
// when the target handled it.
bool SendMessage(QObject* target, unsigned message, WParam wParam, LParam lParam);

// The Winsock-style packing of the second parameter of socket events.
constexpr LParam MakeSelectReply(unsigned event, unsigned error)
{
    return static_cast<LParam>((error & 0xFFFFu) << 16 | (event & 0xFFFFu));
}
constexpr unsigned SelectEvent(LParam lParam)
{
    return static_cast<unsigned>(lParam) & 0xFFFFu;
}
constexpr unsigned SelectError(LParam lParam)
{
    return (static_cast<unsigned>(lParam) >> 16) & 0xFFFFu;
}
