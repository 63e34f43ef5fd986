#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zeldump {

// Numbers as text, written at a cursor with room to spare (see each); each
// returns the end of what it wrote.

namespace number_text_detail {

inline constexpr char kPairs[] = "00010203040506070809"
                                 "10111213141516171819"
                                 "20212223242526272829"
                                 "30313233343536373839"
                                 "40414243444546474849"
                                 "50515253545556575859"
                                 "60616263646566676869"
                                 "70717273747576777879"
                                 "80818283848586878889"
                                 "90919293949596979899";

inline constexpr std::uint64_t kTens[] = {1u,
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

inline int DigitCount(std::uint64_t v)
{
    const int guess = (std::bit_width(v | 1) * 1233) >> 12; // about log10
    return guess + ((v | 1) >= kTens[guess] ? 1 : 0);
}

// Writes the digits of v ending just before `end`, two at a time.
inline void DigitsBefore(char* end, std::uint64_t v)
{
    while (v >= 100) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10)
        std::memcpy(end - 2, kPairs + 2 * v, 2);
    else
        end[-1] = static_cast<char>('0' + v);
}

#if defined(__SSE2__)
// The digits of four values below 10^4 in the 32-bit lanes of v, as sixteen
// characters: each value split into two pairs, each pair into two digits,
// every lane at once.
[[gnu::always_inline]] inline __m128i FourBlocksOfFour(__m128i v)
{
    // Hidden from the compiler, which would turn each multiplication by a
    // known constant into four or five shifts and adds.
    __m128i hundred = _mm_set1_epi16(100);
    __m128i ten = _mm_set1_epi16(10);
    asm("" : "+x"(hundred), "+x"(ten));
    const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(5243)), 3);
    const __m128i below = _mm_sub_epi16(v, _mm_mullo_epi16(hundreds, hundred));
    const __m128i pairs = _mm_or_si128(hundreds, _mm_slli_epi32(below, 16));
    const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
    const __m128i ones = _mm_sub_epi16(pairs, _mm_mullo_epi16(tens, ten));
    return _mm_add_epi8(_mm_or_si128(tens, _mm_slli_epi16(ones, 8)), _mm_set1_epi8('0'));
}

// The values below 10^8 in the 64-bit lanes of v, each split in its two
// halves of four digits: {high0, low0, high1, low1} in 32-bit lanes.
[[gnu::always_inline]] inline __m128i HalvesOfEight(__m128i v)
{
    const __m128i high = _mm_srli_epi64(_mm_mul_epu32(v, _mm_set1_epi32(0xd1b71759)), 45);
    const __m128i low = _mm_sub_epi32(v, _mm_mul_epu32(high, _mm_set1_epi32(10000)));
    return _mm_or_si128(high, _mm_slli_epi64(low, 32));
}
#endif

// The 8 digits of v < 10^8 (leading zeros kept), all at once: the four-digit
// halves, then pairs, then single digits, each step in every lane together.
[[gnu::always_inline]] inline void PutEightDigits(char* out, std::uint32_t v)
{
#if defined(__SSE2__)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                     FourBlocksOfFour(HalvesOfEight(_mm_cvtsi32_si128(static_cast<int>(v)))));
#else
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t halves = (v / 10000) | (std::uint64_t{v % 10000} << 32);
        const std::uint64_t top = ((halves * 10486) >> 20) & ((0x7Full << 32) | 0x7Full);
        const std::uint64_t pairs = ((halves - 100 * top) << 16) + top;
        std::uint64_t tens = (pairs * 103) >> 10;
        tens &= (0xFull << 48) | (0xFull << 32) | (0xFull << 16) | 0xFull;
        tens += (pairs - 10 * tens) << 8;
        tens += 0x3030303030303030ull;
        std::memcpy(out, &tens, 8);
    } else {
        std::memset(out, '0', 8);
        DigitsBefore(out + 8, v);
    }
#endif
}

// The 16 digits of high * 10^8 + low (both below 10^8, leading zeros kept).
[[gnu::always_inline]] inline void PutSixteenDigits(char* out, std::uint32_t high,
                                                    std::uint32_t low)
{
#if defined(__SSE2__)
    const __m128i both = _mm_set_epi64x(static_cast<long long>(low), static_cast<long long>(high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), FourBlocksOfFour(HalvesOfEight(both)));
#else
    PutEightDigits(out, high);
    PutEightDigits(out + 8, low);
#endif
}

// Writes the n digits of v (n = DigitCount(v)) at out in blocks of eight or
// sixteen, the first block's digits moved to its front by a multiplication
// (v * 10^(8 - n) keeps them and adds zeros). Writes whole blocks: up to 7
// bytes past the last digit.
[[gnu::always_inline]] inline void PutDigits(char* out, std::uint64_t v, int n)
{
    if (n <= 8) {
        PutEightDigits(out, static_cast<std::uint32_t>(v * kTens[8 - n]));
        return;
    }
    if (n <= 16) {
        const std::uint64_t aligned = v * kTens[16 - n];
        const std::uint64_t high = aligned / 100000000;
        PutSixteenDigits(out, static_cast<std::uint32_t>(high),
                         static_cast<std::uint32_t>(aligned - high * 100000000));
        return;
    }
    const std::uint64_t top = v / 10000000000000000u; // at most 4 digits
    const std::uint64_t rest = v - top * 10000000000000000u;
    const int m = n - 16;
    const std::uint64_t high = rest / 100000000;
    PutEightDigits(out, static_cast<std::uint32_t>(top * kTens[8 - m]));
    PutSixteenDigits(out + m, static_cast<std::uint32_t>(high),
                     static_cast<std::uint32_t>(rest - high * 100000000));
}

// "0" to "999" in the low bytes, the length in the top byte.
struct SmallTexts {
    std::uint32_t text[1000];
};

constexpr SmallTexts MakeSmallTexts()
{
    SmallTexts texts{};
    for (std::uint32_t v = 0; v < 1000; ++v) {
        const std::uint32_t length = v >= 100 ? 3 : v >= 10 ? 2 : 1;
        std::uint32_t packed = length << 24;
        std::uint32_t rest = v;
        for (std::uint32_t i = length; i-- > 0; rest /= 10)
            packed |= ('0' + rest % 10) << (8 * i);
        texts.text[v] = packed;
    }
    return texts;
}

inline constexpr SmallTexts kSmallTexts = MakeSmallTexts();

} // namespace number_text_detail

// The digits of a value below 1000 from a table; room: 4 characters.
inline char* PutBelowThousand(char* out, unsigned value)
{
    const std::uint32_t packed = number_text_detail::kSmallTexts.text[value];
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &packed, 4);
    } else {
        const std::uint32_t swapped = __builtin_bswap32(packed);
        std::memcpy(out, &swapped, 4);
    }
    return out + (packed >> 24);
}

// The digits of a byte's value; room: 4 characters.
inline char* PutByte(char* out, unsigned char value)
{
    return PutBelowThousand(out, value);
}

// Decimal digits, as std::to_chars writes them; room: 20 characters.
inline char* PutUnsigned(char* out, std::uint64_t value)
{
    using namespace number_text_detail;
    if (value < 100) {
        if (value < 10) {
            *out = static_cast<char>('0' + value);
            return out + 1;
        }
        std::memcpy(out, kPairs + 2 * value, 2);
        return out + 2;
    }
    const int n = DigitCount(value);
    PutDigits(out, value, n);
    return out + n;
}

// Room: 21 characters.
inline char* PutSigned(char* out, std::int64_t value)
{
    if (value < 0) {
        *out++ = '-';
        return PutUnsigned(out, 0 - static_cast<std::uint64_t>(value));
    }
    return PutUnsigned(out, static_cast<std::uint64_t>(value));
}

// As PutUnsigned, for the values of fields of 8 to 32 bits, inlined where
// each field is written; room: 16 characters.
[[gnu::always_inline]] inline char* PutUnsigned32(char* out, std::uint32_t value)
{
    using namespace number_text_detail;
    if (value < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    const int n = DigitCount(value);
    PutDigits(out, value, n); // at most 10 digits: one block of 8 or 16
    return out + n;
}

// Room: 17 characters.
[[gnu::always_inline]] inline char* PutSigned32(char* out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    *out = '-';
    out += value < 0 ? 1 : 0;
    return PutUnsigned32(out, value < 0 ? 0u - bits : bits);
}

// The shortest text that reads back as exactly the same value, laid out as
// std::to_chars(first, last, value) lays it out: plain decimals or
// d.ddde±XX, whichever is shorter (plain on a tie). The value must be
// finite. It writes at most 25 characters but needs room for 40.
char* PutShortest(char* out, double value);
char* PutShortest(char* out, float value);

// As PutShortest, from the bits of a float or double as a record holds
// them, and "null" for NaN and infinities: a JSON value. The JSON writer
// inlines the same code.
char* PutJsonFloat(char* out, std::uint32_t bits);
char* PutJsonDouble(char* out, std::uint64_t bits);

} // namespace zeldump
