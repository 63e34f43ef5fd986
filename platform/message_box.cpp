/*
 * Maps the program's message-box requests onto QMessageBox and returns Windows-style answer
 * numbers. Hooks let tests answer boxes and count beeps instead. Two function-local statics hold
 * the installed responder and the beep hook. The Set functions swap them and return the previous
 * one, which the scoped test helpers restore when destroyed. ButtonsOf is the single table from a
 * button set to Qt buttons and answers, so ShowMessageBox, DefaultAnswer and ButtonAnswers agree
 * on order and on the default.
 */
#include "message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <array>

namespace {

MessageBoxResponder& Responder()
{
    static MessageBoxResponder responder;
    return responder;
}

BeepHook& CurrentBeepHook()
{
    static BeepHook hook;
    return hook;
}

// Up to three buttons, left to right, each paired with its answer. Only the first count slots are
// meaningful.
struct ButtonSet {
    std::array<QMessageBox::StandardButton, 3> buttons;
    std::array<int, 3> answers;
    int count;
};

ButtonSet ButtonsOf(BoxButtons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case BoxButtons::Ok:
        return {{B::Ok}, {kIdOk}, 1};
    case BoxButtons::OkCancel:
        return {{B::Ok, B::Cancel}, {kIdOk, kIdCancel}, 2};
    case BoxButtons::AbortRetryIgnore:
        return {{B::Abort, B::Retry, B::Ignore}, {kIdAbort, kIdRetry, kIdIgnore}, 3};
    case BoxButtons::YesNoCancel:
        return {{B::Yes, B::No, B::Cancel}, {kIdYes, kIdNo, kIdCancel}, 3};
    case BoxButtons::YesNo:
        return {{B::Yes, B::No}, {kIdYes, kIdNo}, 2};
    case BoxButtons::RetryCancel:
        return {{B::Retry, B::Cancel}, {kIdRetry, kIdCancel}, 2};
    }
    // Reached only for a value outside the enumeration, which is treated as a lone OK box.
    return {{B::Ok}, {kIdOk}, 1};
}

QMessageBox::Icon IconOf(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

int DefaultIndex(const MessageBoxRequest& request, const ButtonSet& set)
{
    // A default past the last button falls back to the first, as the
    // platform's boxes do.
    const int index = request.defaultButton - 1;
    // For example, defaultButton 3 on a YesNo box gives index 2, which is not below count 2, so
    // index 0 (Yes) is used. A defaultButton of 0 also lands on 0.
    return index >= 0 && index < set.count ? index : 0;
}

} // namespace

QString ApplicationTitle(const QString& suffix)
{
    return QGuiApplication::applicationDisplayName() + suffix;
}

int DefaultAnswer(const MessageBoxRequest& request)
{
    const ButtonSet set = ButtonsOf(request.buttons);
    return set.answers[DefaultIndex(request, set)];
}

std::vector<int> ButtonAnswers(BoxButtons buttons)
{
    const ButtonSet set = ButtonsOf(buttons);
    return {set.answers.begin(), set.answers.begin() + set.count};
}

MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder)
{
    MessageBoxResponder previous = std::move(Responder());
    Responder() = std::move(responder);
    return previous;
}

int ShowMessageBox(const MessageBoxRequest& given)
{
    // Works on a copy so that the empty caption can be filled in. A responder therefore sees the
    // resolved caption.
    MessageBoxRequest request = given;
    if (request.caption.isEmpty())
        request.caption = ApplicationTitle();
    if (Responder())
        return Responder()(request);

    const ButtonSet set = ButtonsOf(request.buttons);
    QMessageBox box(IconOf(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    request.owner);
    // Plain text, so characters that look like markup are shown as typed.
    box.setTextFormat(Qt::PlainText);
    // Keeps the buttons Qt creates so that the clicked one can be mapped back, by position, to its
    // answer in the set.
    QAbstractButton* pressed[3] = {};
    for (int i = 0; i < set.count; ++i)
        pressed[i] = box.addButton(set.buttons[i]);
    // addButton with a standard button creates a push button, so the downcast holds.
    box.setDefaultButton(static_cast<QPushButton*>(pressed[DefaultIndex(request, set)]));
    // Task-modal boxes block the whole program; others only their owner.
    // (Modality first: setting it resets the stay-on-top flag.)
    box.setWindowModality(request.taskModal || !request.owner ? Qt::ApplicationModal
                                                              : Qt::WindowModal);
    if (request.topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
    // Null when the box was closed without pressing a button, in which case the first loop finds
    // no match.
    QAbstractButton* clicked = box.clickedButton();
    for (int i = 0; i < set.count; ++i)
        if (clicked == pressed[i])
            return set.answers[i];
    // Closed without a button (Escape or the title bar): the platform's boxes
    // answer Cancel where there is one, otherwise OK.
    for (int i = 0; i < set.count; ++i)
        if (set.answers[i] == kIdCancel)
            return kIdCancel;
    return set.answers[0];
}

ScopedMessageBoxResponder::ScopedMessageBoxResponder()
{
    // The box is recorded first, then the handler runs, then the answer is taken. A handler may
    // therefore queue the answer this very box receives.
    _previous = SetMessageBoxResponder([this](const MessageBoxRequest& request) {
        _boxes.push_back(request);
        if (_handler)
            _handler(request);
        if (!_answers.empty()) {
            const int answer = _answers.front();
            _answers.erase(_answers.begin());
            return answer;
        }
        // With nothing queued, each box gets its default button's answer, as if Enter had been
        // pressed.
        return DefaultAnswer(request);
    });
}

ScopedMessageBoxResponder::~ScopedMessageBoxResponder()
{
    SetMessageBoxResponder(std::move(_previous));
}

BeepHook SetBeepHook(BeepHook hook)
{
    BeepHook previous = std::move(CurrentBeepHook());
    CurrentBeepHook() = std::move(hook);
    return previous;
}

// A hook replaces the sound entirely. Without one, the beep sounds only when the application
// object is a QApplication, so runs without widgets stay silent.
void WarningBeep()
{
    if (CurrentBeepHook()) {
        CurrentBeepHook()();
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

void PlayNamedSound(const QString&)
{
    // Named system sounds are not available to us; the beep stands in.
    WarningBeep();
}

ScopedBeepCounter::ScopedBeepCounter()
{
    // Each beep while this object lives increments the count. The lambda captures this, so the
    // object must not move, and copying is deleted.
    _previous = SetBeepHook([this] { ++_count; });
}

ScopedBeepCounter::~ScopedBeepCounter()
{
    SetBeepHook(std::move(_previous));
}
