/*
 * Tests the CSocket_control TCP client against a local test server. The ControlPort fixture wires
 * the client to a message buffer, a recording dispatcher and a MessageRecorder standing in for the
 * main window, and the dispatcher hook takes a snapshot of the acknowledgement message every time
 * it fires. Commands are checked on the server side by Records, which splits the received bytes
 * into envelopes and validates each one, while acknowledgements from the server are checked
 * through the snapshots. ConnectAndAccept must run before any test that sends, and Deliver waits
 * until the client has parsed what the server sent.
 */
#include "ca_socket.h"
#include "comm_fixtures.h"
#include "icd_base.h"
#include "message_box.h"
#include "message_numbers.h"
#include "messages.h"
#include "record_buffers.h"
#include "socket_control.h"
#include "test_support.h"
#include "zel_ports.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a message 0 record: message id in bytes 0 and 1 and code in bytes 2 and 3, both
// little-endian, followed by fixed text at offset 5 in a 37-byte payload.
std::vector<unsigned char> Acknowledgement(unsigned short transaction, unsigned short messageId,
                                           unsigned short code = 1)
{
    std::vector<unsigned char> data(37, 0);
    data[0] = static_cast<unsigned char>(messageId);
    data[1] = static_cast<unsigned char>(messageId >> 8);
    data[2] = static_cast<unsigned char>(code);
    data[3] = static_cast<unsigned char>(code >> 8);
    std::memcpy(data.data() + 5, "Lever Arm", 9);
    return MessageImage(0, transaction, data);
}

struct Sent {
    unsigned short number;
    unsigned short transaction;
    std::vector<unsigned char> data;
};

// Splits what the server received into records, checking each envelope.
std::vector<Sent> Records(const std::vector<unsigned char>& bytes)
{
    // The envelope: "$MSG" at 0, the message number at 4 and 5, a length at 6 and 7 that counts
    // the bytes after the 8-byte head, the transaction at 8 and 9, data from 10, and "$#" in the
    // last two bytes.
    std::vector<Sent> records;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        EXPECT_EQ(std::memcmp(bytes.data() + at, "$MSG", 4), 0);
        // Example: a 16-byte command has a length field of 8, so 8 + 8 = 16, and its data runs
        // from 10 up to 12, which is two bytes.
        const unsigned length = (bytes[at + 6] | bytes[at + 7] << 8) + 8u;
        // A record cut short at the end stops the loop; the check on at afterwards then fails,
        // since leftover bytes mean a broken stream.
        if (at + length > bytes.size())
            break;
        EXPECT_EQ(length % 4, 0u);
        // The word sum over the whole record, checksum included, must come out 0.
        EXPECT_EQ(IcdWordSum(bytes.data() + at, length), 0) << "checksum";
        EXPECT_EQ(std::memcmp(bytes.data() + at + length - 2, "$#", 2), 0);
        records.push_back({static_cast<unsigned short>(bytes[at + 4] | bytes[at + 5] << 8),
                           static_cast<unsigned short>(bytes[at + 8] | bytes[at + 9] << 8),
                           {bytes.begin() + static_cast<long>(at + 10),
                            bytes.begin() + static_cast<long>(at + length - 4)}});
        at += length;
    }
    EXPECT_EQ(at, bytes.size());
    return records;
}

class ControlPort : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Listening());
        // The client is created on the heap with the window as its parent; the window deletes it.
        client = new CSocket_control(&window);
        client->SetMessageBuffer(&messages);
        client->SetConnectMessage(WM_CONTROL_CONNECT_RESULT);
        client->SetErrorMessage(WM_CONTROL_ERROR);
        client->SetClosedMessage(WM_CONTROL_CLOSED);
        client->SetDispatcher(&dispatcher);
        // This is the same object the client fills while parsing, so the snapshot below shows what
        // a window would read during the dispatch.
        acknowledgement = Get_or_register<CMessage0>(messages);
        dispatcher.onMessage = [this] {
            // What a window sees while it is told.
            seen.push_back({acknowledgement->Icd_header.Icd_id.Get(),
                            acknowledgement->Transaction_number.Get(),
                            acknowledgement->Message_ID_received.Get()});
        };
    }

    void ConnectAndAccept()
    {
        // Only results arriving after this count are awaited, so the helper also works for a
        // second connection in the same test.
        const size_t results = window.Of(WM_CONTROL_CONNECT_RESULT).size();
        ASSERT_EQ(client->Connect(kLoopback1, kZelControlPort), 0);
        EXPECT_TRUE(client->IsConnecting());
        EXPECT_TRUE(client->IsConnected()) << "already true while connecting";
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(
            WaitUntil([&] { return window.Of(WM_CONTROL_CONNECT_RESULT).size() > results; }));
        // A wParam of 0 in the connect result means the connection succeeded.
        EXPECT_EQ(window.Of(WM_CONTROL_CONNECT_RESULT).back().wParam, 0u);
        EXPECT_FALSE(client->IsConnecting());
        EXPECT_TRUE(client->IsConnected());
    }

    // Sends bytes from the server and waits until the client has read them:
    // `tail` bytes are then left unparsed.
    void Deliver(const std::vector<unsigned char>& bytes, size_t calls, int tail = 0)
    {
        // The wait needs both exact conditions: the expected number of new dispatches, and exactly
        // `tail` bytes held back as an unfinished record.
        const size_t before = seen.size();
        ASSERT_TRUE(server.Send(bytes));
        ASSERT_TRUE(WaitUntil(
            [&] { return seen.size() == before + calls && client->TailLength() == tail; }));
        DrainEvents();
    }

    struct Seen {
        unsigned short id;
        unsigned short transaction;
        unsigned short messageId;
        bool operator==(const Seen&) const = default;
    };

    // Members are built in declaration order, so the port offset is in place before the server
    // opens its port.
    ScopedPortOffset ports{FreePortOffset()};
    TcpTestServer server{ports.Port(kZelControlPort)};
    CMessage_buffer messages;
    RecordingDispatcher dispatcher;
    CMessage0* acknowledgement = nullptr;
    std::vector<Seen> seen;
    MessageRecorder window; // the main window; owns the client
    CSocket_control* client = nullptr;
};

} // namespace

TEST_F(ControlPort, CommandsCarryARunningTransactionNumberAndAValidEnvelope)
{
    // Each send returns the 16 bytes written, and the transaction number runs 1, 2, 3, 4 across
    // commands, keep-alives and the end of control alike.
    ConnectAndAccept();
    CMessage50 command;
    command.Navigation_mode.Set(2);
    EXPECT_EQ(client->SendCommand(command), 16);
    EXPECT_EQ(client->SendCommand(command), 16);
    EXPECT_EQ(client->SendKeepAlive(), 16);
    EXPECT_EQ(client->SendEndControl(), 16);
    ASSERT_TRUE(server.ReceiveAtLeast(64));
    const std::vector<Sent> sent = Records(server.Received());
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].number, 50);
    EXPECT_EQ(sent[0].transaction, 1);
    EXPECT_EQ(sent[0].data[0], 2);
    EXPECT_EQ(sent[1].transaction, 2);
    // Message 90: "Control" 0 keeps control alive, 1 ends it.
    EXPECT_EQ(sent[2].number, 90);
    EXPECT_EQ(sent[2].transaction, 3);
    EXPECT_EQ(sent[2].data, (std::vector<unsigned char>{0, 0}));
    EXPECT_EQ(sent[3].number, 90);
    EXPECT_EQ(sent[3].data, (std::vector<unsigned char>{1, 0}));
    EXPECT_EQ(client->TransactionCounter(), 4);
}

TEST_F(ControlPort, TheTransactionNumberWrapsFrom65535To0)
{
    ConnectAndAccept();
    // The counter starts at 0 and is advanced before each send, so after 65534 steps the next
    // command carries 65535 and the one after it wraps to 0.
    for (int i = 0; i < 65534; ++i)
        client->NextTransactionNumber();
    CMessage50 command;
    client->SendCommand(command);
    client->SendCommand(command);
    ASSERT_TRUE(server.ReceiveAtLeast(32));
    const std::vector<Sent> sent = Records(server.Received());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].transaction, 65535);
    EXPECT_EQ(sent[1].transaction, 0);
}

// Sends while not connected return 0 and do not advance the transaction counter.
TEST_F(ControlPort, CommandsWhileNotConnectedSendNothing)
{
    CMessage50 command;
    EXPECT_EQ(client->SendCommand(command), 0);
    EXPECT_EQ(client->SendKeepAlive(), 0);
    EXPECT_EQ(client->SendEndControl(), 0);
    EXPECT_EQ(client->TransactionCounter(), 0) << "nothing sent, nothing counted";

    // After a connection ends, the same.
    ConnectAndAccept();
    client->Disconnect();
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(client->SendCommand(command), 0);
    // The server sees the connection close without a single byte having arrived.
    ASSERT_TRUE(server.ReceiveUntilClosed());
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(ControlPort, ARefusedConnectionIsReportedAsTheConnectResult)
{
    // Shifting the offset moves the client to a port where nothing listens, while the fixture's
    // server stays where it was.
    ScopedPortOffset elsewhere(FreePortOffset()); // nothing listens there
    ScopedMessageBoxResponder boxes;
    ASSERT_EQ(client->Connect(kLoopback1, kZelControlPort), 0);
    ASSERT_TRUE(WaitUntil([&] { return !window.Of(WM_CONTROL_CONNECT_RESULT).empty(); }));
    // A refusal comes back as the connect result, carrying 10061, and produces neither an error
    // message nor a box.
    EXPECT_EQ(window.Of(WM_CONTROL_CONNECT_RESULT)[0].wParam, 10061u);
    EXPECT_FALSE(client->IsConnecting());
    EXPECT_FALSE(client->IsConnected());
    DrainEvents();
    EXPECT_TRUE(window.Of(WM_CONTROL_ERROR).empty());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ControlPort, AcknowledgementsReachTheWindowsOnceAndAreThenMarkedNotReceived)
{
    ConnectAndAccept();
    // Two in one segment, newest last.
    std::vector<unsigned char> two = Acknowledgement(1, 50);
    Append(two, Acknowledgement(2, 22));
    Deliver(two, 2);
    EXPECT_EQ(seen, (std::vector<Seen>{{0, 1, 50}, {0, 2, 22}}));
    // Once the windows have been told, the client marks the message as not received by setting its
    // id to 0xFFFF.
    EXPECT_EQ(acknowledgement->Icd_header.Icd_id.Get(), 0xFFFF);

    // One across two segments: handled once, after the second.
    const std::vector<unsigned char> split = Acknowledgement(3, 90);
    // The first 20 bytes make no dispatch and stay as a 20-byte tail until the rest arrives.
    Deliver({split.begin(), split.begin() + 20}, 0, 20);
    Deliver({split.begin() + 20, split.end()}, 1);
    EXPECT_EQ(seen.back(), (Seen{0, 3, 90}));

    // A group, another message and a damaged acknowledgement are ignored.
    std::vector<unsigned char> mixed = GroupImage(10, std::vector<unsigned char>(20, 0x24));
    Append(mixed, MessageImage(20, 4, {1, 2, 3, 4}));
    std::vector<unsigned char> damaged = Acknowledgement(5, 50);
    // Flipping one data bit breaks the word sum, so that record is dropped while the records
    // around it are still read.
    damaged[12] ^= 1;
    Append(mixed, damaged);
    Append(mixed, Acknowledgement(6, 51));
    Deliver(mixed, 1);
    EXPECT_EQ(seen.back(), (Seen{0, 6, 51}));
    // Of the four records in the mixed segment only the last valid acknowledgement is dispatched,
    // giving four calls in all.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(ControlPort, APeerClosingMidRecordLeavesTheClientIdleAndReusable)
{
    ConnectAndAccept();
    const std::vector<unsigned char> ack = Acknowledgement(1, 50);
    // The 30 bytes of the unfinished record are thrown away when the peer closes.
    Deliver({ack.begin(), ack.begin() + 30}, 0, 30);
    server.Close();
    ASSERT_TRUE(WaitUntil([&] { return !client->IsConnected(); }));
    EXPECT_FALSE(client->IsConnecting());
    EXPECT_TRUE(seen.empty());
    DrainEvents();
    EXPECT_TRUE(window.Of(WM_CONTROL_ERROR).empty()) << "an orderly close is no error";
    // An orderly close by the peer posts the closed message once and no error message.
    EXPECT_EQ(window.Of(WM_CONTROL_CLOSED).size(), 1u) << "but the main window is told";

    // Nothing of the old stream survives into the next connection.
    ConnectAndAccept();
    // The new connection starts with an empty tail, so the stale 30 bytes cannot join up with new
    // data.
    EXPECT_EQ(client->TailLength(), 0);
    Deliver(Acknowledgement(2, 51), 1);
    EXPECT_EQ(seen, (std::vector<Seen>{{0, 2, 51}}));

    // Letting go of the connection ourselves is no close by ZEL.
    client->Disconnect();
    ASSERT_TRUE(server.ReceiveUntilClosed());
    DrainEvents();
    // The count stays at 1: a Disconnect called by the client does not post the closed message.
    EXPECT_EQ(window.Of(WM_CONTROL_CLOSED).size(), 1u);
}

TEST_F(ControlPort, APeerResettingTheConnectionIsReportedAndLeavesTheClientReusable)
{
    ScopedMessageBoxResponder boxes;
    ConnectAndAccept();
    server.Reset();
    ASSERT_TRUE(WaitUntil([&] { return !window.Of(WM_CONTROL_ERROR).empty(); }));
    // A reset is reported once through the error message with 10054 and also shows a task-modal
    // box with the code's text.
    EXPECT_EQ(window.Of(WM_CONTROL_ERROR)[0].wParam, 10054u);
    EXPECT_FALSE(client->IsConnected());
    EXPECT_FALSE(client->IsConnecting());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "ZEL Communications Error");
    EXPECT_EQ(boxes.boxes()[0].text, "[10054] Connection reset by peer");
    EXPECT_TRUE(boxes.boxes()[0].taskModal);
    EXPECT_TRUE(window.Of(WM_CONTROL_CLOSED).empty()) << "reported as the error only";

    CMessage50 command;
    // While disconnected the command is not sent; after reconnecting, the first command carries
    // transaction 1.
    EXPECT_EQ(client->SendCommand(command), 0);
    ConnectAndAccept();
    EXPECT_EQ(client->SendCommand(command), 16);
    ASSERT_TRUE(server.ReceiveAtLeast(16));
    EXPECT_EQ(Records(server.Received())[0].transaction, 1);
}

TEST_F(ControlPort, SocketErrorsShowOneBoxAtATimeAndAlwaysReachTheMainWindow)
{
    ScopedMessageBoxResponder boxes;
    ScopedBeepCounter beeps;
    // The box hook raises a second error while the first box is still open, to show that boxes do
    // not stack.
    boxes.onBox([this](const MessageBoxRequest&) {
        SendMessage(client, WM_CONTROL_SOCKET_ERROR, 10053, 7);
    });
    SendMessage(client, WM_CONTROL_SOCKET_ERROR, 0, 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "[0] No Error");
    // Only the first error shows a box; the nested one only beeps, yet both reach the main window
    // in order with their wParam and lParam passed on.
    EXPECT_EQ(beeps.count(), 1) << "the second error only beeps";
    DrainEvents();
    const auto errors = window.Of(WM_CONTROL_ERROR);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].wParam, 0u);
    EXPECT_EQ(errors[1].wParam, 10053u);
    EXPECT_EQ(errors[1].lParam, 7);
}

TEST_F(ControlPort, ConnectEventsOtherThanAPendingConnectAreIgnored)
{
    // A connect event arriving when no connect is pending produces no connect result, both before
    // any connection and after one has been made.
    SendMessage(client, WM_CONTROL_CONNECT_EVENT, 0, MakeSelectReply(kFdConnect, 10061));
    DrainEvents();
    EXPECT_TRUE(window.Of(WM_CONTROL_CONNECT_RESULT).empty());
    ConnectAndAccept();
    SendMessage(client, WM_CONTROL_CONNECT_EVENT, 0, MakeSelectReply(kFdConnect, 10061));
    DrainEvents();
    EXPECT_EQ(window.Of(WM_CONTROL_CONNECT_RESULT).size(), 1u);
    // The stray refusal event did not bring down the established connection.
    EXPECT_TRUE(client->IsConnected());
}
