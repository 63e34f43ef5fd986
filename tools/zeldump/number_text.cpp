#include "number_text.h"

#include <fmt/format.h>

#include <cmath>

namespace zeldump {

using namespace number_text_detail;

namespace {

// The exact digits of a whole number below 2^128.
char* PutWhole(char* out, unsigned __int128 v)
{
    constexpr std::uint64_t kNineteen = 10000000000000000000u;
    char buffer[40];
    char* const end = buffer + sizeof buffer;
    char* start = end;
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

// The value is significand * 10^exponent, its significand the fewest digits
// that read back exactly (no trailing zeros). A whole number written plain
// shows its exact value, not the short digits padded with zeros. The digits
// are written once, where they go; blocks of them overshoot into the room.
template <class Real>
char* Layout(char* out, Real absolute, std::uint64_t significand, int exponent)
{
    const int n = DigitCount(significand);
    const int scientificExponent = exponent + n - 1;
    const int magnitude = scientificExponent < 0 ? -scientificExponent : scientificExponent;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
    int plainLength;
    if (exponent >= 0)
        plainLength = n + exponent;
    else if (scientificExponent >= 0)
        plainLength = n + 1;
    else
        plainLength = n + 1 - scientificExponent;

    if (plainLength <= scientificLength) {
        if (exponent > 0)
            return PutWhole(out, static_cast<unsigned __int128>(absolute));
        if (exponent == 0) {
            PutDigits(out, significand, n);
        } else if (scientificExponent >= 0) {
            // The point goes in after the whole part (at most 16 digits).
            const int whole = scientificExponent + 1;
            PutDigits(out, significand, n);
            char fraction[16];
            std::memcpy(fraction, out + whole, 16);
            out[whole] = '.';
            std::memcpy(out + whole + 1, fraction, 16);
        } else {
            // At most 3 zeros after the point: the text is never longer
            // than the scientific one.
            const int zeros = -scientificExponent - 1;
            std::memcpy(out, "0.000", 6);
            PutDigits(out + 2 + zeros, significand, n);
        }
        return out + plainLength;
    }
    // d.ddde±XX: the digits one place on, then the first moved before the point.
    PutDigits(out + 1, significand, n);
    out[0] = out[1];
    char* p = out + 1;
    if (n > 1) {
        *p = '.';
        p += n;
    }
    *p++ = 'e';
    *p++ = scientificExponent < 0 ? '-' : '+';
    if (magnitude >= 100) {
        *p++ = static_cast<char>('0' + magnitude / 100);
        std::memcpy(p, kPairs + 2 * (magnitude % 100), 2);
    } else {
        std::memcpy(p, kPairs + 2 * magnitude, 2);
    }
    return p + 2;
}

template <class Real> char* Put(char* out, Real value)
{
    const bool negative = std::signbit(value);
    if (negative) {
        *out++ = '-';
        value = -value;
    }
    if (value == 0) {
        *out++ = '0';
        return out;
    }
    const auto decimal = fmt::detail::dragonbox::to_decimal(value);
    return Layout(out, value, decimal.significand, decimal.exponent);
}

} // namespace

char* PutShortest(char* out, double value)
{
    return Put(out, value);
}

char* PutShortest(char* out, float value)
{
    return Put(out, value);
}

} // namespace zeldump
