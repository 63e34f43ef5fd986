#pragma once

#include "automation_script.h"

#include <QCommandLineOption>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QCommandLineParser;
class ScriptRunner;
class TFormMain;

// The viewer's options for running it without a mouse:
//   --open NAME                   open a window after start-up (repeatable)
//   --screenshot-window NAME=FILE a picture of a window, taken with the main
//                                 window's (repeatable)
//   --script FILE                 run a script after start-up
//   --replay FILE                 replay a recorded log after start-up
// main() adds the options, reads them, starts the automation once the
// start-up windows exist and asks for the pictures when it takes its own.
class ViewerAutomation : public QObject
{
    Q_OBJECT
public:
    ViewerAutomation();
    ~ViewerAutomation() override;

    void AddOptions(QCommandLineParser& parser) const;
    // False, with the reason on stderr, when an option is wrong or the
    // script cannot be read or has an error.
    bool ReadOptions(const QCommandLineParser& parser);

    // After start-up: opens the windows asked for, then starts the script
    // (each from the event loop, so a modal window does not hold the rest).
    void Start(TFormMain& main);
    // Saves the pictures asked for; false (reported on stderr, and the exit
    // code then 2) when one cannot be taken.
    bool SavePictures(TFormMain& main);
    // The program's exit code: the script's once it ended the viewer (or
    // an option named no window), else the event loop's.
    int ExitCode(int eventLoopResult) const;

signals:
    // The viewer should end now (the script quit or failed).
    void endRequested();

private:
    void RunScript(TFormMain& main);

    QCommandLineOption _openOption;
    QCommandLineOption _pictureOption;
    QCommandLineOption _scriptOption;
    QCommandLineOption _replayOption;
    QStringList _open;
    QString _replay;
    std::vector<std::pair<QString, QString>> _pictures; // window, file
    bool _hasScript = false;
    std::vector<ScriptStep> _steps;
    std::unique_ptr<ScriptRunner> _runner;
    int _exitCode = -1; // set when the automation ended the viewer
};
