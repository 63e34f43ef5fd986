// The record scanner that every reader of a record stream shares, fed the
// way the receivers feed it: bytes in pieces into a fixed buffer, the tail it
// names kept in front of the next piece, stale bytes left behind the
// received ones.
#include "record_buffers.h"
#include "record_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <random>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Rule = CRecord_scanner::Stray_rule;

constexpr int kGroup = CFind_header::kGroup;
constexpr int kMessage = CFind_header::kMessage;

void Put16(Bytes& bytes, size_t at, unsigned value)
{
    bytes[at] = static_cast<unsigned char>(value);
    bytes[at + 1] = static_cast<unsigned char>(value >> 8);
}

// A record framed as ZEL frames it: header, `data`, zero pad, checksum, end mark.
Bytes Record(const char* mark, unsigned short number, const Bytes& data)
{
    const size_t total = (8 + data.size() + 4 + 3) / 4 * 4;
    Bytes bytes(total, 0);
    std::memcpy(bytes.data(), mark, 4);
    Put16(bytes, 4, number);
    Put16(bytes, 6, static_cast<unsigned>(total - 8));
    std::copy(data.begin(), data.end(), bytes.begin() + 8);
    bytes[total - 2] = '$';
    bytes[total - 1] = '#';
    Put16(bytes, total - 4, IcdChecksum(bytes.data(), static_cast<unsigned>(total)));
    return bytes;
}

Bytes Data(size_t length, unsigned seed)
{
    Bytes data(length);
    for (size_t i = 0; i < length; ++i)
        data[i] = static_cast<unsigned char>(i * 7 + seed);
    return data;
}

Bytes Group(unsigned short number, size_t dataBytes = 30)
{
    return Record("$GRP", number, Data(dataBytes, number));
}

Bytes Message(unsigned short number, size_t dataBytes = 6)
{
    return Record("$MSG", number, Data(dataBytes, number));
}

Bytes Garbage(size_t length)
{
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>('a' + i % 26);
    return bytes;
}

Bytes Slice(const Bytes& bytes, size_t from, size_t to = SIZE_MAX)
{
    to = std::min(to, bytes.size());
    return {bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to)};
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Text(const char* text)
{
    return {text, text + std::strlen(text)};
}

void Append(Bytes& to, const Bytes& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// A record as reported, its offset counted from the start of the stream.
struct Seen {
    int kind;
    size_t offset;
    unsigned short id;
    int check;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << (seen.kind == kGroup ? "group " : "message ") << seen.id << " at " << seen.offset
               << " check " << seen.check;
}

// A receiver as the display and control ports have one: a buffer of fixed
// size that keeps the tail of each scan in front of the next piece and
// never clears what lies behind the received bytes.
class Receiver
{
public:
    explicit Receiver(Rule rule, size_t capacity = 4096, bool takeGroups = true,
                      bool takeMessages = true)
        : _rule(rule), _buffer(capacity, 0), _takeGroups(takeGroups), _takeMessages(takeMessages)
    {
    }

    void Receive(const Bytes& piece, bool ends = false)
    {
        ASSERT_LE(piece.size(), _buffer.size() - _tail);
        std::copy(piece.begin(), piece.end(), _buffer.begin() + static_cast<long>(_tail));
        const size_t total = _tail + piece.size();
        CRecord_scanner scan(_takeGroups ? &_groups : nullptr, _takeMessages ? &_messages : nullptr,
                             _buffer.data(), total, _rule, ends);
        CRecord_scanner::Record record;
        while (scan.Next(record))
            seen.push_back({record.kind, _base + record.offset, record.id, record.check});
        unfinished = scan.Unfinished();
        _base += scan.Tail();
        _tail = KeepTail(_buffer.data(), total, scan.Tail());
    }
    // Piece by piece, `size` bytes each.
    void Receive_in_pieces(const Bytes& stream, size_t size)
    {
        for (size_t at = 0; at < stream.size(); at += size)
            Receive(Slice(stream, at, at + size));
    }

    size_t Tail() const { return _tail; }

    std::vector<Seen> seen;
    bool unfinished = false;

private:
    Rule _rule;
    CGroup_buffer _groups;
    CMessage_buffer _messages;
    Bytes _buffer;
    bool _takeGroups;
    bool _takeMessages;
    size_t _tail = 0;
    size_t _base = 0; // stream offset of the buffer's first byte
};

const Rule kReceiverRule = CRecord_scanner::KeepBelow(2048);
const Rule kStreamRule = CRecord_scanner::kKeep_mark_start;

} // namespace

TEST(RecordScanner, RecordsCutAtAnyPointAreReadOnceWhole)
{
    // Stray bytes, half marks and a record of the largest size among others.
    const Bytes group1 = Group(1);
    const Bytes message2 = Message(2);
    const Bytes group3 = Group(3, 2048 - 8 - 4);
    const Bytes message4 = Message(4);
    const Bytes stream =
        Text("xy") + group1 + Text("$G") + message2 + group3 + Text("$MS") + message4;
    const size_t at2 = 2 + group1.size() + 2;
    const size_t at3 = at2 + message2.size();
    const size_t at4 = at3 + group3.size() + 3;
    ASSERT_EQ(group3.size(), 2048u);
    const std::vector<Seen> expected = {{kGroup, 2, 1, kValidGroup},
                                        {kMessage, at2, 2, kValidMessage},
                                        {kGroup, at3, 3, kValidGroup},
                                        {kMessage, at4, 4, kValidMessage}};

    for (const Rule rule : {kReceiverRule, kStreamRule}) {
        SCOPED_TRACE(rule.keepMarkStart ? "stream rule" : "receiver rule");
        for (size_t cut = 0; cut <= stream.size(); ++cut) {
            Receiver receiver(rule, 8192);
            receiver.Receive(Slice(stream, 0, cut));
            receiver.Receive(Slice(stream, cut));
            ASSERT_EQ(receiver.seen, expected) << "cut at " << cut;
            ASSERT_EQ(receiver.Tail(), 0u) << "cut at " << cut;
        }
        for (size_t size : {1, 3, 7, 64, 1000}) {
            Receiver receiver(rule, 8192);
            receiver.Receive_in_pieces(stream, size);
            EXPECT_EQ(receiver.seen, expected) << "pieces of " << size;
        }
    }
}

TEST(RecordScanner, ARecordStartingInTheLastBytesOfAFullWindowWaitsForTheNext)
{
    // The registry still holds the group read before the full window: the
    // bare start at its end must neither replay that group nor be lost.
    struct Case {
        Rule rule;
        size_t startBytes; // of group 5 at the end of the window
        bool read;
    };
    const Case cases[] = {
        {kReceiverRule, 4, true},  {kReceiverRule, 7, true}, {kReceiverRule, 20, true},
        {kReceiverRule, 3, false}, // not yet a start, and long stray bytes are dropped
        {kStreamRule, 1, true},    {kStreamRule, 3, true},   {kStreamRule, 8, true},
    };
    const Bytes group5 = Group(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startBytes << " bytes, "
                                        << (c.rule.keepMarkStart ? "stream" : "receiver"));
        Receiver receiver(c.rule, 4096);
        receiver.Receive(Group(4));
        receiver.Receive(Garbage(4096 - c.startBytes) + Slice(group5, 0, c.startBytes));
        EXPECT_EQ(receiver.seen.size(), 1u);
        const bool started = c.startBytes >= 4;
        EXPECT_EQ(receiver.unfinished, started);
        EXPECT_EQ(receiver.Tail(), started ? c.startBytes : c.rule.keepMarkStart ? 3u : 0u);
        receiver.Receive(Slice(group5, c.startBytes));
        ASSERT_EQ(receiver.seen.size(), c.read ? 2u : 1u);
        if (c.read) {
            EXPECT_EQ(receiver.seen.back(),
                      (Seen{kGroup, Group(4).size() + 4096 - c.startBytes, 5, kValidGroup}));
        }
    }
}

TEST(RecordScanner, TheTailStartsAtTheCutRecordNotWhereTheScanStarted)
{
    // 2500 stray bytes before the cut group: keeping from the scan start
    // would keep them all (or, being long, drop the group with them).
    const Bytes group6 = Group(6);
    Receiver receiver(kReceiverRule);
    receiver.Receive(Garbage(2500) + Slice(group6, 0, 20));
    EXPECT_EQ(receiver.Tail(), 20u);
    EXPECT_TRUE(receiver.unfinished);
    receiver.Receive(Slice(group6, 20) + Group(7) + Slice(Group(8), 0, 10));
    EXPECT_EQ(receiver.Tail(), 10u);
    EXPECT_EQ(receiver.seen, (std::vector<Seen>{{kGroup, 2500, 6, kValidGroup},
                                                {kGroup, 2500 + group6.size(), 7, kValidGroup}}));
}

TEST(RecordScanner, MarksInStaleBytesBehindTheReceivedOnesAreNoRecord)
{
    // A group far into a long piece stays in the buffer behind the shorter
    // pieces that follow.
    Receiver receiver(kReceiverRule);
    receiver.Receive(Garbage(2900) + Group(8));
    ASSERT_EQ(receiver.seen.size(), 1u);
    receiver.Receive(Garbage(2500));
    EXPECT_EQ(receiver.Tail(), 0u);
    receiver.Receive(Garbage(100));
    EXPECT_EQ(receiver.Tail(), 100u);
    EXPECT_EQ(receiver.seen.size(), 1u);

    // A mark's first half received, its second half only in stale bytes.
    Receiver halves(kReceiverRule);
    halves.Receive(Garbage(2998) + Group(9));
    ASSERT_EQ(halves.seen.size(), 1u);
    halves.Receive(Garbage(2998) + Text("$G"));
    EXPECT_EQ(halves.seen.size(), 1u);
    EXPECT_FALSE(halves.unfinished);
    EXPECT_EQ(halves.Tail(), 0u);
}

TEST(RecordScanner, StrayBytesAreKeptByTheCallersRule)
{
    struct Case {
        Rule rule;
        Bytes bytes;
        bool ends;
        size_t kept;
    };
    const Case cases[] = {
        {kReceiverRule, Garbage(2045) + Text("$G"), false, 2047},
        {kReceiverRule, Garbage(2046) + Text("$G"), false, 0},
        {CRecord_scanner::KeepBelow(4096), Garbage(4000), false, 4000},
        {kStreamRule, Text("$G"), false, 2},
        {kStreamRule, Garbage(3000) + Text("$GR"), false, 3},
        {kStreamRule, Group(1) + Text("ab$"), false, 3},
        {kStreamRule, Garbage(3000), true, 0},
        {kReceiverRule, Text("$GR"), true, 0},
        {kReceiverRule, Group(1), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes, "
                                        << (c.rule.keepMarkStart ? "stream" : "receiver"));
        CGroup_buffer groups;
        CMessage_buffer messages;
        CRecord_scanner scan(&groups, &messages, c.bytes.data(), c.bytes.size(), c.rule, c.ends);
        CRecord_scanner::Record record;
        while (scan.Next(record)) {
        }
        EXPECT_EQ(c.bytes.size() - scan.Tail(), c.kept);
        EXPECT_FALSE(scan.Unfinished());
    }
}

TEST(RecordScanner, AtTheEndOfTheStreamACutRecordIsReportedAsFailed)
{
    // Its missing bytes read as zeros, whatever the registry held before.
    const Bytes group2 = Group(2);
    const Bytes message3 = Message(3);
    for (const bool isGroup : {true, false}) {
        const Bytes& whole = isGroup ? group2 : message3;
        for (size_t cut : {size_t{5}, size_t{6}, size_t{8}, size_t{13}, whole.size() - 1}) {
            SCOPED_TRACE(testing::Message() << cut << (isGroup ? " group" : " message"));
            const Bytes bytes = Group(1) + Message(1) + Slice(whole, 0, cut);
            const size_t at = Group(1).size() + Message(1).size();
            CGroup_buffer groups;
            CMessage_buffer messages;
            CRecord_scanner scan(&groups, &messages, bytes.data(), bytes.size(), kStreamRule, true);
            CRecord_scanner::Record record;
            ASSERT_TRUE(scan.Next(record));
            ASSERT_TRUE(scan.Next(record));
            ASSERT_TRUE(scan.Next(record));
            EXPECT_EQ(record.offset, at);
            EXPECT_EQ(record.id, isGroup ? 2 : 3);
            EXPECT_EQ(record.bytes, cut >= 8 ? whole.size() : 8u);
            EXPECT_EQ(record.check, isGroup ? kGroupEndMark : kMessageEndMark);
            EXPECT_EQ(record.end, bytes.size());
            EXPECT_FALSE(scan.Next(record));
            EXPECT_EQ(scan.Tail(), bytes.size());
        }
    }
}

TEST(RecordScanner, MarksOfAKindNobodyTakesAreSteppedOver)
{
    // A message hidden in a group's data shows only when groups are not read.
    const Bytes group = Record("$GRP", 1, Message(9) + Data(8, 1));
    const Bytes stream = group + Message(2) + Group(3);
    Receiver messagesOnly(kReceiverRule, 4096, false, true);
    messagesOnly.Receive(stream);
    EXPECT_EQ(messagesOnly.seen, (std::vector<Seen>{{kMessage, 8, 9, kValidMessage},
                                                    {kMessage, group.size(), 2, kValidMessage}}));
    Receiver groupsOnly(kReceiverRule, 4096, true, false);
    groupsOnly.Receive(stream);
    EXPECT_EQ(groupsOnly.seen,
              (std::vector<Seen>{{kGroup, 0, 1, kValidGroup},
                                 {kGroup, group.size() + Message(2).size(), 3, kValidGroup}}));
    EXPECT_EQ(groupsOnly.Tail(), 0u);
}

TEST(RecordScanner, AnOverlongByteCountIsRejectedAndTheScanGoesOnBehindItsHeader)
{
    Bytes overlong = Slice(Group(3), 0, 8);
    Put16(overlong, 6, 2041);
    const Bytes bytes = overlong + Group(4);
    Receiver receiver(kReceiverRule);
    receiver.Receive(bytes);
    EXPECT_EQ(receiver.seen,
              (std::vector<Seen>{{kGroup, 0, 3, kGroupEndMark}, {kGroup, 8, 4, kValidGroup}}));

    // "$MSG" right before a message: the header read swallows the real
    // mark; a caller that distrusts the header resumes behind the first.
    const Bytes doubled = Text("$MSG") + Message(5);
    CMessage_buffer messages;
    for (const bool resume : {false, true}) {
        CRecord_scanner scan(nullptr, &messages, doubled.data(), doubled.size(), kStreamRule);
        CRecord_scanner::Record record;
        ASSERT_TRUE(scan.Next(record));
        EXPECT_EQ(record.check, kMessageEndMark);
        EXPECT_EQ(record.end, 8u);
        if (resume)
            scan.Resume(record.offset + 4);
        EXPECT_EQ(scan.Next(record), resume);
        if (resume) {
            EXPECT_EQ((Seen{record.kind, record.offset, record.id, record.check}),
                      (Seen{kMessage, 4, 5, kValidMessage}));
        }
    }
}

TEST(RecordScanner, AnOddByteCountNeverBorrowsAnEndMarkFromThePreviousRecord)
{
    // A byte count of 7 puts the end mark at bytes 14 and 15, one past the
    // record. The message before it leaves '#' in the registry's byte 15.
    Bytes data = Data(8, 0);
    data[7] = '#';
    const Bytes first = Record("$MSG", 1, data);
    Bytes odd = Slice(Message(2), 0, 15);
    Put16(odd, 6, 7);
    odd[14] = '$';
    ASSERT_EQ(first[15], '#');
    Receiver receiver(kReceiverRule);
    receiver.Receive(first + odd);
    ASSERT_EQ(receiver.seen.size(), 2u);
    EXPECT_EQ(receiver.seen[1], (Seen{kMessage, first.size(), 2, kMessageEndMark}));
}

TEST(RecordScanner, NoiseGivesTheSameRecordsInAnyPiecesAndBoundedTails)
{
    std::mt19937 random(20240917);
    const Bytes pieces[] = {Group(1), Message(2), Group(3, 300), Message(4, 50)};
    Bytes stream;
    while (stream.size() < 60000) {
        switch (random() % 6) {
        case 0:
            Append(stream, Text("$GRP"));
            break;
        case 1:
            Append(stream, Text("$MSG"));
            break;
        case 2:
            Append(stream, pieces[random() % 4]);
            break;
        case 3: {
            const Bytes& piece = pieces[random() % 4];
            Append(stream, Slice(piece, 0, random() % (piece.size() + 1)));
            break;
        }
        case 4: { // a header with any byte count
            Bytes header = Text(random() % 2 ? "$GRP" : "$MSG") + Bytes(4, 0);
            Put16(header, 6, static_cast<unsigned>(random() % 2100));
            Append(stream, header);
            break;
        }
        default:
            for (int i = random() % 40; i > 0; --i)
                stream.push_back(static_cast<unsigned char>(random()));
        }
    }
    Receiver whole(kStreamRule, stream.size());
    whole.Receive(stream, true);
    ASSERT_GT(whole.seen.size(), 100u);
    Receiver inPieces(kStreamRule, 8192);
    for (size_t at = 0; at < stream.size();) {
        const size_t size = 1 + random() % 3000;
        inPieces.Receive(Slice(stream, at, at + size));
        ASSERT_LT(inPieces.Tail(), 2048u);
        at += size;
    }
    inPieces.Receive({}, true);
    EXPECT_EQ(inPieces.seen, whole.seen);

    // The receivers' rule drops long stray runs but never keeps half a buffer.
    Receiver receiver(kReceiverRule, 4096);
    for (size_t at = 0; at < stream.size();) {
        const size_t size = 1 + random() % 2048;
        receiver.Receive(Slice(stream, at, at + size));
        ASSERT_LT(receiver.Tail(), 2048u);
        at += size;
    }
}

// The scanner reads a record that lies whole in its bytes by a shorter way
// than the registries' stream read; both must leave the same receive buffer,
// check result and end, whatever the byte count (odd, overlong, past the end
// of the record into the next ones).
TEST(RecordScanner, EachRecordLeavesTheRegistryAsTheStreamReadDoes)
{
    std::mt19937 random(7);
    const Bytes pieces[] = {Group(1), Message(2), Group(3, 301), Message(4, 51)};
    Bytes stream;
    while (stream.size() < 40000) {
        Bytes piece = pieces[random() % 4];
        switch (random() % 4) {
        case 0: // any byte count
            Put16(piece, 6, static_cast<unsigned>(random() % 2100));
            break;
        case 1: // a byte spoilt, the checksum or an end mark among them
            piece[8 + random() % (piece.size() - 8)] ^= 0x10;
            break;
        default:
            break;
        }
        Append(stream, piece);
        stream.push_back(static_cast<unsigned char>(random()));
    }
    CGroup_buffer groups;
    CMessage_buffer messages;
    CGroup_buffer streamGroups;
    CMessage_buffer streamMessages;
    CRecord_scanner scan(&groups, &messages, stream.data(), stream.size(),
                         CRecord_scanner::kKeep_mark_start);
    CRecord_scanner::Record record;
    std::set<int> checks;
    while (scan.Next(record)) {
        checks.insert(record.check);
        CByte_stream read(stream.data() + record.offset, stream.size() - record.offset);
        const bool isGroup = record.kind == kGroup;
        if (isGroup)
            read >> streamGroups;
        else
            read >> streamMessages;
        ASSERT_TRUE(read.Good()) << record.offset;
        EXPECT_EQ(record.end, record.offset + read.Tell()) << record.offset;
        EXPECT_EQ(record.check, isGroup ? streamGroups.Check() : streamMessages.Check())
            << record.offset;
        const unsigned char* scanned = isGroup ? groups.GetBuffer() : messages.GetBuffer();
        const unsigned char* streamRead =
            isGroup ? streamGroups.GetBuffer() : streamMessages.GetBuffer();
        EXPECT_EQ(std::memcmp(scanned, streamRead, CGroup_buffer::kCapacity), 0) << record.offset;
    }
    // Valid records of both kinds, bad end marks and checksums of both.
    EXPECT_EQ(checks, (std::set<int>{kValidGroup, kValidMessage, kGroupEndMark, kMessageEndMark,
                                     kGroupChecksum, kMessageChecksum}));
}
