#pragma once

#include <QString>

#include <span>

// One entry of the program's string table: texts of the programs' own logic
// are addressed by number, and the numbers travel in window messages.
struct StringEntry {
    unsigned id;
    const char* text; // UTF-8
};

// The text with this identifier; empty when the table has no such entry.
QString LoadStr(unsigned id);

// The same as UTF-8, or null when the table has no such entry.
const char* FindStr(unsigned id);

// The whole table, sorted by identifier.
std::span<const StringEntry> StringTable();
