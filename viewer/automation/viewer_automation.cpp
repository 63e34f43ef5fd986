/*
 * Turns the automation options into work done after start-up. ReadOptions checks --open,
 * --screenshot-window, --replay and --script, and parses the script at once so that a bad one
 * stops the viewer before it starts. Start then queues the replay, each window to open and the
 * script on the event loop, in that order. SavePictures grabs the named windows when main takes
 * its own picture. _exitCode stays -1 until something ends the viewer. Every queued call checks it
 * first, so after one failure the remaining calls do nothing, and ExitCode falls back to the event
 * loop's result while it is still -1.
 */
#include "viewer_automation.h"

#include "script_runner.h"
#include "viewer/main/form_main.h"

#include <QCommandLineParser>
#include <QFile>
#include <QPixmap>
#include <QTextStream>

namespace {

// Every option or picture error goes to stderr as one line, prefixed with the viewer's name.
void Complain(const QString& text)
{
    QTextStream(stderr) << "VY_ZELView: " << text << '\n';
}

} // namespace

ViewerAutomation::ViewerAutomation()
    : _openOption(QStringLiteral("open"),
                  QStringLiteral("After start-up, open the window NAME as its menu item does "
                                 "(repeatable)."),
                  QStringLiteral("NAME")),
      _pictureOption(QStringLiteral("screenshot-window"),
                     QStringLiteral("Save a picture of the window NAME to FILE (PNG) when "
                                    "--screenshot takes the main window's (repeatable)."),
                     QStringLiteral("NAME=FILE")),
      _scriptOption(QStringLiteral("script"),
                    QStringLiteral("Run the script FILE after start-up while data keeps "
                                   "arriving; exit code 0 when it passed, 3 when an expect or "
                                   "wait-for failed, 2 on a script error."),
                    QStringLiteral("FILE")),
      _replayOption(QStringLiteral("replay"),
                    QStringLiteral("After start-up, replay the recorded log FILE as File > "
                                   "Replay Log... does (before --open and --script)."),
                    QStringLiteral("FILE"))
{
}

ViewerAutomation::~ViewerAutomation() = default;

void ViewerAutomation::AddOptions(QCommandLineParser& parser) const
{
    parser.addOptions({_openOption, _pictureOption, _scriptOption, _replayOption});
}

bool ViewerAutomation::ReadOptions(const QCommandLineParser& parser)
{
    _open = parser.values(_openOption);
    _replay = parser.value(_replayOption);
    for (const QString& value : parser.values(_pictureOption)) {
        // The first '=' splits the value, and it may be neither the first nor the last character.
        // "main=a.png" splits at 4 into "main" and "a.png". "=a.png" and "main=" are refused, and
        // "a=b=c" gives window "a" and file "b=c".
        const qsizetype equals = value.indexOf(QLatin1Char('='));
        if (equals <= 0 || equals + 1 == value.size()) {
            Complain(QStringLiteral("--screenshot-window needs NAME=FILE, not \"%1\"").arg(value));
            return false;
        }
        _pictures.emplace_back(value.left(equals), value.mid(equals + 1));
    }
    // Without --script the options read so far are complete, and _hasScript stays false, so Start
    // queues no script.
    if (!parser.isSet(_scriptOption))
        return true;

    const QString path = parser.value(_scriptOption);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Complain(QStringLiteral("cannot read the script %1").arg(path));
        return false;
    }
    ScriptError error;
    // The whole file is read as UTF-8 and parsed in one go; a parse error is reported with its
    // script line, and start-up is refused.
    std::optional<std::vector<ScriptStep>> steps =
        ParseScript(QString::fromUtf8(file.readAll()), &error);
    if (!steps) {
        QTextStream(stderr) << "script: line " << error.line << ": " << error.message << '\n';
        return false;
    }
    _steps = std::move(*steps);
    _hasScript = true;
    return true;
}

void ViewerAutomation::Start(TFormMain& main)
{
    // Queued, in order: a modal window opened here runs its own event loop,
    // in which the rest still happens.
    if (!_replay.isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this, &main] {
                QString error;
                // Skipped once something has set the exit code. A replay that cannot start sets 2
                // and asks the viewer to end, which turns the queued --open and --script calls
                // into no-ops.
                if (_exitCode < 0 && !main.StartReplay(_replay, &error)) {
                    Complain(QStringLiteral("--replay: cannot replay %1: %2").arg(_replay, error));
                    _exitCode = kScriptError;
                    emit endRequested();
                }
            },
            Qt::QueuedConnection);
    // One queued call per name, with the name captured by value. A modal window opened by one call
    // runs its own event loop, in which the following calls still happen.
    for (const QString& name : _open)
        QMetaObject::invokeMethod(
            this,
            [this, &main, name] {
                if (_exitCode >= 0)
                    return;
                // "main" is the main window itself, shown directly rather than opened through a
                // menu.
                if (name == QLatin1String("main")) {
                    main.show();
                    return;
                }
                // The name is checked with WindowOf before OpenWindow is called, so an unknown
                // name ends the run with exit code 2 instead of being ignored.
                if (!main.WindowOf(name)) {
                    Complain(QStringLiteral("--open: unknown window %1").arg(name));
                    _exitCode = kScriptError;
                    emit endRequested();
                    return;
                }
                main.OpenWindow(name);
            },
            Qt::QueuedConnection);
    if (_hasScript)
        QMetaObject::invokeMethod(
            this,
            [this, &main] {
                if (_exitCode < 0)
                    RunScript(main);
            },
            Qt::QueuedConnection);
}

void ViewerAutomation::RunScript(TFormMain& main)
{
    // The steps are moved into the runner, which this object owns from then on.
    _runner = std::make_unique<ScriptRunner>(main, std::move(_steps));
    // A finish with endViewer false leaves _exitCode at -1, so the program later reports the event
    // loop's result. Only a quit or a failure records the script's code and ends the viewer.
    connect(_runner.get(), &ScriptRunner::finished, this, [this](int exitCode, bool endViewer) {
        if (!endViewer)
            return; // the operator takes over
        _exitCode = exitCode;
        emit endRequested();
    });
    _runner->Start();
}

bool ViewerAutomation::SavePictures(TFormMain& main)
{
    bool saved = true;
    for (const auto& [name, file] : _pictures) {
        QWidget* window = ScriptRunner::FindWindow(main, name);
        if (!window) {
            Complain(QStringLiteral("--screenshot-window: unknown window %1").arg(name));
            saved = false;
        } else if (!window->grab().save(file, "PNG")) {
            Complain(QStringLiteral("cannot write %1").arg(file));
            saved = false;
        }
    }
    // A code already above zero is kept, for instance 3 from a failed expect. A pass (0) or no
    // code yet (-1) becomes 2.
    if (!saved && _exitCode <= 0)
        _exitCode = kScriptError;
    return saved;
}

int ViewerAutomation::ExitCode(int eventLoopResult) const
{
    // -1 means the automation ended nothing, so the event loop's own result is the program's.
    return _exitCode >= 0 ? _exitCode : eventLoopResult;
}
