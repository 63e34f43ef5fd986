#include "comm_fixtures.h"
#include "message_box.h"
#include "message_numbers.h"
#include "record_buffers.h"
#include "socket_display.h"
#include "test_support.h"
#include "zel_ports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Stand-ins with the numbers the receiver treats specially.
template <unsigned short N> class CTest_message : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = N;
    CTest_message(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Test message", kNumber, buffer, size)
    {
        Finish();
    }
    TScalar<unsigned long> Value{&Message_data, "Value", 0};
};

std::vector<unsigned char> ValueData(std::uint32_t value)
{
    std::vector<unsigned char> data(4);
    std::memcpy(data.data(), &value, 4);
    return data;
}

std::vector<unsigned char> Group(unsigned short number, size_t dataBytes = 12)
{
    std::vector<unsigned char> data(dataBytes);
    for (size_t i = 0; i < dataBytes; ++i)
        data[i] = static_cast<unsigned char>(i * 7 + number);
    return GroupImage(number, data);
}

std::vector<unsigned char> Garbage(size_t length)
{
    std::vector<unsigned char> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>('a' + i % 26);
    return bytes;
}

std::vector<unsigned char> Slice(const std::vector<unsigned char>& bytes, size_t from,
                                 size_t to = SIZE_MAX)
{
    return {bytes.begin() + static_cast<long>(from),
            bytes.begin() + static_cast<long>(std::min(to, bytes.size()))};
}

class DisplayPort : public ::testing::Test
{
protected:
    void SetUp() override
    {
        receiver = new CSocket_display(&window);
        receiver->SetGroupBuffer(&groups);
        receiver->SetMessageBuffer(&messages);
        receiver->SetNoticeMessage(WM_DISPLAY_SOURCE);
        receiver->SetDispatcher(&dispatcher);
        dispatcher.onGroup = [this] { groupNumbers.push_back(groups.Get_id()); };
        ASSERT_EQ(receiver->Open(0, kZelDisplayPort), 0);
    }

    // Sends one datagram and waits until the receiver has read it.
    void Send(const std::vector<unsigned char>& bytes, UdpSender& from)
    {
        const auto before = Reads();
        ASSERT_TRUE(from.SendTo(ports.Port(kZelDisplayPort), bytes));
        ASSERT_TRUE(WaitUntil([&] { return Reads() > before; }));
        DrainEvents();
    }
    void Send(const std::vector<unsigned char>& bytes) { Send(bytes, local); }

    // Sends group `next` and on, each once the one before was read, as a ZEL
    // streaming at a steady rate does, until the receiver reads them in its
    // hold (a test kept from the processor for a hold's time may see a hold
    // end, so a few tries are allowed).
    bool HoldAStream(unsigned short& next)
    {
        for (int i = 0; i < 30; ++i) {
            Send(Group(next++));
            if (receiver->ReadsHeld())
                return true;
        }
        return false;
    }

    size_t Reads() const
    {
        return receiver->Statistics().packetsReceived + window.Of(WM_DISPLAY_SOURCE).size();
    }
    const DisplayPortStatistics& Stats() const { return receiver->Statistics(); }

    ScopedPortOffset ports{FreePortOffset()};
    CGroup_buffer groups;
    CMessage_buffer messages;
    RecordingDispatcher dispatcher;
    std::vector<unsigned short> groupNumbers;
    MessageRecorder window; // the main window; owns the receiver
    CSocket_display* receiver = nullptr;
    UdpSender local{kLoopback1};
};

} // namespace

TEST_F(DisplayPort, OneDatagramWithSeveralRecordsCountsEachAndTellsTheWindows)
{
    std::vector<unsigned char> datagram;
    Append(datagram, Group(1, 101));
    Append(datagram, Group(2));
    Append(datagram, MessageImage(50, 0, ValueData(9)));
    Append(datagram, Group(3, 3));
    Send(datagram);

    EXPECT_EQ(Stats().packetsReceived, 1u);
    EXPECT_EQ(Stats().groupsReceived, 3u);
    EXPECT_EQ(Stats().messagesReceived, 1u);
    EXPECT_EQ(groupNumbers, (std::vector<unsigned short>{1, 2, 3}));
    EXPECT_EQ(dispatcher.messageCalls, 0);
    EXPECT_EQ(receiver->TailLength(), 0);
    // No ZEL selected: the sender is reported for the list of ZEL systems.
    const auto notices = window.Of(WM_DISPLAY_SOURCE);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].wParam, 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(notices[0].lParam), kLoopback1);
}

TEST_F(DisplayPort, RecordSplitOverTwoDatagramsIsReadOnceWhole)
{
    const std::vector<unsigned char> group = Group(7, 40);
    for (size_t split : {size_t{2}, size_t{4}, size_t{7}, size_t{30}, group.size() - 1}) {
        groupNumbers.clear();
        Send(Slice(group, 0, split));
        EXPECT_TRUE(groupNumbers.empty()) << split;
        EXPECT_EQ(receiver->TailLength(), static_cast<int>(split)) << split;
        Send(Slice(group, split));
        EXPECT_EQ(groupNumbers, (std::vector<unsigned short>{7})) << split;
        EXPECT_EQ(receiver->TailLength(), 0) << split;
    }
    EXPECT_EQ(Stats().checksumErrors + Stats().badFooters + Stats().invalidRecords, 0u);
}

TEST_F(DisplayPort, BytesWithoutARecordStartAreKeptOnlyBelowHalfTheBuffer)
{
    // The remainder ends in the first two bytes of a mark; the next datagram
    // brings the rest of the group. Whether the group is read shows whether
    // the remainder was kept.
    const std::vector<unsigned char> group = Group(9);
    struct Case {
        size_t garbage;
        bool kept;
    };
    for (const Case c : {Case{98, true}, Case{2045, true}, Case{2046, false}, Case{2998, false}}) {
        groupNumbers.clear();
        std::vector<unsigned char> first = Garbage(c.garbage);
        Append(first, Slice(group, 0, 2));
        Send(first);
        EXPECT_EQ(receiver->TailLength(), c.kept ? static_cast<int>(first.size()) : 0) << c.garbage;
        Send(Slice(group, 2));
        EXPECT_EQ(groupNumbers.size(), c.kept ? 1u : 0u) << c.garbage;
        Send(group); // the stream is in step again
        EXPECT_EQ(groupNumbers.back(), 9) << c.garbage;
        EXPECT_EQ(receiver->TailLength(), 0) << c.garbage;
    }
}

TEST_F(DisplayPort, AFullBufferNeverReplaysTheRecordBeforeIt)
{
    Send(Group(4));
    ASSERT_EQ(groupNumbers, (std::vector<unsigned short>{4}));
    // A whole buffer of bytes ending in a bare mark: the registry still
    // holds group 4 behind the mark, which must not count again.
    std::vector<unsigned char> full = Garbage(CSocket_display::kBufferSize - 4);
    Append(full, {'$', 'G', 'R', 'P'});
    Send(full);
    EXPECT_EQ(groupNumbers.size(), 1u);
    EXPECT_EQ(Stats().groupsReceived, 1u);
    EXPECT_EQ(receiver->TailLength(), 4);
    // The mark kept in front of the next datagram starts a record there.
    Send(Slice(Group(5), 4));
    EXPECT_EQ(groupNumbers, (std::vector<unsigned short>{4, 5}));
}

TEST_F(DisplayPort, AMarkLeftBehindTheReceivedBytesStartsNoRecord)
{
    // A group far into a long datagram stays in the buffer behind the
    // shorter datagrams that follow; it must neither count again nor keep
    // long garbage in front of it alive.
    std::vector<unsigned char> longer = Garbage(2900);
    Append(longer, Group(8));
    Send(longer);
    ASSERT_EQ(groupNumbers, (std::vector<unsigned short>{8}));
    Send(Garbage(2500));
    EXPECT_EQ(receiver->TailLength(), 0);
    Send(Garbage(100));
    EXPECT_EQ(receiver->TailLength(), 100);
    EXPECT_EQ(groupNumbers.size(), 1u);
    EXPECT_EQ(Stats().groupsReceived, 1u);
}

TEST_F(DisplayPort, OtherSendersAreOnlyReportedWhileAZelIsSelected)
{
    UdpSender other(kLoopback2);
    EXPECT_EQ(receiver->SetSourceFilter(kLoopback1), 0u);
    EXPECT_EQ(receiver->GetSourceFilter(), kLoopback1);

    Send(Group(1), other);
    const auto notices = window.Of(WM_DISPLAY_SOURCE);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(static_cast<std::uint32_t>(notices[0].lParam), kLoopback2);
    EXPECT_EQ(Stats().packetsReceived, 0u);
    EXPECT_TRUE(groupNumbers.empty());

    Send(Group(2)); // the selected ZEL: counted, not reported
    EXPECT_EQ(Stats().packetsReceived, 1u);
    EXPECT_EQ(window.Of(WM_DISPLAY_SOURCE).size(), 1u);
    EXPECT_EQ(groupNumbers, (std::vector<unsigned short>{2}));

    EXPECT_EQ(receiver->SetSourceFilter(0), kLoopback1);
    Send(Group(3), other);
    EXPECT_EQ(Stats().packetsReceived, 2u);
    EXPECT_EQ(window.Of(WM_DISPLAY_SOURCE).size(), 2u);
    EXPECT_EQ(groupNumbers, (std::vector<unsigned short>{2, 3}));
}

TEST_F(DisplayPort, BadRecordsAreCountedByKindAndReachNoWindow)
{
    auto corrupt = [](std::vector<unsigned char> bytes, size_t at) {
        bytes[at] ^= 0x5A;
        return bytes;
    };
    auto with_byte_count = [](std::vector<unsigned char> bytes, unsigned short count) {
        bytes[6] = static_cast<unsigned char>(count);
        bytes[7] = static_cast<unsigned char>(count >> 8);
        return bytes;
    };
    const std::vector<unsigned char> group = Group(6);
    const std::vector<unsigned char> message = MessageImage(50, 3, ValueData(1));
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        std::uint32_t DisplayPortStatistics::*counter;
    };
    const Case cases[] = {
        {"group checksum", corrupt(group, 40), &DisplayPortStatistics::checksumErrors},
        {"message checksum", corrupt(message, 11), &DisplayPortStatistics::checksumErrors},
        {"group end mark", corrupt(group, group.size() - 1), &DisplayPortStatistics::badFooters},
        {"message end mark", corrupt(message, message.size() - 2),
         &DisplayPortStatistics::badFooters},
        {"group byte count 2041", with_byte_count(group, 2041), &DisplayPortStatistics::badFooters},
        {"message byte count 4000", with_byte_count(message, 4000),
         &DisplayPortStatistics::badFooters},
    };
    for (const Case& c : cases) {
        const DisplayPortStatistics before = Stats();
        Send(c.bytes);
        EXPECT_EQ(Stats().*c.counter, before.*c.counter + 1) << c.name;
        EXPECT_EQ(Stats().groupsReceived + Stats().messagesReceived,
                  before.groupsReceived + before.messagesReceived)
            << c.name;
    }
    EXPECT_TRUE(groupNumbers.empty());
    EXPECT_EQ(dispatcher.messageCalls, 0);

    receiver->ResetStatistics();
    EXPECT_EQ(Stats().packetsReceived + Stats().checksumErrors + Stats().badFooters, 0u);
}

TEST_F(DisplayPort, MessagesFillTheirObjectsAndOnly1And20ReachTheWindows)
{
    auto* message20 = Get_or_register<CTest_message<20>>(messages);
    auto* message50 = Get_or_register<CTest_message<50>>(messages);
    std::vector<std::uint32_t> seenBy20;
    dispatcher.onMessage = [&] { seenBy20.push_back(message20->Value.Get()); };

    Send(MessageImage(50, 0, ValueData(500)));
    EXPECT_EQ(message50->Value.Get(), 500u);
    EXPECT_EQ(message50->GetNumber(), 50);
    EXPECT_EQ(message50->Icd_header.Icd_id.Get(), 50) << "received, no longer 0xFFFF";
    EXPECT_EQ(dispatcher.messageCalls, 0);

    Send(MessageImage(20, 0, ValueData(2020)));
    EXPECT_EQ(seenBy20, (std::vector<std::uint32_t>{2020}));

    Send(MessageImage(1, 0, ValueData(1))); // nobody registered 1: still announced
    EXPECT_EQ(dispatcher.messageCalls, 2);
    EXPECT_EQ(Stats().messagesReceived, 3u);
}

TEST_F(DisplayPort, FedRecordsTakeTheDatagramPathAndLeaveTheLiveTailAlone)
{
    auto* message20 = Get_or_register<CTest_message<20>>(messages);
    // Half a live record waits for its second datagram meanwhile.
    const std::vector<unsigned char> live = Group(9, 30);
    Send(Slice(live, 0, 10));
    ASSERT_EQ(receiver->TailLength(), 10);

    std::vector<unsigned char> fed = Group(1, 20);
    Append(fed, MessageImage(20, 0, ValueData(77)));
    Append(fed, Garbage(9));
    Append(fed, Group(3));
    const std::vector<unsigned char> cut = Group(4, 40);
    Append(fed, Slice(cut, 0, cut.size() - 5)); // a log cut mid-record
    receiver->Feed(fed.data(), fed.size());

    EXPECT_EQ(groupNumbers, (std::vector<unsigned short>{1, 3}));
    EXPECT_EQ(message20->Value.Get(), 77u);
    EXPECT_EQ(dispatcher.messageCalls, 1);
    EXPECT_EQ(Stats().groupsReceived, 2u);
    EXPECT_EQ(Stats().messagesReceived, 1u);
    EXPECT_EQ(Stats().checksumErrors + Stats().badFooters + Stats().invalidRecords, 1u)
        << "the cut record is counted, not kept";
    EXPECT_EQ(Stats().packetsReceived, 1u) << "only datagrams are packets";
    EXPECT_EQ(receiver->TailLength(), 10);

    Send(Slice(live, 10));
    EXPECT_EQ(groupNumbers, (std::vector<unsigned short>{1, 3, 9}));
    EXPECT_EQ(receiver->TailLength(), 0);
}

TEST_F(DisplayPort, WithoutRegistriesOnlyPacketsAreCounted)
{
    receiver->SetGroupBuffer(nullptr);
    Send(Group(1));
    EXPECT_EQ(Stats().packetsReceived, 1u);
    EXPECT_EQ(Stats().groupsReceived, 0u);

    // Without a message registry message starts are stepped over.
    receiver->SetGroupBuffer(&groups);
    receiver->SetMessageBuffer(nullptr);
    std::vector<unsigned char> datagram = MessageImage(20, 0, ValueData(1));
    Append(datagram, Group(2));
    Send(datagram);
    EXPECT_EQ(groupNumbers, (std::vector<unsigned short>{2}));
    EXPECT_EQ(Stats().messagesReceived, 0u);
}

TEST_F(DisplayPort, DatagramsTheSystemDropsAreCountedInTheStatistics)
{
    if (!receiver->DropsReported())
        GTEST_SKIP() << "the platform does not report dropped datagrams";
    receiver->SetSourceFilter(kLoopback1);
    const unsigned short port = ports.Port(kZelDisplayPort);
    const std::vector<unsigned char> datagram = Group(1, 1300);
    const size_t flood = 4 * CSocket_display::kReceiveQueueBytes / datagram.size();

    // Several times what the receive queue holds, sent while the receiver
    // cannot read (it reads only from the event loop); then waits until
    // every datagram is either read or counted as dropped. The count comes
    // with a datagram queued after the losses: whenever the receiver found
    // nothing more to read, one more goes out.
    const auto floodAndAccount = [&] {
        unsigned sent = 0;
        for (size_t i = 0; i < flood; ++i)
            sent += local.SendTo(port, datagram);
        EXPECT_EQ(sent, flood);
        std::uint32_t readBefore = Stats().packetsReceived;
        return WaitUntil([&] {
            const DisplayPortStatistics& s = Stats();
            if (s.packetsReceived + s.datagramsDropped == sent)
                return true;
            if (s.packetsReceived == readBefore)
                sent += local.SendTo(port, Group(2));
            readBefore = s.packetsReceived;
            return false;
        });
    };
    ASSERT_TRUE(floodAndAccount());
    EXPECT_GT(Stats().datagramsDropped, 0u);
    EXPECT_GT(Stats().packetsReceived, 1u);

    // After a reset the statistics count the new losses from 0.
    receiver->ResetStatistics();
    ASSERT_TRUE(floodAndAccount());
    EXPECT_GT(Stats().datagramsDropped, 0u);
}

TEST_F(DisplayPort, AFloodIsReadInBatchesInOrderAndSplitRecordsStayWhole)
{
    // Queued before the receiver reads any: several batches and several read
    // events' worth, records split across datagrams with another sender's
    // datagrams between their halves.
    receiver->SetSourceFilter(kLoopback1);
    UdpSender other(kLoopback2);
    const unsigned short port = ports.Port(kZelDisplayPort);
    std::vector<unsigned short> numbers;
    std::uint32_t datagrams = 0;
    int others = 0;
    for (int i = 0; i < 700; ++i) {
        const auto number = static_cast<unsigned short>(1 + i % 99);
        const std::vector<unsigned char> record = Group(number, 8 + static_cast<size_t>(i % 50));
        numbers.push_back(number);
        if (i % 5 == 0) {
            const size_t cut = 4 + static_cast<size_t>(i) % (record.size() - 4);
            ASSERT_TRUE(local.SendTo(port, Slice(record, 0, cut)));
            ASSERT_TRUE(other.SendTo(port, Group(77)));
            ASSERT_TRUE(local.SendTo(port, Slice(record, cut)));
            datagrams += 2;
            ++others;
        } else {
            ASSERT_TRUE(local.SendTo(port, record));
            ++datagrams;
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return groupNumbers.size() >= numbers.size(); }));
    DrainEvents();
    EXPECT_EQ(groupNumbers, numbers);
    EXPECT_EQ(Stats().packetsReceived + Stats().datagramsDropped, datagrams);
    EXPECT_EQ(Stats().groupsReceived, numbers.size());
    EXPECT_EQ(receiver->TailLength(), 0);
    // The other sender is noticed once per read event, not per datagram.
    const size_t notices = window.Of(WM_DISPLAY_SOURCE).size();
    EXPECT_GE(notices, 1u);
    EXPECT_LT(notices, static_cast<size_t>(others) / 4);
}

TEST_F(DisplayPort, DatagramsReadAfterAWindowClosedThePortAreNotTaken)
{
    const unsigned short port = ports.Port(kZelDisplayPort);
    for (unsigned short n = 1; n <= 10; ++n)
        ASSERT_TRUE(local.SendTo(port, Group(n)));
    dispatcher.onGroup = [this] {
        groupNumbers.push_back(groups.Get_id());
        if (groupNumbers.size() == 3)
            receiver->Close();
    };
    ASSERT_TRUE(WaitUntil([&] { return groupNumbers.size() >= 3; }));
    DrainEvents();
    DrainEvents();
    EXPECT_EQ(groupNumbers, (std::vector<unsigned short>{1, 2, 3}));
    EXPECT_EQ(Stats().packetsReceived, 3u);
}

TEST_F(DisplayPort, SocketErrorsBeepAndShowOneBoxAtATime)
{
    ScopedMessageBoxResponder boxes;
    ScopedBeepCounter beeps;
    struct Case {
        WParam code;
        const char* text;
    };
    for (const Case c : {Case{10054, "[10054] Connection reset by peer"}, Case{0, "[0] No Error"},
                         Case{42, "ZEL Communications Error"}}) {
        boxes.clear();
        SendMessage(receiver, WM_DISPLAY_SOCKET_ERROR, c.code, 0);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].caption, "ZEL Communications Error");
        EXPECT_EQ(boxes.boxes()[0].text.toStdString(), c.text);
        EXPECT_EQ(boxes.boxes()[0].icon, BoxIcon::Warning);
        EXPECT_TRUE(boxes.boxes()[0].taskModal);
    }
    EXPECT_EQ(beeps.count(), 3);

    // A second error while the box is open only beeps.
    boxes.clear();
    boxes.onBox([this](const MessageBoxRequest&) {
        SendMessage(receiver, WM_DISPLAY_SOCKET_ERROR, 10055, 0);
    });
    SendMessage(receiver, WM_DISPLAY_SOCKET_ERROR, 10054, 0);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(beeps.count(), 5);
}

TEST_F(DisplayPort, AWindowRunningAnEventLoopDoesNotDisturbTheDatagramBeingRead)
{
    // The first group's window runs the event loop (as a modal box would)
    // while the next datagram arrives; that datagram waits its turn.
    bool nested = false;
    dispatcher.onGroup = [&] {
        groupNumbers.push_back(groups.Get_id());
        if (nested)
            return;
        nested = true;
        ASSERT_TRUE(local.SendTo(ports.Port(kZelDisplayPort), Group(12)));
        DrainEvents();
        DrainEvents();
    };
    std::vector<unsigned char> datagram = Group(10);
    Append(datagram, Group(11));
    Send(datagram);
    ASSERT_TRUE(WaitUntil([&] { return groupNumbers.size() == 3; }));
    EXPECT_EQ(groupNumbers, (std::vector<unsigned short>{10, 11, 12}));
}

TEST_F(DisplayPort, ASteadyStreamIsReadInAHoldThatASilenceOrAFloodEnds)
{
    receiver->SetSourceFilter(kLoopback1);
    std::vector<unsigned short> numbers;
    int readInHold = 0;
    dispatcher.onGroup = [&] {
        groupNumbers.push_back(groups.Get_id());
        readInHold += receiver->ReadsHeld() ? 1 : 0;
    };
    // The first read event starts no hold (nothing came just before it),
    // the second does, and the hold's timer reads the rest.
    for (unsigned short n = 1; n <= 20; ++n) {
        Send(Group(n));
        numbers.push_back(n);
    }
    EXPECT_EQ(groupNumbers, numbers);
    EXPECT_GE(readInHold, 10);
    // The stream stops: the next timer read finds nothing and the socket is
    // watched again.
    ASSERT_TRUE(WaitUntil([&] { return !receiver->ReadsHeld(); }));
    unsigned short next = 21;
    ASSERT_TRUE(HoldAStream(next));

    // A flood while held: read at once, in order, and on read events from
    // then on.
    const unsigned short port = ports.Port(kZelDisplayPort);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(local.SendTo(port, Group(static_cast<unsigned short>(next + i))));
    ASSERT_TRUE(WaitUntil([&] { return groupNumbers.size() == next + 99u; }));
    DrainEvents();
    EXPECT_FALSE(receiver->ReadsHeld());
    for (std::size_t i = 0; i < groupNumbers.size(); ++i)
        ASSERT_EQ(groupNumbers[i], i + 1) << "at " << i;
    EXPECT_EQ(Stats().packetsReceived, groupNumbers.size());
    EXPECT_EQ(Stats().datagramsDropped, 0u);
}

TEST_F(DisplayPort, AHeldPortClosesOpensAndGoesCleanly)
{
    receiver->SetSourceFilter(kLoopback1);
    unsigned short next = 1;
    ASSERT_TRUE(HoldAStream(next));
    receiver->Close();
    EXPECT_FALSE(receiver->ReadsHeld());
    ASSERT_EQ(receiver->Open(0, kZelDisplayPort), 0);
    Send(Group(next++)); // on its read event
    ASSERT_TRUE(HoldAStream(next));
    EXPECT_EQ(groupNumbers.size(), next - 1u);
    // Gone with its hold's timer running and a datagram waiting.
    ASSERT_TRUE(local.SendTo(ports.Port(kZelDisplayPort), Group(next)));
    delete receiver;
    receiver = nullptr;
    // The loop runs past a hold's time: nothing of the receiver is left to
    // fire.
    (void)WaitUntil([] { return false; }, 3 * CSocket_display::kReadHoldMs);
    EXPECT_EQ(groupNumbers.size(), next - 1u);
}
