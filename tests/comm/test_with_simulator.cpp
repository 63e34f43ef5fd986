// Both ports against the simulator in-process: the records the catalogue
// declares, as another component writes them.
#include "ca_socket.h"
#include "comm_fixtures.h"
#include "message_box.h"
#include "message_numbers.h"
#include "messages.h"
#include "record_buffers.h"
#include "sim_unit.h"
#include "socket_control.h"
#include "socket_display.h"
#include "test_support.h"
#include "zel_ports.h"

#include <gtest/gtest.h>

namespace {

// Connects a display receiver to a simulated unit. It does not open the port: each test calls Open
// after the unit has started. The source filter on loopback address 1 means only datagrams from
// that sender count as packets.
struct Listening {
    explicit Listening(const SimOptions& options) : unit(options, 0)
    {
        receiver = new CSocket_display(&window);
        receiver->SetGroupBuffer(&groups);
        receiver->SetMessageBuffer(&messages);
        receiver->SetDispatcher(&dispatcher);
        receiver->SetSourceFilter(kLoopback1);
        message20 = Get_or_register<CMessage20>(messages);
    }

    // Runs the simulator in small steps until the condition holds, each
    // step waiting until every datagram sent has been read; datagrams that
    // never come are counted as lost and no longer waited for.
    bool RunUntil(const std::function<bool()>& done)
    {
        // At most 400 steps of 0.05 simulated seconds each, so the simulator runs for 20 simulated
        // seconds at most. Because DatagramsSent is cumulative, `lost` is set to the whole current
        // shortfall rather than added to. Later steps then wait only for datagrams sent after the
        // loss.
        for (int step = 0; step < 400 && !done(); ++step) {
            unit.Advance(0.05);
            const auto arrived = [&] {
                return receiver->Statistics().packetsReceived + lost >= unit.DatagramsSent();
            };
            if (!WaitUntil(arrived, 1000))
                lost = unit.DatagramsSent() - receiver->Statistics().packetsReceived;
        }
        // Checks the condition once more, so a condition that first holds after the last step
        // still counts as success.
        return done();
    }

    SimUnit unit;
    quint64 lost = 0;
    CGroup_buffer groups;
    CMessage_buffer messages;
    CMessage20* message20 = nullptr;
    RecordingDispatcher dispatcher;
    MessageRecorder window;
    CSocket_display* receiver = nullptr;
};

// Quiet, fast output at 10 records a second by default. The offset comes from a ScopedPortOffset,
// so each unit gets ports no other test holds.
SimOptions Options(int offset)
{
    SimOptions options;
    options.portOffset = offset;
    options.quiet = true;
    options.fast = true;
    options.displayRate = 10;
    return options;
}

} // namespace

TEST(WithSimulator, DisplayPortReadsGroupsAndSettingsEchoes)
{
    // Split mode sends every record as two datagrams: at 50 Hz that is a
    // hundred a second plus a burst of twice the settings echo, all queued
    // before the receiver reads (the simulator runs on the same thread).
    struct Case {
        const char* name;
        double corruptShare;
        bool split;
        double displayRate;
    };
    // The three cases cover clean output, output where 30 % of records are corrupted, and output
    // where every record is split over two datagrams at 50 Hz.
    for (const Case c : {Case{"plain", 0, false, 10}, Case{"corrupt", 0.3, false, 10},
                         Case{"split at 50 Hz", 0, true, 50}}) {
        ScopedPortOffset ports(FreePortOffset());
        SimOptions options = Options(ports.offset());
        options.corruptShare = c.corruptShare;
        options.split = c.split;
        options.displayRate = c.displayRate;
        Listening l(options);
        // An empty string from Start means the unit started. The receiver opens only after that.
        ASSERT_TRUE(l.unit.Start().isEmpty()) << c.name;
        ASSERT_EQ(l.receiver->Open(0, kZelDisplayPort), 0);
        const DisplayPortStatistics& s = l.receiver->Statistics();

        // Waits for 30 groups and two dispatched messages. In the corrupt case it also waits for
        // at least one checksum error, so the case cannot pass without corruption actually
        // arriving.
        ASSERT_TRUE(l.RunUntil([&] {
            return s.groupsReceived >= 30 && l.dispatcher.messageCalls >= 2 &&
                   (c.corruptShare == 0 || s.checksumErrors > 0);
        })) << c.name;
        EXPECT_EQ(l.message20->Icd_header.Icd_id.Get(), 20) << c.name;
        // Every counted group reached the dispatcher exactly once.
        EXPECT_EQ(static_cast<int>(s.groupsReceived), l.dispatcher.groupCalls) << c.name;
        // Corruption may show only as checksum errors. The header, byte count, footer and
        // invalid-record counters must all stay at zero.
        EXPECT_EQ(s.badHeaders + s.badByteCounts + s.badFooters + s.invalidRecords, 0u) << c.name;
        if (c.corruptShare == 0) {
            EXPECT_EQ(s.checksumErrors, 0u) << c.name;
        }
        // The socket's queue holds seconds of output: nothing is lost.
        EXPECT_EQ(l.lost, 0u) << c.name;
        EXPECT_EQ(s.packetsReceived, l.unit.DatagramsSent()) << c.name;
        EXPECT_EQ(s.datagramsDropped, 0u) << c.name;
    }
}

TEST(WithSimulator, ControlPortCommandsAreAcknowledged)
{
    ScopedPortOffset ports(FreePortOffset());
    SimOptions options = Options(ports.offset());
    // The simulator answers message 93 with response code 4, which is checked below.
    options.rejected = {93};
    SimUnit unit(options, 0);
    ASSERT_TRUE(unit.Start().isEmpty());

    ScopedMessageBoxResponder boxes;
    CMessage_buffer messages;
    // Acknowledgements arrive as message 0. Each dispatch records its transaction, the message
    // number it answers and its code.
    auto* acknowledgement = Get_or_register<CMessage0>(messages);
    struct Ack {
        unsigned short transaction, id, code;
    };
    std::vector<Ack> acks;
    RecordingDispatcher dispatcher;
    dispatcher.onMessage = [&] {
        acks.push_back({acknowledgement->Transaction_number.Get(),
                        acknowledgement->Message_ID_received.Get(),
                        acknowledgement->Message_response_code.Get()});
    };
    MessageRecorder window;
    auto* client = new CSocket_control(&window);
    client->SetMessageBuffer(&messages);
    client->SetConnectMessage(WM_CONTROL_CONNECT_RESULT);
    client->SetErrorMessage(WM_CONTROL_ERROR);
    client->SetDispatcher(&dispatcher);
    ASSERT_EQ(client->Connect(kLoopback1, kZelControlPort), 0);
    ASSERT_TRUE(WaitUntil([&] { return !window.Of(WM_CONTROL_CONNECT_RESULT).empty(); }));
    ASSERT_EQ(window.Of(WM_CONTROL_CONNECT_RESULT)[0].wParam, 0u);
    // Waits on both ends: the window's connect result must report 0, and the simulator must see
    // the controller.
    ASSERT_TRUE(WaitUntil([&] { return unit.ControllerConnected(); }));

    CMessage50 navigate;
    navigate.Navigation_mode.Set(2);
    EXPECT_GT(client->SendCommand(navigate), 0);
    CMessage93 overrides;
    EXPECT_GT(client->SendCommand(overrides), 0);
    EXPECT_GT(client->SendKeepAlive(), 0);
    // Two commands and a keep-alive make three acknowledgements. Transaction numbers follow the
    // send order 1 to 3, and the keep-alive is acknowledged under id 90.
    ASSERT_TRUE(WaitUntil([&] { return acks.size() == 3; }));
    EXPECT_EQ(acks[0].transaction, 1);
    EXPECT_EQ(acks[0].id, 50);
    EXPECT_EQ(acks[0].code, 1);
    EXPECT_EQ(acks[1].id, 93);
    EXPECT_EQ(acks[1].code, 4) << "rejected";
    EXPECT_EQ(acks[2].id, 90);
    EXPECT_EQ(acks[2].transaction, 3);
    // The control client's acknowledgement object keeps 0xFFFF as its id. Received display
    // messages, by contrast, replace that id with their own number.
    EXPECT_EQ(acknowledgement->Icd_header.Icd_id.Get(), 0xFFFF);
    // Navigation mode 2 takes effect only after the simulator advances.
    unit.Advance(0.1);
    EXPECT_EQ(unit.NavigationMode(), SimUnit::kNavigate);

    EXPECT_GT(client->SendEndControl(), 0);
    client->Disconnect();
    ASSERT_TRUE(WaitUntil([&] { return !unit.ControllerConnected(); }));
    // No error box was shown at any point while connecting, commanding or disconnecting.
    EXPECT_TRUE(boxes.boxes().empty());
}
