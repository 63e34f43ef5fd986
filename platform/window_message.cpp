/*
 * Carries Windows-style messages (a number and two parameters) as one custom Qt event type. They
 * are either posted to an object's queue or sent to it at once, and DeliverWindowMessage hands
 * them to the object's WindowMessageHandler.
 */
#include "window_message.h"

#include <QCoreApplication>

QEvent::Type WindowMessageEvent::EventType()
{
    // Registered once, on first use, and shared by every message number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool DeliverWindowMessage(WindowMessageHandler* handler, QEvent* event)
{
    if (!handler || event->type() != WindowMessageEvent::EventType())
        return false;
    const auto* message = static_cast<WindowMessageEvent*>(event);
    const bool handled =
        handler->HandleWindowMessage(message->message(), message->wParam(), message->lParam());
    // Storing the handler's result as the event's acceptance is what lets SendMessage report it.
    event->setAccepted(handled);
    return handled;
}

void PostMessage(QObject* target, unsigned message, WParam wParam, LParam lParam)
{
    if (target)
        QCoreApplication::postEvent(target, new WindowMessageEvent(message, wParam, lParam));
}

bool SendMessage(QObject* target, unsigned message, WParam wParam, LParam lParam)
{
    if (!target)
        return false;
    // Whether it was handled is the event's acceptance: the target's
    // event() may report any unknown user event as processed.
    WindowMessageEvent event(message, wParam, lParam);
    // A new QEvent starts accepted, so acceptance is cleared first. Otherwise an unhandled message
    // would read as handled.
    event.setAccepted(false);
    QCoreApplication::sendEvent(target, &event);
    return event.isAccepted();
}
