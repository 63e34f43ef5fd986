/*
 * Writes the number texts kept out of line: a 128-bit whole number in decimal, and the
 * shortest-digits and JSON real writers, each flattened so the inline code they call ends up in
 * one function.
 */
#include "shortest_text.h"

namespace zeldump {

using namespace number_text_detail;

char* number_text_detail::PutWhole(char* out, unsigned __int128 v)
{
    constexpr std::uint64_t kNineteen = 10000000000000000000u;
    char buffer[40];
    char* const end = buffer + sizeof buffer;
    char* start = end;
    // Splits off 19 digits at a time, zero-padded, until the rest fits 64 bits: 10^20 + 5 leaves
    // 10 before the block 0000000000000000005.
    while (v > UINT64_MAX) {
        const auto low = static_cast<std::uint64_t>(v % kNineteen);
        v /= kNineteen;
        std::memset(start - 19, '0', 19);
        DigitsBefore(start, low);
        start -= 19;
    }
    const auto high = static_cast<std::uint64_t>(v);
    start -= DigitCount(high);
    DigitsBefore(start + DigitCount(high), high);
    std::memcpy(out, start, static_cast<size_t>(end - start));
    return out + (end - start);
}

// Flattened: the shortest digits' steps inlined into the layout.
[[gnu::flatten]] char* PutShortest(char* out, double value)
{
    return PutShortestInline(out, value);
}

[[gnu::flatten]] char* PutShortest(char* out, float value)
{
    return PutShortestInline(out, value);
}

[[gnu::flatten]] char* PutJsonFloat(char* out, std::uint32_t bits)
{
    return PutJsonRealBits<float>(out, bits);
}

[[gnu::flatten]] char* PutJsonDouble(char* out, std::uint64_t bits)
{
    return PutJsonRealBits<double>(out, bits);
}

} // namespace zeldump
