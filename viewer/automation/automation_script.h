#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>
#include <vector>

// The viewer's script language: one command per line, blank lines and lines
// starting with '#' skipped.
//   open WINDOW                  menu TEXT/TEXT/...
//   click WINDOW.CONTROL         set WINDOW.CONTROL VALUE
//   wait SECONDS                 wait-for WINDOW.CONTROL REGEX [SECONDS]
//   wait-file FILE [SECONDS]
//   expect WINDOW.CONTROL REGEX  print WINDOW.CONTROL
//   dump WINDOW                  answer BUTTON
//   shot WINDOW FILE             quit
// Replaying a log (File > Replay Log...):
//   replay FILE                  replay-close
//   replay-play                  replay-pause
//   replay-speed FACTOR|max      (max: as fast as possible)
//   replay-seek POSITION         replay-wait POSITION [SECONDS]
// A POSITION is seconds from the log's start, or a share of the log written
// as a percentage ("50%"); a seek to a share waits for the whole log to be
// indexed first. replay-wait waits until the replay has reached the position
// (or the log's end).
// WINDOW is a window's name or "main"; CONTROL an objectName inside it, a
// cell of a table or list written CONTROL[row,col]. A REGEX may be written
// between slashes; it matches anywhere in the text unless anchored.
// wait-file waits until FILE exists: a program driving the viewer from
// outside says by it when the next steps may run.

enum class ScriptCommand {
    Open,
    Menu,
    Click,
    Set,
    Wait,
    WaitFor,
    WaitFile,
    Expect,
    Print,
    Dump,
    Answer,
    Shot,
    Quit,
    Replay,
    ReplayClose,
    ReplayPlay,
    ReplayPause,
    ReplaySpeed,
    ReplaySeek,
    ReplayWait,
};

// A control of a window as the script names it.
struct ControlRef {
    QString window;
    QString control; // objectName
    int row = -1;    // a cell, when both are set
    int column = -1;

    bool IsCell() const { return row >= 0; }
    // As written: WINDOW.CONTROL or WINDOW.CONTROL[row,col].
    QString Text() const;
};

struct ScriptStep {
    int line = 0;
    ScriptCommand command = ScriptCommand::Quit;
    QString window;    // open, dump, shot
    ControlRef target; // click, set, wait-for, expect, print
    QString text;      // menu path, value to set, pattern as written, file
    QRegularExpression pattern;
    double seconds = 0; // wait, wait-for, wait-file
    int answer = 0;     // answer: the box answer (kIdYes, ...)
    // replay-speed: the factor (0: as fast as possible); replay-seek and
    // replay-wait: seconds from the start, or a share when `share` is set.
    double position = 0;
    bool share = false;
};

struct ScriptError {
    int line = 0;
    QString message;
};

constexpr double kDefaultWaitForSeconds = 10.0;
// How long a seek to a share of the log waits for its index.
constexpr double kReplayIndexWaitSeconds = 60.0;

// The steps of a script, or nothing with the first error.
std::optional<std::vector<ScriptStep>> ParseScript(const QString& script, ScriptError* error);

// The answer of a box button by its name (Yes, No, OK, Cancel, Abort, Retry,
// Ignore; any case), 0 for another name; and the name of an answer.
int BoxAnswerOf(const QString& name);
QString BoxAnswerName(int answer);
