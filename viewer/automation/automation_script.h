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
    Quit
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
};

struct ScriptError {
    int line = 0;
    QString message;
};

constexpr double kDefaultWaitForSeconds = 10.0;

// The steps of a script, or nothing with the first error.
std::optional<std::vector<ScriptStep>> ParseScript(const QString& script, ScriptError* error);

// The answer of a box button by its name (Yes, No, OK, Cancel, Abort, Retry,
// Ignore; any case), 0 for another name; and the name of an answer.
int BoxAnswerOf(const QString& name);
QString BoxAnswerName(int answer);
