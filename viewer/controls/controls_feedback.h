#pragma once

#include <QString>

#include <functional>

class QWidget;

// The beep and the error boxes of the input controls. The controls do not
// show boxes themselves: the program routes these to its message-box layer,
// and tests replace them with recorders so that nothing modal ever opens.
struct ControlsFeedback {
    std::function<void()> beep;
    std::function<void(QWidget* parent, const QString& title, const QString& text)> errorBox;
};

// The feedback in force; a member left empty falls back to the default.
const ControlsFeedback& CurrentControlsFeedback();

// Installs new feedback and returns the previous one, so a caller can restore it.
ControlsFeedback SetControlsFeedback(ControlsFeedback feedback);

// The warning beep and an error box of the platform layer (answered by its
// test responder in tests).
ControlsFeedback DefaultControlsFeedback();

// Shorthands used by the controls.
void ControlsBeep();
void ControlsErrorBox(QWidget* parent, const QString& title, const QString& text);
