#pragma once

// Which message-log lines a Group 10 brings: the changes of its eight status
// words against the remembered ones, through each word's event table.

#include "zel_util.h"

#include <array>
#include <cstdint>
#include <vector>

class CGroup10;

class CStatus_event_log
{
public:
    // A, B, C, then FDIR Levels 1 to 5.
    using Words = std::array<std::uint32_t, 8>;
    static constexpr std::uint32_t kDahsSolutionInUse = 1u << 9; // General Status B
    static constexpr int kDahsDropHold = 5;

    // The FDIR Level 1 table is chosen once: System mode logs one more bit.
    explicit CStatus_event_log(bool systemMode);

    static Words WordsOf(const CGroup10& group);

    // The string ids to log for these words, in the order they are added,
    // and the words remembered from now on.
    std::vector<unsigned> Update(Words words);
    void Reset();

    const Words& Remembered() const { return _remembered; }

private:
    std::array<const StatusEvent*, 8> _tables;
    Words _remembered{};
    int _dahsDropCount = 0;
};
