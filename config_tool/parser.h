#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reading of ZEL's configuration texts. Everything here takes text received
// from ZEL and must hold for any content: no sizes are assumed, and nothing
// takes more than linear time, however many lines or names a file holds.
//
// A key ("$IMU", "HOURS") counts only as the first word of a line: blanks
// may stand before it, and a blank or the line's end after it. The same
// letters inside a value ("$MODEL ZEL-220 $IMU 99") or as part of a longer
// word ("$DMI2" for "$DMI") are no key.
namespace Parser {

// One "name=value" entry of a section or model list. The name is kept apart
// from the value, so a name holding "=" stays whole.
struct Entry {
    QString name;
    QString value;
};
using Entries = QList<Entry>;

// Entries with the given names and empty values, in that order.
Entries MakeEntries(const QStringList& names);
// The value of the first entry with that name; empty when there is none.
QString ValueOf(const Entries& entries, const QString& name);
QStringList NamesOf(const Entries& entries);

// The lines of a text, split at CR LF, bare LF or bare CR.
QStringList SplitLines(const QString& text);
// The lines joined again with CR LF after each.
QString JoinLines(const QStringList& lines);

// Removes from every line everything from its first "#", then everything
// from the first "*" of what is left.
void StripComments(QStringList& lines);

// Where the key first stands as a key at or after the position; -1 if nowhere.
qsizetype FindKey(const QString& text, const QString& key, qsizetype from = 0);

// Each entry's value becomes the part of the text that starts at its name
// and ends before the first other name of the list found after it (or at the
// end); a name that does not occur gets an empty value.
void ResolveSections(const QString& text, Entries& list);

// The list gets one entry per occurrence of the marker: the block from it to
// the next occurrence (or the end), named GetField(block, marker).
void SplitBlocks(Entries& list, const QString& text, const QString& marker);

// The rest of the line after the first occurrence of the key, trimmed; empty
// when the key does not occur.
QString GetField(const QString& text, const QString& key);

// True when the comma list GetField(text, key) holds the word.
bool FieldContains(const QString& text, const QString& key, const QString& word);

// Gives numbered items their display names: every item starting with a digit
// is replaced by the first numbered line with the same leading number among
// the numbered lines right after the first line whose key is the key.
void ApplyNames(QStringList& items, const QString& text, const QString& key);

// The number at the start of a text: digits and one ".", anything after is
// ignored; 0 when there is none.
double ParseNumber(const QString& text);

// The digits at the start of the left-trimmed text, without leading zeros
// ("0" for zero); empty when the text does not start with a digit.
QString LeadingNumber(const QString& text);

} // namespace Parser
