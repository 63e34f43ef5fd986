#include "string_table.h"

#include <algorithm>
#include <array>

namespace {

// Each range of identifiers lives in its own file under strings/; ranges may
// interleave (a window's texts need not be contiguous), the table is sorted
// when the program is built.
// clang-format off
constexpr StringEntry kEntries[] = {
#include "strings/status_words.inc"
#include "strings/socket_errors.inc"
#include "strings/shell.inc"
#include "strings/commands.inc"
#include "strings/command_replies.inc"
#include "strings/display_texts.inc"
#include "strings/events.inc"
#include "strings/group10_status.inc"
#include "strings/summary_alerts.inc"
#include "strings/loader.inc"
};
// clang-format on

constexpr auto kStrings = [] {
    std::array<StringEntry, std::size(kEntries)> sorted{};
    std::copy(std::begin(kEntries), std::end(kEntries), sorted.begin());
    std::sort(sorted.begin(), sorted.end(),
              [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    return sorted;
}();

constexpr bool Unique(std::span<const StringEntry> table)
{
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i - 1].id == table[i].id)
            return false;
    return true;
}
static_assert(Unique(kStrings), "two string table entries have the same identifier");

} // namespace

std::span<const StringEntry> StringTable()
{
    return kStrings;
}

const char* FindStr(unsigned id)
{
    const StringEntry* end = kStrings.data() + kStrings.size();
    const StringEntry* found = std::lower_bound(
        kStrings.data(), end, id, [](const StringEntry& e, unsigned v) { return e.id < v; });
    return found != end && found->id == id ? found->text : nullptr;
}

QString LoadStr(unsigned id)
{
    const char* text = FindStr(id);
    return text ? QString::fromUtf8(text) : QString();
}
