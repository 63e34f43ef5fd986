/*
 * Keeps one process-wide ControlsFeedback, built from the defaults on first use, and routes the
 * controls' beep and error box through it. SetControlsFeedback replaces it whole and hands back
 * the previous one, so a test can put it back afterwards.
 */
#include "controls_feedback.h"

#include "message_box.h"

#include <QWidget>

namespace {

ControlsFeedback& current()
{
    // A function-local static, built from the defaults on the first call of any function here.
    static ControlsFeedback feedback = DefaultControlsFeedback();
    return feedback;
}

} // namespace

ControlsFeedback DefaultControlsFeedback()
{
    ControlsFeedback feedback;
    feedback.beep = [] { WarningBeep(); };
    feedback.errorBox = [](QWidget* parent, const QString& title, const QString& text) {
        MessageBoxRequest request;
        request.owner = parent;
        request.caption = title;
        request.text = text;
        request.icon = BoxIcon::Error;
        // The box is shown through the message-box layer, so an installed responder can answer it
        // without it ever appearing.
        ShowMessageBox(request);
        // Not every platform hands the activation back when the box closes.
        if (parent)
            parent->window()->activateWindow();
    };
    return feedback;
}

const ControlsFeedback& CurrentControlsFeedback()
{
    return current();
}

ControlsFeedback SetControlsFeedback(ControlsFeedback feedback)
{
    // Empty members are filled from a fresh default, so ControlsBeep and ControlsErrorBox never
    // call an empty std::function.
    const ControlsFeedback fallback = DefaultControlsFeedback();
    if (!feedback.beep)
        feedback.beep = fallback.beep;
    if (!feedback.errorBox)
        feedback.errorBox = fallback.errorBox;
    // Copied before the overwrite, so the caller gets exactly what was in force.
    ControlsFeedback previous = current();
    current() = std::move(feedback);
    return previous;
}

void ControlsBeep()
{
    current().beep();
}

void ControlsErrorBox(QWidget* parent, const QString& title, const QString& text)
{
    current().errorBox(parent, title, text);
}
