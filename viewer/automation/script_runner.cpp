/*
 * Runs a parsed script against the viewer, at most one step per timer tick. State shared between
 * Tick, Run and OnBox: _next indexes the next step, _waiting points at a step being polled,
 * _actionPending is set while a queued action has not yet started, and _answers holds the queued
 * box answers. Start installs a message-box responder whose boxes go to OnBox, then starts the
 * timer. Fail and Finish end the run once, emitting finished with the exit code and whether the
 * viewer should end.
 */
#include "script_runner.h"

#include "control_access.h"
#include "message_box.h"
#include "viewer/main/form_main.h"
#include "viewer/main/replay_session.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

// Both the pace between steps and the polling interval of every wait.
constexpr int kTickMs = 10;

void WriteLine(FILE* stream, const QString& line)
{
    // Flushed after each line, so a program reading the output sees each line as it is written.
    QTextStream text(stream);
    text << line << '\n';
    text.flush();
}

} // namespace

ScriptRunner::ScriptRunner(TFormMain& main, std::vector<ScriptStep> steps, QObject* parent)
    : QObject(parent), _main(main), _steps(std::move(steps))
{
    // Standard output and error by default; SetOutput replaces both.
    _out = [](const QString& line) { WriteLine(stdout, line); };
    _err = [](const QString& line) { WriteLine(stderr, line); };
    _timer.setInterval(kTickMs);
    connect(&_timer, &QTimer::timeout, this, &ScriptRunner::Tick);
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::SetOutput(Output out, Output err)
{
    _out = std::move(out);
    _err = std::move(err);
}

void ScriptRunner::Start()
{
    _running = true;
    // From here on, message boxes are answered through OnBox instead of waiting for the operator.
    _responder = std::make_unique<ScopedMessageBoxResponder>();
    _responder->onBox([this](const MessageBoxRequest& request) { OnBox(request); });
    _timer.start();
}

QWidget* ScriptRunner::FindWindow(TFormMain& main, const QString& name)
{
    // "main" is always the main form. Otherwise a visible top-level widget of that name is
    // preferred over a hidden one, and if there is none, the main form's WindowOf is asked.
    if (name == QLatin1String("main"))
        return &main;
    QWidget* hidden = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != name)
            continue;
        if (w->isVisible())
            return w;
        if (!hidden)
            hidden = w;
    }
    return hidden ? hidden : main.WindowOf(name);
}

void ScriptRunner::Tick()
{
    // No step starts while a queued action has not begun.
    if (!_running || _actionPending)
        return;
    if (_waiting) {
        const ScriptStep& step = *_waiting;
        // For example, seconds 2.5 gives a 2500 ms limit.
        const bool timeUp = _waitClock.elapsed() >= qint64(step.seconds * 1000.0);
        if (step.command == ScriptCommand::Wait) {
            if (timeUp)
                _waiting = nullptr;
            return;
        }
        if (step.command == ScriptCommand::ReplaySeek ||
            step.command == ScriptCommand::ReplayWait) {
            ReplaySession* replay = _main.Replay();
            // A missing replay is an error; a step that is done lets the script go on.
            if (!replay || ReplayStepDone(step, *replay)) {
                _waiting = nullptr;
                if (!replay)
                    Fail(step, kScriptError, QStringLiteral("no log is replayed"));
                return;
            }
            if (!timeUp)
                return;
            _waiting = nullptr;
            Fail(step, kScriptFailed,
                 step.command == ScriptCommand::ReplaySeek
                     ? QStringLiteral("the log was not indexed in time")
                     : QStringLiteral("the replay is at %1 s, not at the position in time")
                           .arg(replay->CurrentTime() - replay->StartTime(), 0, 'f', 3));
            return;
        }
        if (step.command == ScriptCommand::WaitFile) {
            if (QFileInfo::exists(step.text)) {
                _waiting = nullptr;
                return;
            }
            if (timeUp) {
                _waiting = nullptr;
                Fail(step, kScriptFailed, QStringLiteral("%1 did not appear").arg(step.text));
            }
            return;
        }
        QString text;
        bool known = false;
        // A control missing while waiting is not a failure until time is up; known then tells a
        // wrong text (a failure) from a missing control or text (an error).
        if (Matches(step, &text, &known)) {
            _waiting = nullptr;
            return;
        }
        if (!timeUp)
            return;
        _waiting = nullptr;
        if (known)
            Fail(step, kScriptFailed,
                 QStringLiteral("%1 is \"%2\", expected /%3/")
                     .arg(step.target.Text(), OneLine(text), step.text));
        else
            Fail(step, kScriptError, text);
        return;
    }
    // Running past the last step passes without ending the viewer.
    if (_next >= _steps.size()) {
        Finish(kScriptPassed, false);
        return;
    }
    // _next is advanced first, because Run may call Tick again and must not find the same step.
    Run(_steps[_next++]);
}

QWidget* ScriptRunner::Window(const ScriptStep& step, const QString& name)
{
    QWidget* window = FindWindow(_main, name);
    if (!window)
        Fail(step, kScriptError, QStringLiteral("unknown window \"%1\"").arg(name));
    return window;
}

QObject* ScriptRunner::Control(const ScriptStep& step)
{
    // Window and Control report their own failures, so callers only return on null.
    QWidget* window = Window(step, step.target.window);
    if (!window)
        return nullptr;
    QObject* control = FindControl(window, step.target.control);
    if (!control)
        Fail(step, kScriptError,
             QStringLiteral("unknown control \"%1.%2\"")
                 .arg(step.target.window, step.target.control));
    return control;
}

bool ScriptRunner::Matches(const ScriptStep& step, QString* text, bool* known)
{
    // A control that is not there (yet) is reported, not failed, by the caller.
    *known = false;
    const ControlRef& ref = step.target;
    QWidget* window = FindWindow(_main, ref.window);
    QObject* control = window ? FindControl(window, ref.control) : nullptr;
    if (!window) {
        *text = QStringLiteral("unknown window \"%1\"").arg(ref.window);
        return false;
    }
    if (!control) {
        *text = QStringLiteral("unknown control \"%1.%2\"").arg(ref.window, ref.control);
        return false;
    }
    const std::optional<QString> shown = ControlText(control, ref.row, ref.column);
    if (!shown) {
        *text = ref.IsCell() ? QStringLiteral("%1 has no such cell").arg(ref.Text())
                             : QStringLiteral("%1 shows no text").arg(ref.Text());
        return false;
    }
    *known = true;
    *text = *shown;
    // The pattern matches anywhere in the text unless it is anchored.
    return step.pattern.match(*shown).hasMatch();
}

void ScriptRunner::Act(const ScriptStep& step, std::function<QString()> action)
{
    // The action is queued so it runs from the event loop after this tick returns. _steps is not
    // changed after construction, so the reference to the step stays valid.
    _actionPending = true;
    QMetaObject::invokeMethod(
        this,
        [this, &step, action = std::move(action)] {
            // Cleared before the action runs, so ticks, and with them later steps, go on while the
            // action is inside a modal window's loop.
            _actionPending = false;
            // The script may have ended between queuing the action and running it.
            if (!_running)
                return;
            // This may not return before a modal window closes; the timer
            // goes on with the script meanwhile.
            const QString error = action();
            if (!error.isEmpty() && _running)
                Fail(step, kScriptError, error);
        },
        Qt::QueuedConnection);
}

void ScriptRunner::Run(const ScriptStep& step)
{
    switch (step.command) {
    case ScriptCommand::Open:
        Act(step, [this, &step]() -> QString {
            if (step.window == QLatin1String("main")) {
                if (_main.isMinimized())
                    _main.showNormal();
                _main.show();
                _main.raise();
                _main.activateWindow();
                return {};
            }
            if (!_main.WindowOf(step.window))
                return QStringLiteral("unknown window \"%1\"").arg(step.window);
            _main.OpenWindow(step.window);
            return {};
        });
        return;
    case ScriptCommand::Menu:
        Act(step, [this, &step]() -> QString {
            QAction* item = nullptr;
            const QString error = FindMenuItem(_main.MainMenu1, step.text, &item);
            if (!error.isEmpty())
                return error;
            item->trigger();
            return {};
        });
        return;
    case ScriptCommand::Click:
    case ScriptCommand::Set:
        Act(step, [this, &step]() -> QString {
            // Control has already reported a failure, so an empty answer here avoids a second
            // report.
            QPointer<QObject> control = Control(step);
            if (!control)
                return {}; // reported
            const QString error = step.command == ScriptCommand::Click
                                      ? ClickControl(control)
                                      : SetControl(control, step.text);
            // The control's name as written is put in front, e.g. "settings.Gain is disabled".
            return error.isEmpty() ? error : step.target.Text() + QLatin1Char(' ') + error;
        });
        return;
    case ScriptCommand::Wait:
    case ScriptCommand::WaitFor:
    case ScriptCommand::WaitFile:
        // Tick is called at once, so a condition that already holds passes without waiting for
        // another tick.
        _waiting = &step;
        _waitClock.start();
        Tick();
        return;
    // Checked once, without waiting, unlike wait-for.
    case ScriptCommand::Expect: {
        QString text;
        bool known = false;
        if (Matches(step, &text, &known))
            return;
        if (known)
            Fail(step, kScriptFailed,
                 QStringLiteral("%1 is \"%2\", expected /%3/")
                     .arg(step.target.Text(), OneLine(text), step.text));
        else
            Fail(step, kScriptError, text);
        return;
    }
    case ScriptCommand::Print: {
        QObject* control = Control(step);
        if (!control)
            return;
        const std::optional<QString> text =
            ControlText(control, step.target.row, step.target.column);
        if (!text) {
            Fail(step, kScriptError,
                 step.target.IsCell()
                     ? QStringLiteral("%1 has no such cell").arg(step.target.Text())
                     : QStringLiteral("%1 shows no text").arg(step.target.Text()));
            return;
        }
        _out(step.target.Text() + QStringLiteral(" = ") + OneLine(*text));
        return;
    }
    case ScriptCommand::Dump: {
        QWidget* window = Window(step, step.window);
        if (!window)
            return;
        for (const auto& [name, text] : WindowValues(window))
            _out(step.window + QLatin1Char('.') + name + QStringLiteral(" = ") + OneLine(text));
        return;
    }
    case ScriptCommand::Answer:
        // Only queued here; OnBox takes answers in order from the next boxes shown, so an answer
        // must come before the step that raises its box.
        _answers.push_back(&step);
        return;
    case ScriptCommand::Shot: {
        QWidget* window = Window(step, step.window);
        if (window && !window->grab().save(step.text, "PNG"))
            Fail(step, kScriptError, QStringLiteral("cannot write %1").arg(step.text));
        return;
    }
    case ScriptCommand::Quit:
        // Quitting passes and ends the viewer.
        Finish(kScriptPassed, true);
        return;
    case ScriptCommand::Replay:
        Act(step, [this, &step]() -> QString {
            QString error;
            return _main.StartReplay(step.text, &error)
                       ? QString()
                       : QStringLiteral("cannot replay %1: %2").arg(step.text, error);
        });
        return;
    case ScriptCommand::ReplayClose:
        // Needs no running replay, unlike the commands below.
        _main.CloseReplay();
        return;
    default:
        break;
    }
    // The other replay commands act on the replay running.
    ReplaySession* replay = _main.Replay();
    if (!replay) {
        Fail(step, kScriptError, QStringLiteral("no log is replayed"));
        return;
    }
    switch (step.command) {
    case ScriptCommand::ReplayPlay:
        replay->Play();
        return;
    case ScriptCommand::ReplayPause:
        replay->Pause();
        return;
    case ScriptCommand::ReplaySpeed:
        replay->SetSpeed(step.position);
        return;
    case ScriptCommand::ReplaySeek:
    case ScriptCommand::ReplayWait:
        _waiting = &step;
        _waitClock.start();
        Tick();
        return;
    default:
        return;
    }
}

// A share of the log is known only once the whole log is indexed. A time is known once the start
// is known (not NaN) and the index reaches it: with start 100 and position 30, the step waits
// while the index is incomplete and EndTime is below 130.
bool ScriptRunner::ReplayStepDone(const ScriptStep& step, ReplaySession& replay)
{
    // A share of the log is known once the whole log is indexed; a time
    // once the index has reached it.
    const double start = replay.StartTime();
    if (step.share ? !replay.IndexComplete()
                   : std::isnan(start) ||
                         (!replay.IndexComplete() && replay.EndTime() < start + step.position))
        return false;
    // The seek is made once, when the position is known, and the step is then done.
    if (step.command == ScriptCommand::ReplaySeek) {
        if (step.share)
            replay.SeekFraction(step.position);
        else
            replay.Seek(replay.StartTime() + step.position);
        return true;
    }
    const double target =
        step.share ? start + step.position * (replay.EndTime() - start) : start + step.position;
    // Reaching the end of a fully indexed log also counts as done, so a position beyond the log
    // does not wait until the timeout.
    return replay.CurrentTime() >= target || (replay.AtEnd() && replay.IndexComplete());
}

void ScriptRunner::OnBox(const MessageBoxRequest& request)
{
    // The box's default answer is used when no answer is queued or the queued one names a button
    // the box lacks.
    int answer = DefaultAnswer(request);
    const ScriptStep* refused = nullptr;
    if (!_answers.empty()) {
        const ScriptStep* step = _answers.front();
        // The queued answer is used up even when it is refused.
        _answers.pop_front();
        const std::vector<int> buttons = ButtonAnswers(request.buttons);
        if (std::find(buttons.begin(), buttons.end(), step->answer) != buttons.end())
            answer = step->answer;
        else
            refused = step;
    }
    // The box is answered before any failure is reported, so it never waits for a reply.
    _responder->QueueAnswer(answer);
    _out(QStringLiteral("box: %1 | %2 | %3")
             .arg(request.caption, OneLine(request.text), BoxAnswerName(answer)));
    if (refused && _running)
        Fail(*refused, kScriptError,
             QStringLiteral("the box \"%1\" has no button %2")
                 .arg(request.caption, BoxAnswerName(refused->answer)));
}

void ScriptRunner::Fail(const ScriptStep& step, int exitCode, const QString& message)
{
    // Only the first failure is reported; later ones find the script ended.
    if (!_running)
        return;
    _err(QStringLiteral("script: line %1: %2").arg(step.line).arg(message));
    Finish(exitCode, true);
}

void ScriptRunner::Finish(int exitCode, bool endViewer)
{
    // Repeated calls are ignored, so finished is emitted at most once.
    if (!_running)
        return;
    _running = false;
    _timer.stop();
    _waiting = nullptr;
    _exitCode = exitCode;
    // Handed over to the operator: boxes are shown again.
    if (!endViewer)
        _responder.reset();
    emit finished(exitCode, endViewer);
}
