#pragma once

// The shortest text of a float or double, inline, for the files of zeldump
// that write many (fmt is private to them).

#include "number_text.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace zeldump::number_text_detail {

// The exact digits of a whole number below 2^128 (rare: not inlined).
char* PutWhole(char* out, unsigned __int128 v);

// "e+05", "e-123": the exponent texts of every finite double, eight bytes
// each, the length in the last byte.
inline constexpr int kLowestExponent = -324;
inline constexpr int kHighestExponent = 308;

struct ExponentTexts {
    char text[kHighestExponent - kLowestExponent + 1][8];
};

constexpr ExponentTexts MakeExponentTexts()
{
    ExponentTexts texts{};
    for (int e = kLowestExponent; e <= kHighestExponent; ++e) {
        char* t = texts.text[e - kLowestExponent];
        const int magnitude = e < 0 ? -e : e;
        t[0] = 'e';
        t[1] = e < 0 ? '-' : '+';
        int i = 2;
        if (magnitude >= 100)
            t[i++] = static_cast<char>('0' + magnitude / 100);
        t[i++] = static_cast<char>('0' + magnitude / 10 % 10);
        t[i++] = static_cast<char>('0' + magnitude % 10);
        t[7] = static_cast<char>(i);
    }
    return texts;
}

inline constexpr ExponentTexts kExponentTexts = MakeExponentTexts();

// The shortest digits of a float have at most 9, of a double 17.
template <class Real> constexpr int kMaxDigits = sizeof(Real) == sizeof(float) ? 9 : 17;

// Writes the digits of `aligned` (exactly kMaxDigits<Real> of them, the
// significand's digits followed by zeros): the first at `first`, the others
// from `rest` on, in blocks of eight.
template <class Real>
[[gnu::always_inline]] inline void PutAligned(char* first, char* rest, std::uint64_t aligned)
{
    if constexpr (kMaxDigits<Real> == 9) {
        const auto lead = static_cast<std::uint32_t>(aligned / 100000000);
        *first = static_cast<char>('0' + lead);
        PutEightDigits(rest, static_cast<std::uint32_t>(aligned - lead * std::uint64_t{100000000}));
    } else {
        const std::uint64_t lead = aligned / 10000000000000000u;
        const std::uint64_t tail = aligned - lead * 10000000000000000u;
        const std::uint64_t high = tail / 100000000;
        *first = static_cast<char>('0' + lead);
        PutSixteenDigits(rest, static_cast<std::uint32_t>(high),
                         static_cast<std::uint32_t>(tail - high * 100000000));
    }
}

// The value is significand * 10^exponent, its significand the fewest digits
// that read back exactly (no trailing zeros). A whole number written plain
// shows its exact value, not the short digits padded with zeros. The digits
// are written once, where they go; blocks of them overshoot into the room.
template <class Real>
[[gnu::always_inline]] inline char* Layout(char* out, Real value, std::uint64_t significand,
                                           int exponent)
{
    const int n = DigitCount(significand);
    const int scientificExponent = exponent + n - 1;
    const int point = n > 1 ? 1 : 0;
    const std::uint64_t aligned = significand * kTens[kMaxDigits<Real> - n];
    // Plain unless d.ddde±XX (n + point + 4 characters here) is shorter:
    // past 3 zeros after the point or 4 zeros before it (one more each when
    // the digits take a point as well).
    if (scientificExponent < -3 - point || exponent > 4 + point) {
        // A single digit's point is overwritten by the exponent.
        const char* exponentText = kExponentTexts.text[scientificExponent - kLowestExponent];
        out[1] = '.';
        PutAligned<Real>(out, out + 2, aligned);
        std::memcpy(out + n + point, exponentText, 8);
        return out + n + point + exponentText[7];
    }
    const int plainLength = exponent >= 0             ? n + exponent
                            : scientificExponent >= 0 ? n + 1
                                                      : n + 1 - scientificExponent;
    if (exponent > 0) {
        const Real absolute = std::fabs(value);
        if (absolute < Real(18446744073709551616.0))
            return PutUnsigned(out, static_cast<std::uint64_t>(absolute));
        return PutWhole(out, static_cast<unsigned __int128>(absolute));
    }
    if (scientificExponent >= 0) {
        PutAligned<Real>(out, out + 1, aligned);
        if (exponent < 0) {
            // The point goes in after the whole part (at most 16 digits).
            const int whole = scientificExponent + 1;
            char fraction[16];
            std::memcpy(fraction, out + whole, 16);
            out[whole] = '.';
            std::memcpy(out + whole + 1, fraction, 16);
        }
    } else {
        // At most 3 zeros after the point: the text is never longer than
        // the scientific one.
        std::memcpy(out, "0.000\0\0", 8);
        char* digits = out + 1 - scientificExponent;
        PutAligned<Real>(digits, digits + 1, aligned);
    }
    return out + plainLength;
}

// The shortest text of a finite value, as PutShortest; inlined where a loop
// writes many. The digits ignore the sign bit; zero has the digits 0 and
// the exponent 0, which the layout writes as "0".
template <class Real> [[gnu::always_inline]] inline char* PutShortestInline(char* out, Real value)
{
    *out = '-';
    out += std::signbit(value) ? 1 : 0;
    const auto decimal = fmt::detail::dragonbox::to_decimal(value);
    return Layout(out, value, decimal.significand, decimal.exponent);
}

// The same from the value's bits, "null" for NaN and infinities (all
// exponent bits set); the checks on the bits, not on the value.
template <class Real, class Bits>
[[gnu::always_inline]] inline char* PutJsonRealBits(char* out, Bits bits)
{
    static_assert(sizeof(Real) == sizeof(Bits));
    constexpr int kBits = 8 * sizeof(Bits);
    constexpr Bits kExponent =
        static_cast<Bits>(sizeof(Real) == 4 ? 0x7F800000u : 0x7FF0000000000000u);
    if ((bits & kExponent) == kExponent) [[unlikely]] {
        std::memcpy(out, "null", 4);
        return out + 4;
    }
    *out = '-';
    out += static_cast<int>(bits >> (kBits - 1));
    const Real value = std::bit_cast<Real>(bits);
    const auto decimal = fmt::detail::dragonbox::to_decimal(value);
    return Layout(out, value, decimal.significand, decimal.exponent);
}

} // namespace zeldump::number_text_detail
