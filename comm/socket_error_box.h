#pragma once

class QWidget;

// The warning box of a receiver's socket error: caption "ZEL Communications
// Error" (string 11100) and the error's text, task-modal. Nothing is shown
// while a box of the same guard is open; returns whether a box was shown.
bool ShowSocketErrorBox(QWidget* owner, int code, bool& boxOpen);
