/*
 * Checks two parts of sender discovery. IsZelDatagram accepts the uppercase start marks only when
 * at least one byte follows them, and it rejects a null pointer. ZelSenders keeps each value once,
 * stops accepting at kMaxZels and accepts values again after Clear.
 */
#include "wizard/discovery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Discovery, OnlyDatagramsLongerThanTheStartMarkOfARecordCount)
{
    const struct {
        std::string bytes;
        bool zel;
    } cases[] = {
        {"$GRP\x01", true},  {"$MSG\x14\x00", true}, {"$GRP", false}, {"$GR", false},
        {"$grp\x01", false}, {"HELLO", false},       {"", false},
    };
    for (const auto& c : cases) {
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        // The cast to int is safe for these short literals, and the string is streamed so that a
        // failing case shows which input it was.
        EXPECT_EQ(IsZelDatagram(data, static_cast<int>(c.bytes.size())), c.zel) << c.bytes;
    }
    EXPECT_FALSE(IsZelDatagram(nullptr, 8));
}

TEST(Discovery, EachSenderOnceAndNoMoreThan32)
{
    ZelSenders senders;
    EXPECT_TRUE(senders.Add(0x7F000001));
    EXPECT_FALSE(senders.Add(0x7F000001));
    // These 39 distinct values plus the first make 40, which is more than kMaxZels. Count stopping
    // at the limit shows that the extra Adds were dropped, and the next new value is refused too.
    for (std::uint32_t i = 2; i <= 40; ++i)
        senders.Add(0x7F000000 + i);
    EXPECT_EQ(senders.Count(), ZelSenders::kMaxZels);
    EXPECT_FALSE(senders.Add(0x0A000001));
    senders.Clear();
    EXPECT_TRUE(senders.Add(0x0A000001));
}

} // namespace
