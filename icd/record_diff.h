#pragma once

// Comparison of two sets of records field by field: what zeldump --diff
// prints and what the viewer's configuration comparison lists.

#include "icd_base.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Message numbers a configuration file never sends back (identity, mode,
// save, time and date, commands, the "never received" mark).
bool IsNeverSentFromFile(unsigned number);

// Whether a message number carries settings: declared, not the
// acknowledgement and not one of the numbers a file never sends.
bool IsSettingsMessage(unsigned short number);

// The last record of each number, each a copy with a buffer of its own.
class RecordSet
{
public:
    // Keeps a copy of a checked record image of `size` bytes in place of an
    // earlier one of its number; false when the number is not declared.
    bool Keep(bool isGroup, const unsigned char* bytes, unsigned size);
    // Keeps a copy of a bound record as its layout stands.
    bool Keep(const CIcd_base& record);

    const CIcd_base* Find(bool isGroup, unsigned short number) const;
    bool Empty() const { return _records.empty(); }
    size_t Count() const { return _records.size(); }
    // Groups before messages, each by number.
    std::vector<const CIcd_base*> Records() const;

private:
    std::map<std::pair<int, unsigned short>, std::unique_ptr<CIcd_base>> _records;
};

// One field whose values differ, or a record only one set holds.
struct RecordDifference {
    bool isGroup = false;
    unsigned short number = 0;
    std::string record; // the record's name, "Message 20"
    std::string path;   // below the record's data; empty when the record is in one set only
    bool inFirst = true;
    bool inSecond = true;
    std::string first; // the value in each set (empty where the field is missing)
    std::string second;
};

// The text of a leaf's value in a comparison: Format_value's text, but a
// real number in the shortest form that reads back exactly, so that two
// different values never show the same text.
std::string DiffValueText(const CItem& leaf);

// Every difference, by record (groups, then messages, by number) and then by
// field in wire order. Fields are matched by path (and occurrence, where a
// record repeats a name), so records with different counts compare too; the
// envelope (transaction number, byte count, checksum) is left out. A bit
// field with named ranges differs only in the bits outside them, each range
// being a field of its own.
std::vector<RecordDifference> CompareRecordSets(const RecordSet& first, const RecordSet& second);

// Keeps the settings messages of a record stream held in memory (a
// configuration file or a log), the last of each number.
void CollectSettings(const unsigned char* bytes, size_t size, RecordSet& into);
