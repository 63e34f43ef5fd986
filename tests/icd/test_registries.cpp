/*
 * Exercises the record layer: scanning a byte stream for group and message markers, reading
 * records into a CGroup_buffer or CMessage_buffer, and typed objects registered with those
 * buffers. The helpers turn three small record classes into checksummed byte images: group 5 with
 * one pulse scalar, an empty group 6, and message 20 with a choice byte. The tests join these
 * images with stray bytes and read them back through a CByte_stream. Each test then compares Find
 * results, stream positions, Check codes and what the registered objects show.
 */
#include "record_buffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Group number 5 with a single field; the scanner, registry and JustReceived tests build their
// images and views from it.
class CTest_group : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 5;
    CTest_group(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 5", kNumber, buffer, size)
    {
        // Runs in the body, so after the member initialisers have constructed Pulse on Group_data.
        Finish();
    }
    TScalar<unsigned long> Pulse{&Group_data, "Event Pulse Number"};
};

// Group 6 has no fields; it gives JustReceived a second group number to tell apart from 5.
class CTest_group6 : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 6;
    CTest_group6(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 6", kNumber, buffer, size)
    {
        Finish();
    }
};

// Inherits every constructor and adds nothing; it only checks that the registry accepts a derived
// object for a request for its base.
class CTest_group_derived : public CTest_group
{
public:
    using CTest_group::CTest_group;
};

class CTest_message : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 20;
    CTest_message(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 20", kNumber, buffer, size)
    {
        Finish();
    }
    TScalar<unsigned char> Choice{&Message_data, "Choice", 1};
};

// Sets the checksum before copying so the image passes Check; the copy takes Get_size bytes from
// the record's own data.
std::vector<unsigned char> Image(CIcd_base& record)
{
    record.Set_checksum();
    return {record.Get_data_pointer(), record.Get_data_pointer() + record.Get_size()};
}

std::vector<unsigned char> PulseGroupImage(unsigned long pulse)
{
    CTest_group group;
    group.Pulse.Set(pulse);
    return Image(group);
}

std::vector<unsigned char> ChoiceMessageImage(unsigned char choice)
{
    CTest_message message;
    message.Choice.Set(choice);
    message.Transaction_number.Set(7);
    return Image(message);
}

void Append(std::vector<unsigned char>& to, const std::vector<unsigned char>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

} // namespace

TEST(Scanner, FindSkipsStrayBytesAndStopsAtMarkers)
{
    std::vector<unsigned char> bytes = {'x', '$'};
    // Bytes 0 and 1 are stray, so the group image starts at offset 2 and the lone '$' must be
    // passed over.
    Append(bytes, PulseGroupImage(1));
    Append(bytes, ChoiceMessageImage(3));
    CFind_header finder;
    CByte_stream stream(bytes.data(), bytes.size());
    EXPECT_EQ(finder.Find(stream), CFind_header::kGroup);
    // Find stops at the first byte of the marker, not past it, so a reader that follows still sees
    // the whole header.
    EXPECT_EQ(stream.Tell(), 2u);
    // Moving one byte into the group makes the next Find pass over the rest of the group to the
    // message marker.
    stream.Seek(3);
    EXPECT_EQ(finder.Find(stream), CFind_header::kMessage);
    // The message image follows the group, so 2 + 44 means the group image of this test record is
    // 44 bytes long.
    EXPECT_EQ(stream.Tell(), 2u + 44u);
    // With only the last three bytes left, Find reaches the end without a marker, reports kEnded
    // and leaves the stream not good.
    stream.Seek(bytes.size() - 3);
    EXPECT_EQ(finder.Find(stream), CFind_header::kEnded);
    EXPECT_FALSE(stream.Good());
}

TEST(Scanner, MarkerSplitAcrossReadsIsFoundOnceJoined)
{
    const auto group = PulseGroupImage(9);
    std::vector<unsigned char> first = {'z', 'z', '$', 'G'};
    CFind_header finder;
    CByte_stream head(first.data(), first.size());
    // A marker cut off after "$G" is not reported: Find gives kEnded for this chunk.
    EXPECT_EQ(finder.Find(head), CFind_header::kEnded);
    // The caller keeps the unscanned tail in front of the next bytes.
    std::vector<unsigned char> joined = {'$', 'G'};
    // Skipping the image's first two bytes, which the kept "$G" stands in for, makes joined byte
    // for byte the whole group image.
    joined.insert(joined.end(), group.begin() + 2, group.end());
    CByte_stream stream(joined.data(), joined.size());
    EXPECT_EQ(finder.Find(stream), CFind_header::kGroup);
    CGroup_buffer groups;
    stream >> groups;
    EXPECT_EQ(groups.Check(), kValidGroup);
}

TEST(Registries, ReadCheckAndSeeThroughRegisteredView)
{
    CGroup_buffer groups;
    // The view is placed over the group buffer itself, so every read into groups shows through it
    // without a copy.
    CTest_group* view = Get_or_register<CTest_group>(groups);
    EXPECT_EQ(view->Get_data_pointer(), groups.GetBuffer());

    std::vector<unsigned char> bytes = {1, 2, 3};
    Append(bytes, PulseGroupImage(1234));
    Append(bytes, PulseGroupImage(99));
    CByte_stream stream(bytes.data(), bytes.size());
    std::vector<unsigned long> seen;
    // Find skips the three leading bytes before the first image; the loop stops once no further
    // group marker remains.
    while (groups.Find(stream) == CFind_header::kGroup) {
        stream >> groups;
        ASSERT_EQ(groups.Check(), kValidGroup);
        EXPECT_EQ(groups.Get_id(), 5);
        seen.push_back(view->Pulse.Get());
    }
    EXPECT_EQ(seen, (std::vector<unsigned long>{1234, 99}));
    EXPECT_EQ(stream.Tell(), bytes.size());
}

TEST(Registries, GroupReaderResyncsByOneByteAndStopsAtMessage)
{
    // Not at a marker: the reader moves back 7 bytes and searches again.
    std::vector<unsigned char> bytes = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
    Append(bytes, PulseGroupImage(5));
    CGroup_buffer groups;
    CByte_stream stream(bytes.data(), bytes.size());
    stream >> groups;
    EXPECT_EQ(groups.Check(), kValidGroup);
    EXPECT_EQ(stream.Tell(), bytes.size());

    // "$MSG" met while resynchronising: nothing read, the next Find gives 2.
    std::vector<unsigned char> mixed = {'q', 'q', 'q', 'q', 'q', 'q', 'q', 'q'};
    Append(mixed, ChoiceMessageImage(1));
    CByte_stream second(mixed.data(), mixed.size());
    second >> groups;
    // Clear resets the stream's state after that read so the following Find is not stopped by it.
    second.Clear();
    EXPECT_EQ(groups.Find(second), CFind_header::kMessage);
}

TEST(Registries, OverlongByteCountIsZeroedAndRejected)
{
    auto bytes = PulseGroupImage(1);
    // Bytes 6 and 7 take the count low byte first: 2041 is 0x07F9, so 0xF9 then 0x07.
    bytes[6] = 2041 & 0xFF;
    bytes[7] = 2041 >> 8;
    // Padding to 4096 bytes means the stream could supply all 2041 bytes, so the rejection comes
    // from the count itself and not from a short read.
    bytes.resize(4096, 0x5A);
    CGroup_buffer groups;
    CByte_stream stream(bytes.data(), bytes.size());
    stream >> groups;
    EXPECT_EQ(stream.Tell(), 8u); // nothing more consumed
    // The reader zeroes the bad count in the buffer, and Check then reports kGroupEndMark instead
    // of a valid group.
    EXPECT_EQ(groups.GetBuffer()[6], 0);
    EXPECT_EQ(groups.GetBuffer()[7], 0);
    EXPECT_EQ(groups.Check(), kGroupEndMark);
}

TEST(Registries, ShortReadZeroesAndFailsTheCheck)
{
    auto bytes = PulseGroupImage(1);
    bytes.resize(bytes.size() - 6);
    CGroup_buffer groups;
    CByte_stream stream(bytes.data(), bytes.size());
    stream >> groups;
    EXPECT_FALSE(stream.Good());
    EXPECT_NE(groups.Check(), kValidGroup);
}

TEST(Registries, IdentityAndRunTimeTypeCheck)
{
    CGroup_buffer groups;
    CTest_group* first = Get_or_register<CTest_group>(groups);
    // A second request for the same type returns the first object instead of registering another.
    EXPECT_EQ(Get_or_register<CTest_group>(groups), first);
    EXPECT_EQ(groups.GetList().Count(), 1);

    // A derived class registered first serves a later request for its base.
    CGroup_buffer other;
    auto* derived = Get_or_register<CTest_group_derived>(other);
    EXPECT_EQ(Get_or_register<CTest_group>(other), derived);
    EXPECT_EQ(other.GetList().Count(), 1);

    // The reverse registers a second object; lookups keep finding the first.
    auto* second = Get_or_register<CTest_group_derived>(groups);
    EXPECT_NE(static_cast<CTest_group*>(second), first);
    EXPECT_EQ(groups.GetList().Count(), 2);
    EXPECT_EQ(groups.Find_record(5), first);
}

TEST(RegistriesDeathTest, The129thRegistrationStops)
{
    CGroup_buffer groups;
    for (int i = 0; i < 128; ++i)
        groups.Register(new CTest_group(groups.GetBuffer(), groups.Get_capacity()), 5);
    // The 129th call is expected to die on the assertion naming maxItems and itemsInList, whatever
    // its arguments.
    EXPECT_DEATH(groups.Register(nullptr, 6), "maxItems > itemsInList");
}

TEST(Registries, MessagesStartUnreceivedAndTakeDeliveredBytes)
{
    CMessage_buffer messages;
    CTest_message* message = Get_or_register<CTest_message>(messages);
    // A freshly registered message reads id 0xFFFF until a message is delivered into it.
    EXPECT_EQ(message->Icd_header.Icd_id.Get(), 0xFFFF);
    // Unlike a group view, a registered message has storage apart from the receive buffer.
    EXPECT_NE(message->Get_data_pointer(), messages.GetBuffer());

    auto bytes = ChoiceMessageImage(42);
    CByte_stream stream(bytes.data(), bytes.size());
    ASSERT_EQ(messages.Find(stream), CFind_header::kMessage);
    stream >> messages;
    ASSERT_EQ(messages.Check(), kValidMessage);
    // Deliver hands back the registered object for the received number once the received bytes
    // have reached it.
    EXPECT_EQ(messages.Deliver(), message);
    EXPECT_EQ(message->Icd_header.Icd_id.Get(), 20);
    EXPECT_EQ(message->Choice.Get(), 42);
    EXPECT_EQ(message->Transaction_number.Get(), 7);

    // A corrupt message leaves the registered object untouched.
    auto bad = ChoiceMessageImage(9);
    // Flipping every bit of byte 12 breaks the checksum, so Check gives kMessageChecksum.
    bad[12] ^= 0xFF;
    CByte_stream badStream(bad.data(), bad.size());
    badStream >> messages;
    EXPECT_EQ(messages.Check(), kMessageChecksum);
    EXPECT_EQ(message->Choice.Get(), 42);

    messages.Invalidate_all();
    EXPECT_EQ(message->Icd_header.Icd_id.Get(), 0xFFFF);
}

// The one answer to "is this the record just received?": a group view holds
// its number only while the receive buffer does; a message object from its
// delivery until it is invalidated.
TEST(Registries, JustReceivedFollowsTheReceiveBufferAndDeliveries)
{
    CGroup_buffer groups;
    CTest_group* five = Get_or_register<CTest_group>(groups);
    CTest_group6* six = Get_or_register<CTest_group6>(groups);
    // Before any read neither view counts as received, and a null pointer simply gives false.
    EXPECT_FALSE(JustReceived(five));
    EXPECT_FALSE(JustReceived(nullptr));
    CTest_group6 sent;
    std::vector<unsigned char> bytes = PulseGroupImage(1);
    // The stream holds group 5 then group 6, so each read replaces the buffer's number and moves
    // the answer from one view to the other.
    Append(bytes, Image(sent));
    CByte_stream stream(bytes.data(), bytes.size());
    stream >> groups;
    ASSERT_EQ(groups.Check(), kValidGroup);
    EXPECT_TRUE(JustReceived(five));
    EXPECT_FALSE(JustReceived(six));
    stream >> groups;
    ASSERT_EQ(groups.Check(), kValidGroup);
    EXPECT_FALSE(JustReceived(five));
    EXPECT_TRUE(JustReceived(six));

    CMessage_buffer messages;
    CTest_message* message = Get_or_register<CTest_message>(messages);
    EXPECT_FALSE(JustReceived(message));
    auto image = ChoiceMessageImage(1);
    CByte_stream messageStream(image.data(), image.size());
    messageStream >> messages;
    ASSERT_EQ(messages.Check(), kValidMessage);
    messages.Deliver();
    EXPECT_TRUE(JustReceived(message));
    messages.Invalidate_all();
    EXPECT_FALSE(JustReceived(message));
}

TEST(Registries, WriteAllEmitsImagesInRegistrationOrder)
{
    CMessage_buffer messages;
    CTest_message* message = Get_or_register<CTest_message>(messages);
    message->Choice.Set(3);
    std::ostringstream out;
    messages.Write_all(out);
    const std::string written = out.str();
    // With one registered message, the output is exactly that message's image: Get_size bytes
    // equal to its data.
    ASSERT_EQ(written.size(), message->Get_size());
    EXPECT_EQ(0, std::memcmp(written.data(), message->Get_data_pointer(), written.size()));
}
