// Whatever bytes arrive on either port are counted or skipped: no crash, no
// read outside a buffer (these run under the sanitizers too), no tail that
// grows without bound, and the stream gets back in step.
#include "comm_fixtures.h"
#include "message_box.h"
#include "message_numbers.h"
#include "record_buffers.h"
#include "socket_control.h"
#include "socket_display.h"
#include "test_support.h"
#include "zel_ports.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A message of number 0 with one field; the control tests read the transaction number of
// acknowledgements built with MessageImage(0, ...) through it.
class CAny_message : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 0;
    CAny_message(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 0", kNumber, buffer, size)
    {
        // Finish runs in the body, after the member item below has been constructed and attached
        // to Message_data.
        Finish();
    }
    TScalar<unsigned short> Message_ID_Received{&Message_data, "Message ID Received"};
};

// Message 20 with a one-byte value; the handed-in test sends it with a 4-byte payload as the one
// valid setting.
class CShort_message : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 20;
    CShort_message(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 20", kNumber, buffer, size)
    {
        Finish();
    }
    TScalar<unsigned char> Value{&Message_data, "Value"};
};

// Pieces that look more or less like records.
class Noise
{
public:
    explicit Noise(unsigned seed) : _rng(seed) {}

    // One datagram in 20 is plain random bytes, 4096 to 6095 of them; the others join one to five
    // pieces.
    std::vector<unsigned char> Datagram()
    {
        std::vector<unsigned char> bytes;
        if (Below(20) == 0)
            return Random(4096 + Below(2000)); // longer than the buffer
        const unsigned pieces = 1 + Below(5);
        for (unsigned i = 0; i < pieces; ++i)
            Append(bytes, Piece());
        return bytes;
    }

    std::vector<unsigned char> Piece()
    {
        // Six kinds of piece: random bytes, a group of random number and payload, a message of
        // random number and transaction, a valid record with bytes flipped, a group cut short, and
        // a header-like start with a random length.
        switch (Below(6)) {
        case 0:
            return Random(Below(300));
        case 1:
            return GroupImage(static_cast<unsigned short>(Below(30)), Random(Below(200)));
        case 2:
            // A third of the messages take number 0 so they reach the registered CAny_message.
            return MessageImage(static_cast<unsigned short>(Below(3) == 0 ? 0 : Below(100)),
                                static_cast<unsigned short>(Below(65536)), Random(Below(120)));
        case 3: {
            std::vector<unsigned char> record =
                Below(2) ? GroupImage(1, Random(Below(100))) : MessageImage(0, 1, Random(37));
            // Each XOR uses a mask from 1 to 255, so every flip changes its byte.
            for (unsigned k = 1 + Below(3); k > 0; --k)
                record[Below(static_cast<unsigned>(record.size()))] ^=
                    static_cast<unsigned char>(1 + Below(255));
            return record;
        }
        case 4: {
            std::vector<unsigned char> record = GroupImage(2, Random(Below(300)));
            // Below(size) is always less than the size, so the group is always cut short, possibly
            // to nothing.
            record.resize(Below(static_cast<unsigned>(record.size())));
            return record;
        }
        default: {
            auto pick = [this](char a, char b) {
                return static_cast<unsigned char>(Below(2) ? a : b);
            };
            std::vector<unsigned char> head = {'$', pick('G', 'M'), pick('R', 'S'), pick('P', 'G')};
            // Two times in three the length stays below 2100; otherwise it spans the whole 16-bit
            // range, well past the buffers.
            const unsigned count = Below(3) ? Below(2100) : Below(65536);
            Append(head,
                   {static_cast<unsigned char>(Below(256)), 0, static_cast<unsigned char>(count),
                    static_cast<unsigned char>(count >> 8)});
            Append(head, Random(Below(3000)));
            return head;
        }
        }
    }

    std::vector<unsigned char> Random(unsigned length)
    {
        std::vector<unsigned char> bytes(length);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(Below(256));
        return bytes;
    }

    // Below(0) gives 0 rather than dividing by zero.
    unsigned Below(unsigned n) { return n ? static_cast<unsigned>(_rng() % n) : 0; }

private:
    // A fixed seed repeats the same sequence on every run, so a failing datagram index printed by
    // the tests can be replayed.
    std::mt19937 _rng;
};

} // namespace

TEST(BadInput, DisplayPortCountsOrSkipsAnyDatagramAndRecovers)
{
    ScopedPortOffset ports(FreePortOffset());
    ScopedMessageBoxResponder boxes;
    CGroup_buffer groups;
    CMessage_buffer messages;
    Get_or_register<CAny_message>(messages);
    Get_or_register<CShort_message>(messages);
    RecordingDispatcher dispatcher;
    MessageRecorder window;
    auto* receiver = new CSocket_display(&window);
    receiver->SetGroupBuffer(&groups);
    receiver->SetMessageBuffer(&messages);
    receiver->SetDispatcher(&dispatcher);
    ASSERT_EQ(receiver->Open(0, kZelDisplayPort), 0);
    UdpSender sender;
    const unsigned short port = ports.Port(kZelDisplayPort);

    Noise noise(20240611);
    const std::uint32_t datagrams = 400;
    for (std::uint32_t i = 1; i <= datagrams; ++i) {
        ASSERT_TRUE(sender.SendTo(port, noise.Datagram()));
        // Each datagram is counted before the next is sent, so the tail check after it sees that
        // datagram's effect alone.
        ASSERT_TRUE(WaitUntil([&] { return receiver->Statistics().packetsReceived == i; })) << i;
        ASSERT_LT(receiver->TailLength(), CSocket_display::kBufferSize / 2) << i;
    }
    const DisplayPortStatistics& s = receiver->Statistics();
    // Every group the receiver counts reaches the dispatcher exactly once.
    EXPECT_EQ(s.groupsReceived, static_cast<std::uint32_t>(dispatcher.groupCalls));
    EXPECT_GT(s.groupsReceived, 0u);
    // The noise must have produced at least one checksum or footer error, or the bad paths went
    // untested.
    EXPECT_GT(s.checksumErrors + s.badFooters, 0u);

    // Any partial record in the tail is finished off by these bytes; then a
    // group is read again.
    ASSERT_TRUE(sender.SendTo(port, std::vector<unsigned char>(2100, 0)));
    ASSERT_TRUE(WaitUntil([&] { return s.packetsReceived == datagrams + 1; }));
    const std::uint32_t before = s.groupsReceived;
    ASSERT_TRUE(sender.SendTo(port, GroupImage(3, {1, 2, 3, 4})));
    // The packet count rises by two, for the zero filler and this group, so the wait ends only
    // after this group has been read.
    ASSERT_TRUE(WaitUntil([&] { return s.packetsReceived == datagrams + 2; }));
    // Exactly one more group proves the stream is back in step after the noise.
    EXPECT_EQ(s.groupsReceived, before + 1);
    // No message box was raised by any of the bad input.
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(BadInput, ControlPortSkipsAnyByteStreamAndStaysConnected)
{
    ScopedPortOffset ports(FreePortOffset());
    ScopedMessageBoxResponder boxes;
    TcpTestServer server(ports.Port(kZelControlPort));
    ASSERT_TRUE(server.Listening());
    CMessage_buffer messages;
    auto* acknowledgement = Get_or_register<CAny_message>(messages);
    std::vector<unsigned short> transactions;
    RecordingDispatcher dispatcher;
    dispatcher.onMessage = [&] {
        transactions.push_back(acknowledgement->Transaction_number.Get());
    };
    MessageRecorder window;
    auto* client = new CSocket_control(&window);
    client->SetMessageBuffer(&messages);
    client->SetConnectMessage(WM_CONTROL_CONNECT_RESULT);
    client->SetDispatcher(&dispatcher);
    ASSERT_EQ(client->Connect(kLoopback1, kZelControlPort), 0);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(WaitUntil([&] { return !window.Of(WM_CONTROL_CONNECT_RESULT).empty(); }));

    Noise noise(77);
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(server.Send(noise.Datagram())) << i;
        // Every tenth send the pending events are run, so the client reads between sends and the
        // tail check sees its state after those reads.
        if (i % 10 == 0)
            DrainEvents();
        ASSERT_LT(client->TailLength(), CSocket_control::kBufferSize / 2) << i;
    }
    // Finish any partial record, then one known acknowledgement.
    ASSERT_TRUE(server.Send(std::vector<unsigned char>(2100, 0)));
    std::vector<unsigned char> ack(37, 0);
    ASSERT_TRUE(server.Send(MessageImage(0, 0xBEEF, ack)));
    // Earlier noise may also deliver acknowledgements, so the wait requires the last one seen to
    // carry 0xBEEF.
    ASSERT_TRUE(WaitUntil([&] { return !transactions.empty() && transactions.back() == 0xBEEF; }));
    // The noise never made the client drop the connection.
    EXPECT_TRUE(client->IsConnected());
    EXPECT_TRUE(boxes.boxes().empty());
}

// Bytes handed in without a socket (as the fuzz targets feed them) take the
// socket's path: datagrams cut to the room behind the tail, a stream taken
// in reads of at most that room.
TEST(BadInput, BytesHandedInAreReadAsTheSocketsWouldDeliverThem)
{
    CGroup_buffer groups;
    CMessage_buffer messages;
    Get_or_register<CShort_message>(messages);
    RecordingDispatcher dispatcher;
    CSocket_display display(nullptr);
    display.SetGroupBuffer(&groups);
    display.SetMessageBuffer(&messages);
    display.SetDispatcher(&dispatcher);
    display.SetSourceFilter(kLoopback1);

    const std::vector<unsigned char> setting = MessageImage(20, 1, {7, 0, 0, 0});
    // The setting is split after 5 bytes, so it completes only across two datagrams.
    const std::vector<unsigned char> head(setting.begin(), setting.begin() + 5);
    const std::vector<unsigned char> rest(setting.begin() + 5, setting.end());
    display.DatagramReceived(head.data(), head.size(), kLoopback1);
    display.DatagramReceived(rest.data(), rest.size(), kLoopback2); // another ZEL's
    display.DatagramReceived(rest.data(), rest.size(), kLoopback1);
    // Longer than the buffer: what does not fit is lost, as the socket cuts it.
    std::vector<unsigned char> longer(CSocket_display::kBufferSize, 0);
    longer.insert(longer.end(), setting.begin(), setting.end());
    // The setting lies behind a full buffer of zeros and is cut off, so it is not counted as a
    // message.
    display.DatagramReceived(longer.data(), longer.size(), kLoopback1);
    // An empty datagram may come with no bytes at all.
    display.DatagramReceived(nullptr, 0, kLoopback1);
    EXPECT_EQ(display.Statistics().packetsReceived, 4u);
    EXPECT_EQ(display.Statistics().messagesReceived, 1u);
    EXPECT_EQ(dispatcher.messageCalls, 1);
    EXPECT_LT(display.TailLength(), CSocket_display::kBufferSize / 2);

    CMessage_buffer replies;
    auto* acknowledgement = Get_or_register<CAny_message>(replies);
    std::vector<unsigned short> transactions;
    RecordingDispatcher windows;
    windows.onMessage = [&] { transactions.push_back(acknowledgement->Transaction_number.Get()); };
    CSocket_control control(nullptr);
    control.SetMessageBuffer(&replies);
    control.SetDispatcher(&windows);
    const std::vector<unsigned char> ack =
        MessageImage(0, 0x1234, std::vector<unsigned char>(37, 0));
    // Fed one byte at a time, the acknowledgement must still be assembled from the tail.
    for (unsigned char byte : ack)
        control.BytesReceived(&byte, 1);
    // Junk longer than the buffer in one piece, then an acknowledgement.
    std::vector<unsigned char> stream(3 * CSocket_control::kBufferSize, 'x');
    const std::vector<unsigned char> second =
        MessageImage(0, 0x5678, std::vector<unsigned char>(37, 0));
    stream.insert(stream.end(), second.begin(), second.end());
    // The junk is three buffers long; taken in reads of at most the free room, it is skipped and
    // the acknowledgement behind it is still found.
    control.BytesReceived(stream.data(), stream.size());
    EXPECT_EQ(transactions, (std::vector<unsigned short>{0x1234, 0x5678}));
    // Nothing is left over once the final acknowledgement has been read.
    EXPECT_EQ(control.TailLength(), 0);
}
