/*
 * Writes the shortest decimal text of a finite float or double that reads back as the same value.
 * Put handles the sign and zero, then has fmt's dragonbox find the shortest significand and its
 * decimal exponent. It hands them to Layout, which compares the lengths of the plain and the
 * d.ddde±XX forms. Layout takes its digits from SignificandDigits, which is built on
 * PutEightDigits, or from PutWhole when a whole number must be written exactly; kPairs and kTens
 * are tables shared by these steps.
 */
#include "shortest_real.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zeldump {

namespace {

// The texts 00 to 99 back to back: the pair for k starts at index 2 * k.
const char kPairs[] = "00010203040506070809"
                      "10111213141516171819"
                      "20212223242526272829"
                      "30313233343536373839"
                      "40414243444546474849"
                      "50515253545556575859"
                      "60616263646566676869"
                      "70717273747576777879"
                      "80818283848586878889"
                      "90919293949596979899";

// Writes the decimal digits of v ending just before `end`; returns their start.
char* DigitsBackwards(char* end, std::uint64_t v)
{
    // Two digits come off per division by 100, from the lowest up; e.g. 12345 writes "45", then
    // "23", and leaves 1 for the single-digit branch. The space before `end` must hold every
    // digit, up to 20 for 64 bits.
    while (v >= 100) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * v, 2);
    } else {
        *--end = static_cast<char>('0' + v);
    }
    return end;
}

constexpr std::uint64_t kTens[] = {1u,
                                   10u,
                                   100u,
                                   1000u,
                                   10000u,
                                   100000u,
                                   1000000u,
                                   10000000u,
                                   100000000u,
                                   1000000000u,
                                   10000000000u,
                                   100000000000u,
                                   1000000000000u,
                                   10000000000000u,
                                   100000000000000u,
                                   1000000000000000u,
                                   10000000000000000u,
                                   100000000000000000u,
                                   1000000000000000000u,
                                   10000000000000000000u};

int DigitCount(std::uint64_t v)
{
    // Worked: 999 has bit width 10, and 10 * 1233 >> 12 = 3; 999 < kTens[3] keeps 3. 1000 gets the
    // same guess but reaches kTens[3], giving 4. Zero counts as no digits, and a bit width of 64
    // guesses 19, still inside kTens.
    const int guess = (std::bit_width(v | 1) * 1233) >> 12; // about log10
    return guess + (v >= kTens[guess] ? 1 : 0);
}

// The 8 digits of v < 10^8 (leading zeros kept), all at once: the four-digit
// halves, then pairs, then single digits, each step in every lane together.
void PutEightDigits(char* out, std::uint32_t v)
{
    // Each step works on several digit groups in one 64-bit word; on little-endian the lowest byte
    // is stored first, so the leading digit comes first.
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t halves = (v / 10000) | (std::uint64_t{v % 10000} << 32);
        const std::uint64_t top = ((halves * 10486) >> 20) & ((0x7Full << 32) | 0x7Full);
        // Each half less 100 times its top pair leaves its low pair, which is moved up a 16-bit
        // lane, so the word holds four two-digit numbers in order.
        const std::uint64_t pairs = ((halves - 100 * top) << 16) + top;
        std::uint64_t tens = (pairs * 103) >> 10;
        tens &= (0xFull << 48) | (0xFull << 32) | (0xFull << 16) | 0xFull;
        // Each pair splits the same way into tens and units, the units moved up a byte; adding
        // 0x30 to every byte turns the eight digit values into ASCII.
        tens += (pairs - 10 * tens) << 8;
        tens += 0x3030303030303030ull;
        std::memcpy(out, &tens, 8);
    } else {
        // The '0' fill keeps the leading zeros.
        char buffer[8];
        std::memset(buffer, '0', 8);
        DigitsBackwards(buffer + 8, v);
        std::memcpy(out, buffer, 8);
    }
}

// The digits of a significand of at most 17 digits, without leading zeros,
// placed at the end of a 24-byte buffer; returns their start.
char* SignificandDigits(char (&buffer)[24], std::uint64_t v)
{
    // Whole blocks of eight are written, so the start comes from the count; e.g. 123 fills bytes
    // 16 to 23 with "00000123" and returns buffer + 21.
    const int n = DigitCount(v);
    if (n <= 8) {
        PutEightDigits(buffer + 16, static_cast<std::uint32_t>(v));
    } else {
        const std::uint64_t high = v / 100000000;
        PutEightDigits(buffer + 16, static_cast<std::uint32_t>(v - high * 100000000));
        if (n <= 16) {
            PutEightDigits(buffer + 8, static_cast<std::uint32_t>(high));
        } else {
            const std::uint64_t top = high / 100000000;
            PutEightDigits(buffer + 8, static_cast<std::uint32_t>(high - top * 100000000));
            PutEightDigits(buffer, static_cast<std::uint32_t>(top));
        }
    }
    return buffer + 24 - n;
}

// Writes the digits of v; returns the end.
char* PutWhole(char* out, unsigned __int128 v)
{
    char buffer[40];
    char* const end = buffer + sizeof buffer;
    char* start = end;
    // Above 64 bits, 19 digits split off at a time; zeros fill in front of a chunk's own digits to
    // make it 19 wide, so a middle chunk of 5 becomes eighteen zeros and a 5.
    while (v > UINT64_MAX) {
        const auto low = static_cast<std::uint64_t>(v % 10000000000000000000u);
        v /= 10000000000000000000u;
        char* next = DigitsBackwards(start, low);
        start -= 19;
        std::memset(start, '0', static_cast<size_t>(next - start));
    }
    start = DigitsBackwards(start, static_cast<std::uint64_t>(v));
    std::memcpy(out, start, static_cast<size_t>(end - start));
    return out + (end - start);
}

// The value is significand * 10^exponent, its significand the fewest digits
// that read back exactly (no trailing zeros). A whole number written plain
// shows its exact value, not the short digits padded with zeros.
template <class Real>
char* Layout(char* out, Real absolute, std::uint64_t significand, int exponent)
{
    char digitBuffer[24];
    const char* digits = SignificandDigits(digitBuffer, significand);
    const int n = static_cast<int>(digitBuffer + sizeof digitBuffer - digits);
    // Worked: 12345 with exponent -2 has n = 5 and scientific exponent 2; plain "123.45" is 6
    // characters against 10, so it stays plain. 5 with exponent -7 is 9 characters plain against
    // "5e-07" at 5, so it goes scientific.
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

    // A tie goes to plain: 1 with exponent 4 is "10000" against "1e+04", both 5.
    if (plainLength <= scientificLength) {
        if (exponent >= 0) {
            if (exponent == 0) {
                std::memcpy(out, digits, static_cast<size_t>(n));
                return out + n;
            }
            // E.g. 2^60 as a double has the short digits 1152921504606847 and exponent 3, but is
            // written as 1152921504606846976.
            return PutWhole(out, static_cast<unsigned __int128>(absolute));
        } else if (scientificExponent >= 0) {
            const int whole = scientificExponent + 1;
            std::memcpy(out, digits, static_cast<size_t>(whole));
            out[whole] = '.';
            std::memcpy(out + whole + 1, digits + whole, static_cast<size_t>(n - whole));
        } else {
            const int zeros = -scientificExponent - 1;
            out[0] = '0';
            out[1] = '.';
            std::memset(out + 2, '0', static_cast<size_t>(zeros));
            std::memcpy(out + 2 + zeros, digits, static_cast<size_t>(n));
        }
        return out + plainLength;
    }
    char* p = out;
    *p++ = digits[0];
    if (n > 1) {
        *p++ = '.';
        std::memcpy(p, digits + 1, static_cast<size_t>(n - 1));
        p += n - 1;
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
    // Zero keeps its sign, so negative zero prints "-0"; other values are made positive before
    // their digits are found.
    const bool negative = std::signbit(value);
    if (value == 0) {
        if (negative)
            *out++ = '-';
        *out++ = '0';
        return out;
    }
    if (negative) {
        *out++ = '-';
        value = -value;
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
