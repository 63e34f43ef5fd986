#include "string_table.h"

#include <algorithm>

namespace {

// Each range of identifiers lives in its own file under strings/; the files
// are included in ascending order of their identifiers.
// clang-format off
constexpr StringEntry kStrings[] = {
#include "strings/status_words.inc"
#include "strings/socket_errors.inc"
#include "strings/shell.inc"
#include "strings/command_replies.inc"
#include "strings/display_texts.inc"
#include "strings/events.inc"
#include "strings/group10_status.inc"
#include "strings/summary_alerts.inc"
};
// clang-format on

constexpr bool Sorted_and_unique(std::span<const StringEntry> table)
{
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i - 1].id >= table[i].id)
            return false;
    return true;
}
static_assert(Sorted_and_unique(kStrings),
              "string table entries must be in ascending order of their identifiers");

} // namespace

std::span<const StringEntry> StringTable()
{
    return kStrings;
}

const char* FindStr(unsigned id)
{
    const auto* end = std::end(kStrings);
    const auto* found = std::lower_bound(std::begin(kStrings), end, id,
                                         [](const StringEntry& e, unsigned v) { return e.id < v; });
    return found != end && found->id == id ? found->text : nullptr;
}

QString LoadStr(unsigned id)
{
    const char* text = FindStr(id);
    return text ? QString::fromUtf8(text) : QString();
}
