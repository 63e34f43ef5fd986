#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

enum class BoxButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class BoxIcon { None, Error, Question, Warning, Information };

// The answer of a box: the number of the button pressed.
enum BoxAnswer : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7,
};

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString caption{}; // empty: the application title
    QString text{};    // plain text; '\n' breaks the line
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    int defaultButton = 1;  // 1, 2 or 3, counted from the left
    bool topmost = false;   // stays above other windows
    bool taskModal = false; // blocks every window of the program, not only the owner
};

// The title every box carries: the application's display name, with an
// optional suffix such as " Warning" or " Error".
QString ApplicationTitle(const QString& suffix = {});

// Shows a modal box (a nested event loop runs while it is open) and returns
// the answer. With a responder installed, the responder answers instead and
// no box appears.
int ShowMessageBox(const MessageBoxRequest& request);

// The answer a box gives when its default button is pressed.
int DefaultAnswer(const MessageBoxRequest& request);
// The answers of a box's buttons, left to right.
std::vector<int> ButtonAnswers(BoxButtons buttons);

using MessageBoxResponder = std::function<int(const MessageBoxRequest&)>;
// Installs a responder (none restores the real boxes); returns the previous one.
MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder);

// Test helper: while it lives, boxes are recorded (with the caption already
// resolved) and answered with the queued answers in order, then with each
// box's default button. A handler, if set, runs before the answer is taken.
class ScopedMessageBoxResponder
{
public:
    ScopedMessageBoxResponder();
    ~ScopedMessageBoxResponder();
    ScopedMessageBoxResponder(const ScopedMessageBoxResponder&) = delete;
    ScopedMessageBoxResponder& operator=(const ScopedMessageBoxResponder&) = delete;

    void QueueAnswer(int answer) { _answers.push_back(answer); }
    void onBox(std::function<void(const MessageBoxRequest&)> handler)
    {
        _handler = std::move(handler);
    }
    const std::vector<MessageBoxRequest>& boxes() const { return _boxes; }
    void clear() { _boxes.clear(); }

private:
    std::vector<MessageBoxRequest> _boxes;
    std::vector<int> _answers;
    std::function<void(const MessageBoxRequest&)> _handler;
    MessageBoxResponder _previous;
};

// The warning beep. A sound named by the system that cannot be played falls
// back to the same beep.
void WarningBeep();
void PlayNamedSound(const QString& name);

using BeepHook = std::function<void()>;
// Replaces the beep (none restores it); returns the previous hook.
BeepHook SetBeepHook(BeepHook hook);

// Test helper: counts beeps instead of sounding them while it lives.
class ScopedBeepCounter
{
public:
    ScopedBeepCounter();
    ~ScopedBeepCounter();
    ScopedBeepCounter(const ScopedBeepCounter&) = delete;
    ScopedBeepCounter& operator=(const ScopedBeepCounter&) = delete;
    int count() const { return _count; }

private:
    int _count = 0;
    BeepHook _previous;
};
