/*
 * Checks the fixed layout of small test groups and messages: total size, zero pad, and where the
 * checksum and end mark fall. It also checks the defaults a new record holds and the 16-bit word
 * sum used as checksum. CIcd_id then classifies raw images, with a result code for each kind of
 * fault. The count-governed test group shows that Set_counts moves later fields and restamps the
 * envelope, that Apply_counts clamps a received count, and that a copied image reads back once its
 * counts are applied.
 */
#include "icd_base.h"
#include "item_arrayS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// 101 data bytes, like the navigation solution.
class CTest_group101 : public CGroup_base
{
public:
    // The test expects Get_id to read back this 1 after a valid check.
    static constexpr unsigned short kNumber = 1;
    CTest_group101(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 1", kNumber, buffer, size)
    {
        // Runs in the body, after the member fields below have been constructed and registered
        // with Group_data, so the layout covers all of them.
        Finish();
    }
    // 100 payload bytes plus the 1-byte Status give 101 data bytes. Starting at offset 34 they end
    // at 135, so one pad byte brings the footer to 136 and the total to 140.
    TScalar<char*> Payload{&Group_data, "Payload", 100, "abc"};
    TScalar<unsigned char> Status{&Group_data, "Status", 7};
};

// 37 data bytes, like the acknowledgement message.
class CTest_message37 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 0;
    CTest_message37(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 0", kNumber, buffer, size)
    {
        Finish();
    }
    // Id (2 bytes) and Rest (35) start at 10 and end at 47. One pad byte at 47 puts the checksum
    // at 48, the end mark at 50 and the total at 52.
    TScalar<unsigned short> Id{&Message_data, "Message ID Received", 0};
    TScalar<char*> Rest{&Message_data, "Rest", 35};
};

// 2 data bytes: 36 bytes before the footer, so no pad.
class CTest_group2 : public CGroup_base
{
public:
    CTest_group2(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 77", 77, buffer, size)
    {
        Finish();
    }
    // The value fills bytes 34 and 35 and ends at 36, a multiple of 4, so the footer follows with
    // no pad and the total is 40.
    TScalar<unsigned short> Value{&Group_data, "Value", 5};
};

// A count-governed array followed by a field that moves with it.
class CTest_variable : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 300;
    static constexpr int MAX_STATES = 10;
    CTest_variable(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 300", kNumber, buffer, size)
    {
        Finish();
        // Starts with no states in use, which gives the 44-byte layout the tests expect.
        Set_counts(0);
    }
    void Set_counts(int nStates)
    {
        // Counts set locally pass through here, so a count beyond capacity stops at the assertion.
        ZEL_ASSERT(nStates <= MAX_STATES);
        Count.Set(static_cast<unsigned short>(nStates));
        States.Set_number_used(nStates);
        RebindAfterCounts();
    }
    int Apply_counts() override
    {
        // A count read from received bytes can be anything up to 65535, so it is clamped to the
        // array capacity instead of asserted. For example, 60000 becomes 10.
        const int n = std::min<int>(Count.Get(), States.Get_capacity());
        States.Set_number_used(n);
        Rebind();
        return n;
    }
    TScalar<unsigned short> Count{&Group_data, "Number of States", 0};
    // Ten doubles of capacity, but only the ones in use take space. Each adds 8 bytes and moves
    // After further on.
    TItem_array<TScalar<double>> States{&Group_data, "x_minus", MAX_STATES};
    TScalar<unsigned short> After{&Group_data, "After", 9};
};

// Byte distance of a field from the start of its record.
int Offset(const CIcd_base& record, const CItem& item)
{
    return static_cast<int>(item.Get_data_pointer() - record.Get_data_pointer());
}

} // namespace

TEST(Records, LengthsPadsAndFooterPlaces)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CIcd_base>()> make;
        int total, pad;
    };
    // In each case the byte count is the total less the 8-byte header, the checksum lies 4 bytes
    // from the end and the end mark 2.
    const Case cases[] = {
        {"group of 101 data bytes", [] { return std::make_unique<CTest_group101>(); }, 140, 1},
        {"message of 37 data bytes", [] { return std::make_unique<CTest_message37>(); }, 52, 1},
        {"36 bytes before the footer", [] { return std::make_unique<CTest_group2>(); }, 40, 0},
    };
    for (const Case& c : cases) {
        auto record = c.make();
        EXPECT_EQ(record->Get_size(), c.total) << c.what;
        EXPECT_EQ(record->Header().Byte_count.Get(), c.total - 8) << c.what;
        EXPECT_EQ(record->Footer().Pad.Get_size(), c.pad) << c.what;
        EXPECT_EQ(Offset(*record, record->Footer().Checksum), c.total - 4) << c.what;
        EXPECT_EQ(Offset(*record, record->Footer().End_mark), c.total - 2) << c.what;
    }
}

TEST(Records, NewMessageReadsBackItsDefaults)
{
    CTest_message37 message;
    const unsigned char* p = message.Get_data_pointer();
    EXPECT_EQ(0, std::memcmp(p, "$MSG", 4));
    EXPECT_EQ(message.Icd_header.Icd_id.Get(), 0);
    // 44 is the 52-byte total less the 8-byte header. The transaction number defaults to 0xFFFF,
    // and the checksum stays 0 until Set_checksum.
    EXPECT_EQ(message.Icd_header.Byte_count.Get(), 44);
    EXPECT_EQ(message.Transaction_number.Get(), 0xFFFF);
    EXPECT_EQ(message.Id.Get(), 0);
    EXPECT_EQ(p[47], 0); // pad
    EXPECT_EQ(message.Footer().Checksum.Get(), 0);
    EXPECT_EQ(0, std::memcmp(p + 50, "$#", 2));
    // Built without a buffer, the record holds its own.
    EXPECT_TRUE(message.OwnsBuffer());
}

TEST(Records, GroupEnvelopeDefaults)
{
    CTest_group101 group;
    const unsigned char* p = group.Get_data_pointer();
    EXPECT_EQ(0, std::memcmp(p, "$GRP", 4));
    EXPECT_EQ(p[32], 0x02); // time types: UTC for time 1
    EXPECT_EQ(p[33], 1);    // ZEL distance
    EXPECT_EQ(group.Time_1_type.Get(), 2);
    // 134 is 34, where group data starts, plus the 100 payload bytes.
    EXPECT_EQ(Offset(group, group.Status), 134);
    EXPECT_EQ(group.Status.Get(), 7);
}

// The word sum taken several words at a time equals the plain sum of
// little-endian 16-bit words: at any alignment, with a trailing odd byte,
// and over long runs whose lanes wrap many times. The copying sum gives the
// same and copies exactly the bytes summed.
TEST(Records, WordSumIsThePlainSumOfWords)
{
    // A little over 2^20 pseudo-random bytes from a linear congruential step. This makes runs long
    // enough for the sums taken several words at a time to wrap many times.
    std::vector<unsigned char> bytes((size_t{1} << 20) + 64);
    std::uint32_t seed = 12345;
    for (unsigned char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(seed >> 16);
    }
    auto plain = [&](size_t at, unsigned length) {
        std::uint32_t sum = 0;
        // The reference adds each full little-endian word and drops a trailing odd byte. The
        // result is kept modulo 65536.
        for (unsigned i = 0; i + 1 < length; i += 2)
            sum += bytes[at + i] | (bytes[at + i + 1] << 8);
        return static_cast<unsigned short>(sum);
    };
    // Offsets 1 and 3 start the sums off word alignment.
    for (size_t at : {0u, 1u, 3u}) {
        for (unsigned length = 0; length < 40; ++length) {
            EXPECT_EQ(IcdWordSum(bytes.data() + at, length), plain(at, length))
                << at << " " << length;
            // The copying sum: the same sum, exactly `length` bytes copied.
            std::vector<unsigned char> copy(length + 1, 0xA5);
            // The copy is one byte longer and filled with 0xA5, so its last byte shows whether
            // more than length bytes were written.
            EXPECT_EQ(IcdCopyWordSum(copy.data(), bytes.data() + at, length), plain(at, length))
                << at << " " << length;
            EXPECT_TRUE(std::equal(copy.begin(), copy.end() - 1, bytes.begin() + at)) << length;
            EXPECT_EQ(copy.back(), 0xA5) << length;
        }
        // 2047 and (1 << 20) + 13 leave a trailing odd byte over long runs at every offset.
        for (unsigned length : {140u, 2048u, 2047u, (1u << 20) + 13}) {
            EXPECT_EQ(IcdWordSum(bytes.data() + at, length), plain(at, length))
                << at << " " << length;
            std::vector<unsigned char> copy(length);
            EXPECT_EQ(IcdCopyWordSum(copy.data(), bytes.data() + at, length), plain(at, length));
            EXPECT_TRUE(std::equal(copy.begin(), copy.end(), bytes.begin() + at)) << length;
        }
    }
    // All 0xFF makes every word 0xFFFF, the largest possible addend for the wide partial sums.
    std::fill(bytes.begin(), bytes.end(), 0xFF); // the largest words
    const unsigned length = (1u << 20) + 8;
    EXPECT_EQ(IcdWordSum(bytes.data(), length), plain(0, length));
}

TEST(Records, ChecksumRoundTripAndEveryByteMatters)
{
    CTest_group101 group;
    group.Set_checksum();
    std::vector<unsigned char> image(group.Get_data_pointer(), group.Get_data_pointer() + 140);
    // Set_checksum picks the checksum so that the 16-bit sum of all 70 words of the image is zero.
    EXPECT_EQ(IcdWordSum(image.data(), 140), 0);

    // The flipped bytes lie in the envelope (8), the payload (40), the pad (135) and the checksum
    // itself (137). Each one breaks the sum.
    for (size_t i : {8u, 40u, 135u, 137u}) {
        std::vector<unsigned char> bad = image;
        bad[i] ^= 0x10;
        CIcd_id id(bad.data(), static_cast<unsigned short>(bad.size()));
        EXPECT_EQ(id.Check_record(static_cast<unsigned>(bad.size())), kGroupChecksum) << i;
        // After a failed check the byte count reads 0. After a valid one it reads 132, the
        // 140-byte total less the header.
        EXPECT_EQ(id.Get_byte_count(), 0);
    }
    CIcd_id good(image.data(), 140);
    EXPECT_EQ(good.Check_record(140), kValidGroup);
    EXPECT_EQ(good.Get_id(), 1);
    EXPECT_EQ(good.Get_byte_count(), 132);

    CTest_message37 message;
    message.Set_checksum();
    std::vector<unsigned char> msg(message.Get_data_pointer(), message.Get_data_pointer() + 52);
    msg[20] ^= 1;
    CIcd_id id(msg.data(), 52);
    EXPECT_EQ(id.Check_record(52), kMessageChecksum);
}

TEST(Records, CheckResultCodes)
{
    CTest_group101 group;
    group.Set_checksum();
    CTest_message37 message;
    message.Set_checksum();
    auto image = [](const CIcd_base& r) {
        std::vector<unsigned char> v(r.Get_data_pointer(), r.Get_data_pointer() + r.Get_size());
        // Zero-padded to 256 bytes, so each image lies in a larger buffer and only the available
        // count limits the check.
        v.resize(256, 0);
        return v;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        unsigned available;
        int expected;
    };
    std::vector<Case> cases;
    cases.push_back({"valid group", image(group), 256, kValidGroup});
    cases.push_back({"valid message", image(message), 256, kValidMessage});
    auto noMark = image(group);
    // Turns the 'G' of "$GRP" into 'X'.
    noMark[1] = 'X';
    cases.push_back({"no start mark", noMark, 256, kBadStartMark});
    // 100 and 40 are shorter than the 140- and 52-byte records, so the byte count is refused.
    cases.push_back({"group longer than available", image(group), 100, kGroupByteCount});
    cases.push_back({"message longer than available", image(message), 40, kMessageByteCount});
    auto badEnd = image(group);
    // Byte 139 is the group's '#'. Byte 50 is the message's '$'.
    badEnd[139] = '!';
    cases.push_back({"group end mark", badEnd, 256, kGroupEndMark});
    auto badMsgEnd = image(message);
    badMsgEnd[50] = '#';
    cases.push_back({"message end mark", badMsgEnd, 256, kMessageEndMark});
    for (Case& c : cases) {
        CIcd_id id(c.bytes.data(), static_cast<unsigned short>(c.bytes.size()));
        EXPECT_EQ(id.Check_record(c.available), c.expected) << c.what;
    }
}

TEST(Records, OddByteCountSkipsChecksumAndNeverReadsPastTheBuffer)
{
    // Byte count 33: L = 41 is not a multiple of 4, so the checksum field is
    // not verified; the footer lies 3 bytes further on.
    std::vector<unsigned char> bytes(48, 0);
    std::memcpy(bytes.data(), "$GRP", 4);
    bytes[6] = 33;
    // 8 + 33 = 41 rounds up to 44, which puts the checksum at 40 and the end mark at 42 and 43.
    std::memcpy(bytes.data() + 33 + 4 + 3 + 2, "$#", 2);
    bytes[33 + 4 + 3] = 0x55; // any checksum
    CIcd_id id(bytes.data(), 48);
    // The arbitrary 0x55 passes because the checksum is not verified for this count.
    EXPECT_EQ(id.Check_record(48), kValidGroup);

    // The same byte count in a buffer that ends before the moved end mark.
    std::vector<unsigned char> tight(bytes.begin(), bytes.begin() + 42);
    // The 42-byte buffer stops just before the end mark at 42, so the check reports a bad end mark
    // instead of reading past the buffer.
    CIcd_id tightId(tight.data(), 42);
    EXPECT_EQ(tightId.Check_record(42), kGroupEndMark);
}

TEST(Records, FinishOverOutsideBufferWritesNothing)
{
    std::vector<unsigned char> buffer(2048, 0xA7);
    // Over a caller's 2048-byte buffer the record takes its 140-byte layout without writing its
    // defaults, so every byte keeps its 0xA7 fill.
    CTest_group101 view(buffer.data(), 2048);
    EXPECT_FALSE(view.OwnsBuffer());
    EXPECT_EQ(view.Get_size(), 140);
    for (unsigned char c : buffer)
        ASSERT_EQ(c, 0xA7);
}

TEST(RecordsDeathTest, OutsideBufferTooSmallStops)
{
    std::vector<unsigned char> buffer(100);
    // 100 bytes cannot hold the 140-byte group. The expected text is the assertion itself, with
    // its parentheses escaped for the regular expression.
    EXPECT_DEATH(CTest_group101(buffer.data(), 100),
                 "Get_allocated_size\\(\\) >= \\(Get_size\\(\\) - Get_size\\(\\) % 4\\)");
}

TEST(Records, SetCountsMovesFieldsAndStampsEnvelope)
{
    CTest_variable record;
    // 34 envelope bytes, a 2-byte count, no states and a 2-byte After make 38. A 2-byte pad rounds
    // this to 40, and the 4-byte footer makes 44.
    EXPECT_EQ(record.Get_size(), 44); // 38 data bytes, pad 2, footer 4
    EXPECT_EQ(Offset(record, record.After), 36);
    record.Set_counts(3);
    // Three doubles add 24 bytes before After.
    EXPECT_EQ(Offset(record, record.After), 36 + 24);
    EXPECT_EQ(record.Header().Byte_count.Get(), record.Get_size() - 8);
    EXPECT_EQ(0, std::memcmp(record.Footer().End_mark.Get_data_pointer(), "$#", 2));
    record.Set_checksum();
    // Checked over the allocated size, which holds the grown layout.
    CIcd_id id(record.Get_data_pointer(), record.Get_allocated_size());
    EXPECT_EQ(id.Check_record(record.Get_allocated_size()), kValidGroup);

    // A received count above the capacity is clamped, never asserted.
    record.Count.Set(60000);
    EXPECT_EQ(record.Apply_counts(), CTest_variable::MAX_STATES);
    // From the caller's side, 11 over a capacity of 10 stops at the assertion instead.
    EXPECT_DEATH(record.Set_counts(11), "nStates <= MAX_STATES");
}

TEST(Records, CopyRecordCopiesImageAndRebinds)
{
    CTest_variable source;
    source.Set_counts(4);
    source.States.Get_item(3).Set(2.5);
    source.After.Set(9);
    CTest_variable copy;
    // Returns the number of bytes copied, the source's size with four states in use.
    EXPECT_EQ(Copy_record(copy, source), source.Get_size());
    // The copy takes the count 4 from the copied image, and only after that are item 3 and After
    // read at their moved offsets.
    EXPECT_EQ(copy.Apply_counts(), 4);
    EXPECT_DOUBLE_EQ(copy.States.Get_item(3).Get(), 2.5);
    EXPECT_EQ(copy.After.Get(), 9);
}
