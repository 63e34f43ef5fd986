#pragma once

#include "automation_script.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class ReplaySession;
class ScopedMessageBoxResponder;
class TFormMain;
struct MessageBoxRequest;

// Exit codes of a script run.
constexpr int kScriptPassed = 0;
constexpr int kScriptError = 2;  // unknown command, window or control; a step that cannot be done
constexpr int kScriptFailed = 3; // an expect or wait-for did not hold

// Runs a script in the viewer while its data keeps arriving. A timer takes
// one step at a time, so waits never hold the event loop; an action (open,
// menu, click, set) runs from a queued call of its own, so an action that
// opens a modal window leaves the timer free to go on with the next steps
// inside the window's own event loop.
//
// While the script runs, every message box is answered without being shown
// (with the answer the script queued, else the box's default button) and
// printed as "box: CAPTION | TEXT | BUTTON".
class ScriptRunner : public QObject
{
    Q_OBJECT
public:
    using Output = std::function<void(const QString& line)>;

    ScriptRunner(TFormMain& main, std::vector<ScriptStep> steps, QObject* parent = nullptr);
    ~ScriptRunner() override;

    // Where printed lines and error lines go (stdout and stderr by default).
    void SetOutput(Output out, Output err);

    void Start();
    bool Running() const { return _running; }
    // The result once finished: kScriptPassed, kScriptError or kScriptFailed.
    int ExitCode() const { return _exitCode; }

    // The window a script names: "main", a window open now by its name (a
    // modal dialog such as "AboutBox" included), else a window of the main
    // window's menus (created hidden if it was not yet). Null if none.
    static QWidget* FindWindow(TFormMain& main, const QString& name);

signals:
    // The script is over. endViewer: it ended with quit or failed, so the
    // viewer should end; otherwise the operator takes over.
    void finished(int exitCode, bool endViewer);

private:
    void Tick();
    void Run(const ScriptStep& step);
    // Runs an action from a queued call; the next step waits until it began.
    void Act(const ScriptStep& step, std::function<QString()> action);
    // The control a step names, or null after reporting it.
    QObject* Control(const ScriptStep& step);
    QWidget* Window(const ScriptStep& step, const QString& name);
    bool Matches(const ScriptStep& step, QString* text, bool* known);
    void Fail(const ScriptStep& step, int exitCode, const QString& message);
    void Finish(int exitCode, bool endViewer);
    void OnBox(const MessageBoxRequest& request);
    // A replay-seek or replay-wait has done what it waited for.
    bool ReplayStepDone(const ScriptStep& step, ReplaySession& replay);

    TFormMain& _main;
    std::vector<ScriptStep> _steps;
    size_t _next = 0;
    const ScriptStep* _waiting = nullptr; // a wait or wait-for in progress
    QElapsedTimer _waitClock;
    bool _actionPending = false;
    bool _running = false;
    int _exitCode = kScriptPassed;
    QTimer _timer;
    std::deque<const ScriptStep*> _answers;
    std::unique_ptr<ScopedMessageBoxResponder> _responder;
    Output _out;
    Output _err;
};
