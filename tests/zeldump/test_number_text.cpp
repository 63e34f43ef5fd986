// The fast number texts must be the standard library's, character for
// character: the JSON and CSV outputs promise exactly that text.
#include "number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// With no format argument, std::to_chars writes the shortest text that reads back to the same
// value, or the plain decimal for integers. This is the reference that every fast writer is
// compared against.
template <class Real> std::string Standard(Real value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The JSON writer's way in: the value's bits as a record holds them.
std::string FastFromBits(float value)
{
    char text[64];
    return std::string(text, zeldump::PutJsonFloat(text, std::bit_cast<std::uint32_t>(value)));
}

std::string FastFromBits(double value)
{
    char text[64];
    return std::string(text, zeldump::PutJsonDouble(text, std::bit_cast<std::uint64_t>(value)));
}

// Both ways in give the same text.
template <class Real> std::string Fast(Real value)
{
    char text[64];
    // Every call to Fast also drives the bit-pattern writers. Fast is only given finite values,
    // because those writers print null for non-finite ones.
    std::string written(text, zeldump::PutShortest(text, value));
    EXPECT_EQ(FastFromBits(value), written);
    return written;
}

// The turns of the layout: plain or with an exponent, the tie, whole numbers
// past the short digits' precision, the smallest and largest values.
TEST(NumberText, ShortestRealMatchesTheStandardFormOnItsEdges)
{
    // Each case is checked as a double, negated, and, if it stays finite after narrowing, as a
    // float. Max and 1e100 overflow to float infinity and are skipped, while 1e-100 becomes float
    // zero and is still compared.
    const double doubles[] = {0.0,
                              1.0,
                              0.1,
                              100.25,
                              1e5,
                              123456.0,
                              1e15,
                              1e16,
                              1e21,
                              1e22,
                              1e23,
                              123456789012345680000.0,
                              9007199254740993.0,
                              4294967295.0,
                              1e-4,
                              1e-5,
                              0.001,
                              1.5e-5,
                              1.2345678e-7,
                              5e-324,
                              2.2250738585072014e-308,
                              std::numeric_limits<double>::max(),
                              1e100,
                              1e-100};
    for (double value : doubles) {
        EXPECT_EQ(Fast(value), Standard(value));
        EXPECT_EQ(Fast(-value), Standard(-value));
        const auto single = static_cast<float>(value);
        if (std::isfinite(single)) {
            EXPECT_EQ(Fast(single), Standard(single));
            EXPECT_EQ(Fast(-single), Standard(-single));
        }
    }
    // 2^32 is exact as a float, and the plain form prints its exact whole digits, which is shorter
    // than the exponent form.
    EXPECT_EQ(Fast(4294967296.0f), "4294967296");
    // 1e+05 has five characters against six for 100000, so the exponent form wins even for this
    // round number.
    EXPECT_EQ(Fast(1e5), "1e+05");
    // Beyond the 17 shortest digits, the plain form prints the double's exact whole value rather
    // than the digits of the literal.
    EXPECT_EQ(Fast(123456789012345680000.0), "123456789012345683968");
    // The smallest float subnormal needs only one digit, 1e-45, to read back to itself.
    EXPECT_EQ(Fast(std::numeric_limits<float>::denorm_min()), "1e-45");
    EXPECT_EQ(Fast(-0.0), "-0");
    EXPECT_EQ(Fast(-0.0f), "-0");
    // From the bits, NaN and the infinities of either sign are null.
    for (double value :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::signaling_NaN(),
          std::bit_cast<double>(std::uint64_t{0x7FF0000000000001u})}) {
        EXPECT_EQ(FastFromBits(value), "null");
        EXPECT_EQ(FastFromBits(-value), "null");
        EXPECT_EQ(FastFromBits(static_cast<float>(value)), "null");
        EXPECT_EQ(FastFromBits(-static_cast<float>(value)), "null");
    }
}

// Round numbers of every magnitude, and random bit patterns: all exponents,
// subnormals, whole numbers of every size.
TEST(NumberText, ShortestRealMatchesTheStandardFormEverywhere)
{
    int mismatches = 0;
    // check skips non-finite values and reports only the first ten mismatches, so a mismatch that
    // repeats throughout cannot flood the log.
    auto check = [&](auto value) {
        if (std::isfinite(value) && Fast(value) != Standard(value) && ++mismatches <= 10)
            ADD_FAILURE() << Standard(value) << " written as " << Fast(value);
    };
    // These exponents and digit strings cover every decimal magnitude of a double. Products below
    // the smallest subnormal become zero, and products above the maximum become infinity and are
    // skipped.
    for (int exponent = -325; exponent <= 308; ++exponent)
        for (int digits : {1, 7, 25, 125, 999, 123456789}) {
            const double value = digits * std::pow(10.0, exponent);
            check(value);
            check(static_cast<float>(value));
        }
    // The fixed seed makes every run check the same values.
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        // Each random word is used four ways. Its bits as a double and its low half as a float
        // reach NaN, infinity and subnormals. Shifting it right by 0 to 63, or 0 to 31, places
        // gives whole numbers of every width, some exact after conversion and some rounded.
        check(std::bit_cast<double>(bits));
        check(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
        check(static_cast<double>(static_cast<std::int64_t>(bits) >> (bits & 63)));
        check(static_cast<float>(static_cast<std::int32_t>(bits >> 32) >> (bits & 31)));
        // Full-length digits where the text is plain: the point inside the
        // digits, or zeros after it.
        const double plain = std::ldexp(1.0 + static_cast<double>(bits >> 11) * 0x1p-53,
                                        static_cast<int>(bits % 80) - 20);
        check(plain);
        check(static_cast<float>(plain));
    }
}

// Chooses PutSigned or PutUnsigned at compile time from the argument type, so each value goes
// through the writer for its own signedness.
template <class Integer> std::string FastInteger(Integer value)
{
    char text[32];
    if constexpr (std::is_signed_v<Integer>)
        return std::string(text, zeldump::PutSigned(text, value));
    else
        return std::string(text, zeldump::PutUnsigned(text, value));
}

TEST(NumberText, IntegersAsTheStandardWritesThem)
{
    // The int64 minimum has no positive counterpart in int64, and the other values are the maxima
    // of narrower widths.
    std::vector<std::int64_t> values = {0,
                                        255,
                                        -32768,
                                        65535,
                                        4294967295,
                                        std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max()};
    std::int64_t ten = 1;
    // Values around each power of ten from 1 to 1e17, and their negatives, test the point where
    // the digit count changes; for example 999 has three digits and 1000 has four.
    for (int digits = 1; digits <= 18; ++digits, ten *= 10)
        for (std::int64_t value : {ten - 1, ten, ten + 1, -ten, -ten + 1})
            values.push_back(value);
    std::mt19937_64 random(7);
    // Shifting by 0 to 63 places spreads the values over every magnitude, and the arithmetic right
    // shift keeps negative values negative.
    for (int i = 0; i < 10000; ++i)
        values.push_back(static_cast<std::int64_t>(random()) >> (random() & 63));
    // Exhaustive checks: PutBelowThousand for 0 to 999 and PutByte for 0 to 255. Three digits fit
    // easily in text[8].
    for (unsigned value = 0; value < 1000; ++value) {
        char text[8];
        EXPECT_EQ(std::string(text, zeldump::PutBelowThousand(text, value)), Standard(value));
        if (value < 256) {
            EXPECT_EQ(std::string(text, zeldump::PutByte(text, static_cast<unsigned char>(value))),
                      Standard(value));
        }
    }
    // Each value also goes through the unsigned writer as its two's-complement bits, and its low
    // 32 bits through both 32-bit writers, so the narrower writers see the same spread of values.
    for (std::int64_t value : values) {
        EXPECT_EQ(FastInteger(value), Standard(value));
        const auto bits = static_cast<std::uint64_t>(value);
        EXPECT_EQ(FastInteger(bits), Standard(bits));
        char text[32];
        const auto low = static_cast<std::uint32_t>(bits);
        EXPECT_EQ(std::string(text, zeldump::PutUnsigned32(text, low)), Standard(low));
        const auto signedLow = static_cast<std::int32_t>(low);
        EXPECT_EQ(std::string(text, zeldump::PutSigned32(text, signedLow)), Standard(signedLow));
    }
}

} // namespace
