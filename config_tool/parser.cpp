/*
 * Reads ZEL's configuration texts: finds keys as the first words of lines, cuts texts into named
 * sections and blocks, reads one-line fields, comma lists and numbers, and gives numbered items
 * their names. FindKey underlies ResolveSections, SplitBlocks, GetField and FieldContains, while
 * ApplyNames works on SplitLines, IsKeyLine and LeadingNumber. No call keeps state.
 */
#include "parser.h"

#include <QHash>

namespace Parser {

namespace {

bool IsDigit(QChar c)
{
    // ASCII digits only, unlike QChar::isDigit.
    return c >= u'0' && c <= u'9';
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool IsLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// True when the line's first word is the key.
bool IsKeyLine(const QString& line, const QString& key)
{
    // For example, "  $IMU 12" with key "$IMU" skips two blanks and finds a blank after the key:
    // true; "$IMUX" gives false.
    qsizetype i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (!QStringView(line).sliced(i).startsWith(key))
        return false;
    const qsizetype end = i + key.size();
    return end == line.size() || IsBlank(line[end]) || IsLineEnd(line[end]);
}

} // namespace

qsizetype FindKey(const QString& text, const QString& key, qsizetype from)
{
    // A key is a word: one that starts with a blank is no line's first word.
    if (key.isEmpty() || IsBlank(key.front()))
        return -1;
    // Each further search starts one past the last hit, so overlapping occurrences are tried too.
    for (qsizetype at = text.indexOf(key, from); at >= 0; at = text.indexOf(key, at + 1)) {
        // Only blanks before it on its line...
        qsizetype before = at;
        // For "a $IMU" the blank before the hit is skipped, then "a" stands before it, so that hit
        // is passed over.
        while (before > 0 && IsBlank(text[before - 1]))
            --before;
        if (before > 0 && !IsLineEnd(text[before - 1]))
            continue;
        // ...and the word ends with the key.
        const qsizetype end = at + key.size();
        if (end == text.size() || IsBlank(text[end]) || IsLineEnd(text[end]))
            return at;
    }
    return -1;
}

Entries MakeEntries(const QStringList& names)
{
    Entries entries;
    for (const QString& name : names)
        entries.append({name, QString()});
    return entries;
}

QString ValueOf(const Entries& entries, const QString& name)
{
    for (const Entry& entry : entries)
        if (entry.name == name)
            return entry.value;
    return QString();
}

QStringList NamesOf(const Entries& entries)
{
    QStringList names;
    for (const Entry& entry : entries)
        names.append(entry.name);
    return names;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        // For example "a\r\nb\n\nc" gives "a", "b", "" and "c"; CR LF counts as one line end.
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A text ending with a line end adds no empty last line.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QString JoinLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void StripComments(QStringList& lines)
{
    for (QString& line : lines) {
        // For example "a*b#c" becomes "a*b" and then "a".
        qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        qsizetype star = line.indexOf(u'*');
        if (star >= 0)
            line.truncate(star);
    }
}

void ResolveSections(const QString& text, Entries& list)
{
    for (Entry& entry : list) {
        // Cleared first, so a name missing from the text ends empty rather than keeping an old
        // value.
        entry.value.clear();
        if (entry.name.isEmpty())
            continue;
        const qsizetype start = FindKey(text, entry.name);
        if (start < 0)
            continue;
        qsizetype end = text.size();
        for (const Entry& other : list) {
            // A repeated name does not end its own section; each copy gets the same text.
            if (other.name.isEmpty() || other.name == entry.name)
                continue;
            // Searched from after the name, so the section's own key is not found; the nearest
            // other name ends it, whatever the list order. For "$CURRENT\nA 1\n$PREVIOUS\n" the
            // $CURRENT value is "$CURRENT\nA 1\n".
            const qsizetype next = FindKey(text, other.name, start + entry.name.size());
            if (next >= 0 && next < end)
                end = next;
        }
        entry.value = text.mid(start, end - start);
    }
}

void SplitBlocks(Entries& list, const QString& text, const QString& marker)
{
    list.clear();
    if (marker.isEmpty())
        return;
    qsizetype start = FindKey(text, marker);
    while (start >= 0) {
        const qsizetype next = FindKey(text, marker, start + marker.size());
        // A length of -1 takes the rest of the text.
        const QString block = text.mid(start, next < 0 ? -1 : next - start);
        // For example "$MODEL ZEL-220\n…" is named "ZEL-220".
        list.append({GetField(block, marker), block});
        start = next;
    }
}

QString GetField(const QString& text, const QString& key)
{
    const qsizetype found = FindKey(text, key);
    if (found < 0)
        return QString();
    const qsizetype start = found + key.size();
    qsizetype end = start;
    // The value ends at the line's end, CR LF or a bare LF (or CR).
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    // For example "HOURS  12.5 \r\n" with key "HOURS" gives "12.5".
    return text.mid(start, end - start).trimmed();
}

bool FieldContains(const QString& text, const QString& key, const QString& word)
{
    const QString value = GetField(text, key);
    const QString wanted = word.trimmed();
    if (value.isEmpty() || wanted.isEmpty())
        return false;
    // For example the value "1, 3 ,12" becomes ",1,3,12,": "3" is found, and "2" is not matched
    // inside "12". The word is only trimmed, so one holding a blank is never found.
    QString list = QStringLiteral(",");
    for (QChar c : value)
        if (!c.isSpace())
            list += c;
    list += u',';
    return list.contains(u',' + wanted + u',');
}

QString LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const qsizetype first = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    if (i == first)
        return QString();
    QString digits = text.mid(first, i - first);
    // For example "007" gives "7" and "000" gives "0".
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    return digits;
}

void ApplyNames(QStringList& items, const QString& text, const QString& key)
{
    if (key.isEmpty())
        return;
    const QStringList lines = SplitLines(text);
    qsizetype keyLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (IsKeyLine(lines[i], key)) {
            keyLine = i;
            break;
        }
    }
    if (keyLine < 0)
        return;
    // Built once: the lists and the names may each run to many thousands.
    QHash<QString, qsizetype> lineOf;
    for (qsizetype i = keyLine + 1; i < lines.size(); ++i) {
        const QString number = LeadingNumber(lines[i]);
        // The numbered lines end at the first line not starting with a digit, an empty line
        // included.
        if (number.isEmpty())
            break;
        if (!lineOf.contains(number)) // the first line of a number counts
            lineOf.insert(number, i);
    }
    for (QString& item : items) {
        // For example item "03" is looked up as "3" and becomes that whole trimmed line; items not
        // starting with a digit stay as they are.
        if (item.isEmpty() || !IsDigit(item.front()))
            continue;
        const auto found = lineOf.constFind(LeadingNumber(item));
        if (found != lineOf.cend())
            item = lines[*found].trimmed();
    }
}

double ParseNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    bool point = false;
    while (end < trimmed.size()) {
        const QChar c = trimmed[end];
        if (c == u'.' && !point)
            point = true;
        else if (!IsDigit(c))
            break;
        ++end;
    }
    if (end == 0)
        return 0.0;
    // Read in the C locale whatever the user's: the files always use ".".
    bool ok = false;
    const double value = trimmed.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace Parser
