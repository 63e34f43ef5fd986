/*
 * Turns the text of a viewer automation script into ScriptStep values, one per line that is
 * neither blank nor a "#" comment. Parsing stops at the first bad line, whose 1-based number and
 * message go into ScriptError. Each line's first word is looked up in kCommands, which also gives
 * the usage text for errors; the rest is split again into a first word and a tail, read according
 * to the command. Controls, seconds and replay positions go through the parsers in the anonymous
 * namespace, and wait-for and expect patterns are compiled here, so a bad regular expression is
 * reported before any step runs. kAnswers maps message-box button names to their ids both ways.
 */
#include "automation_script.h"

#include "message_box.h"

#include <QStringList>

#include <cmath>

namespace {

struct CommandName {
    const char* name;
    ScriptCommand command;
    const char* usage;
};

// Looked up by exact, case-sensitive comparison of the first word, so "Open" is an unknown
// command.
constexpr CommandName kCommands[] = {
    {"open", ScriptCommand::Open, "open WINDOW"},
    {"menu", ScriptCommand::Menu, "menu TEXT/TEXT/..."},
    {"click", ScriptCommand::Click, "click WINDOW.CONTROL"},
    {"set", ScriptCommand::Set, "set WINDOW.CONTROL VALUE"},
    {"wait", ScriptCommand::Wait, "wait SECONDS"},
    {"wait-for", ScriptCommand::WaitFor, "wait-for WINDOW.CONTROL REGEX [SECONDS]"},
    {"wait-file", ScriptCommand::WaitFile, "wait-file FILE [SECONDS]"},
    {"expect", ScriptCommand::Expect, "expect WINDOW.CONTROL REGEX"},
    {"print", ScriptCommand::Print, "print WINDOW.CONTROL"},
    {"dump", ScriptCommand::Dump, "dump WINDOW"},
    {"answer", ScriptCommand::Answer, "answer BUTTON"},
    {"shot", ScriptCommand::Shot, "shot WINDOW FILE"},
    {"quit", ScriptCommand::Quit, "quit"},
    {"replay", ScriptCommand::Replay, "replay FILE"},
    {"replay-close", ScriptCommand::ReplayClose, "replay-close"},
    {"replay-play", ScriptCommand::ReplayPlay, "replay-play"},
    {"replay-pause", ScriptCommand::ReplayPause, "replay-pause"},
    {"replay-speed", ScriptCommand::ReplaySpeed, "replay-speed FACTOR|max"},
    {"replay-seek", ScriptCommand::ReplaySeek, "replay-seek SECONDS|PERCENT%"},
    {"replay-wait", ScriptCommand::ReplayWait, "replay-wait SECONDS|PERCENT% [SECONDS]"},
};

struct AnswerName {
    const char* name;
    int answer;
};

// BoxAnswerOf matches these names ignoring case; BoxAnswerName returns them as written here.
constexpr AnswerName kAnswers[] = {
    {"Yes", kIdYes},     {"No", kIdNo},       {"OK", kIdOk},         {"Cancel", kIdCancel},
    {"Abort", kIdAbort}, {"Retry", kIdRetry}, {"Ignore", kIdIgnore},
};

// The first word and the rest of a text, the rest without leading blanks.
std::pair<QString, QString> SplitFirst(const QString& text)
{
    // Any whitespace separates words: "set  A.b  x y" gives "set" and "A.b  x y".
    const qsizetype blank = text.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (blank < 0)
        return {text, QString()};
    return {text.left(blank), text.mid(blank).trimmed()};
}

bool ParseControl(const QString& text, ControlRef* ref)
{
    // The window holds no dot or blank, and the control no bracket or blank but possibly dots:
    // "Main.Edit.Text" gives window "Main" and control "Edit.Text", and "Main.Grid[2,3]" adds row
    // 2 and column 3.
    static const QRegularExpression form(
        QStringLiteral("^([^.\\s]+)\\.([^\\[\\]\\s]+)(?:\\[(\\d+),(\\d+)\\])?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    ref->window = match.captured(1);
    ref->control = match.captured(2);
    // Without a cell suffix, row and column are left as they were.
    if (match.hasCaptured(3)) {
        ref->row = match.captured(3).toInt();
        ref->column = match.captured(4).toInt();
    }
    return true;
}

bool ParseSeconds(const QString& text, double* seconds)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Zero is accepted; negative, infinite and non-numeric texts are not, and "1e3" reads as 1000.
    if (!ok || !std::isfinite(value) || value < 0)
        return false;
    *seconds = value;
    return true;
}

// Seconds from the log's start, or a percentage of it ("50%").
bool ParsePosition(const QString& text, double* position, bool* share)
{
    *share = text.endsWith(QLatin1Char('%'));
    if (!*share)
        return ParseSeconds(text, position);
    double percent = 0;
    // "50%" gives 0.5 with share set; "150%" fails, and a lone "%" leaves nothing to parse.
    if (!ParseSeconds(text.chopped(1), &percent) || percent > 100)
        return false;
    *position = percent / 100.0;
    return true;
}

} // namespace

QString ControlRef::Text() const
{
    // The reverse of ParseControl: window Main, control Grid, row 2 and column 3 give
    // "Main.Grid[2,3]".
    QString text = window + QLatin1Char('.') + control;
    if (IsCell())
        text += QStringLiteral("[%1,%2]").arg(row).arg(column);
    return text;
}

int BoxAnswerOf(const QString& name)
{
    for (const AnswerName& a : kAnswers)
        if (name.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0)
            return a.answer;
    // 0 marks an unknown name; the answer step of ParseScript rejects it.
    return 0;
}

QString BoxAnswerName(int answer)
{
    for (const AnswerName& a : kAnswers)
        if (a.answer == answer)
            return QLatin1String(a.name);
    // An id not in kAnswers is shown as its number.
    return QString::number(answer);
}

std::optional<std::vector<ScriptStep>> ParseScript(const QString& script, ScriptError* error)
{
    std::vector<ScriptStep> steps;
    // Split on LF only; trimming drops a trailing CR, and the line numbers count blank and comment
    // lines too.
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        ScriptStep step;
        step.line = index + 1;
        // Records the error and returns nullopt, which ends the whole parse and discards every
        // step parsed so far.
        const auto fail = [&](const QString& message) {
            *error = {step.line, message};
            return std::nullopt;
        };

        const auto [word, rest] = SplitFirst(line);
        const CommandName* command = nullptr;
        for (const CommandName& c : kCommands)
            if (word == QLatin1String(c.name))
                command = &c;
        if (!command)
            return fail(QStringLiteral("unknown command \"%1\"").arg(word));
        step.command = command->command;
        const QString usage = QStringLiteral("usage: ") + QLatin1String(command->usage);

        // The control and what follows it.
        const auto [first, tail] = SplitFirst(rest);
        const bool takesControl =
            step.command == ScriptCommand::Click || step.command == ScriptCommand::Set ||
            step.command == ScriptCommand::WaitFor || step.command == ScriptCommand::Expect ||
            step.command == ScriptCommand::Print;
        if (takesControl) {
            // An empty first word gets the usage text; "click Main" gets the WINDOW.CONTROL
            // message.
            if (!ParseControl(first, &step.target))
                return fail(first.isEmpty()
                                ? usage
                                : QStringLiteral("\"%1\" is not WINDOW.CONTROL").arg(first));
            const bool cellAllowed = step.command == ScriptCommand::WaitFor ||
                                     step.command == ScriptCommand::Expect ||
                                     step.command == ScriptCommand::Print;
            // Cells are allowed only for the commands that read a control.
            if (step.target.IsCell() && !cellAllowed)
                return fail(QStringLiteral("a cell cannot be used with %1").arg(word));
        }

        QString pattern;
        switch (step.command) {
        case ScriptCommand::Open:
        case ScriptCommand::Dump:
            // Exactly one word: "open A B" fails with the usage text.
            if (rest.isEmpty() || !tail.isEmpty())
                return fail(usage);
            step.window = rest;
            break;
        case ScriptCommand::Menu:
            if (rest.isEmpty())
                return fail(usage);
            // The whole rest is kept, spaces included, so "File/Save As" stays one path.
            step.text = rest;
            break;
        case ScriptCommand::Click:
        case ScriptCommand::Print:
            if (!tail.isEmpty())
                return fail(usage);
            break;
        case ScriptCommand::Set:
            // The rest of the line as typed; it may be empty (a cleared edit).
            step.text = tail;
            break;
        case ScriptCommand::Wait:
            if (!ParseSeconds(rest, &step.seconds))
                return fail(usage);
            break;
        case ScriptCommand::WaitFor: {
            step.seconds = kDefaultWaitForSeconds;
            pattern = tail;
            // A last word that is a number is the time limit.
            const qsizetype blank = tail.lastIndexOf(QRegularExpression(QStringLiteral("\\s")));
            // "wait-for A.b ^ok$ 30" gives pattern "^ok$" and 30 s; in "wait-for A.b 42" the tail
            // has no blank, so "42" is the pattern and the default time applies.
            if (blank > 0 && ParseSeconds(tail.mid(blank + 1), &step.seconds))
                pattern = tail.left(blank).trimmed();
            break;
        }
        case ScriptCommand::WaitFile:
            if (first.isEmpty())
                return fail(usage);
            step.text = first;
            step.seconds = kDefaultWaitForSeconds;
            // The file name is the first word and cannot hold blanks; anything after it must be
            // one number.
            if (!tail.isEmpty() && !ParseSeconds(tail, &step.seconds))
                return fail(usage);
            break;
        case ScriptCommand::Expect:
            // The whole tail is the pattern, blanks included.
            pattern = tail;
            break;
        case ScriptCommand::Answer:
            step.answer = BoxAnswerOf(rest);
            if (!step.answer)
                return fail(QStringLiteral("unknown button \"%1\" (Yes, No, OK, Cancel, Abort, "
                                           "Retry, Ignore)")
                                .arg(rest));
            break;
        case ScriptCommand::Shot:
            if (first.isEmpty() || tail.isEmpty())
                return fail(usage);
            step.window = first;
            // The file name is the tail and may contain blanks.
            step.text = tail;
            break;
        case ScriptCommand::Quit:
        case ScriptCommand::ReplayClose:
        case ScriptCommand::ReplayPlay:
        case ScriptCommand::ReplayPause:
            if (!rest.isEmpty())
                return fail(usage);
            break;
        case ScriptCommand::Replay:
            if (rest.isEmpty())
                return fail(usage);
            step.text = rest;
            break;
        case ScriptCommand::ReplaySpeed:
            // "max" is stored as 0, a value the numeric form never yields, because 0 is rejected
            // there.
            if (rest.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0)
                step.position = 0;
            else if (!ParseSeconds(rest, &step.position) || step.position == 0)
                return fail(usage);
            break;
        case ScriptCommand::ReplaySeek:
            if (!tail.isEmpty() || !ParsePosition(first, &step.position, &step.share))
                return fail(usage);
            // A seek always gets the fixed kReplayIndexWaitSeconds limit rather than one from the
            // script.
            step.seconds = kReplayIndexWaitSeconds;
            break;
        case ScriptCommand::ReplayWait:
            step.seconds = kDefaultWaitForSeconds;
            // A position, then an optional time limit that replaces kDefaultWaitForSeconds.
            if (!ParsePosition(first, &step.position, &step.share) ||
                (!tail.isEmpty() && !ParseSeconds(tail, &step.seconds)))
                return fail(usage);
            break;
        }

        if (step.command == ScriptCommand::WaitFor || step.command == ScriptCommand::Expect) {
            if (pattern.isEmpty())
                return fail(usage);
            // "/a b/" becomes "a b"; a lone "/" is shorter than two characters and stays as
            // written.
            if (pattern.size() >= 2 && pattern.startsWith(QLatin1Char('/')) &&
                pattern.endsWith(QLatin1Char('/')))
                pattern = pattern.mid(1, pattern.size() - 2);
            step.text = pattern;
            // Compiled with default options, so matching is case-sensitive.
            step.pattern = QRegularExpression(pattern);
            if (!step.pattern.isValid())
                return fail(QStringLiteral("bad regular expression /%1/: %2")
                                .arg(pattern, step.pattern.errorString()));
        }
        steps.push_back(std::move(step));
    }
    // A script of only blank or comment lines gives an empty list, not nullopt.
    return steps;
}
