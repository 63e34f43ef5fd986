/*
 * Tests the CA_socket wrapper, the errno-to-Winsock mapping and the ZEL port helpers against real
 * loopback sockets. Sockets report in two ways, and the tests read both back from a
 * MessageRecorder: error codes posted through the notify hook set by SetNotify, and select-style
 * read or connect events posted through SelectEvents. DrainEvents runs the posted messages before
 * a check, and WaitUntil polls until something asynchronous has arrived.
 */
#include "ca_socket.h"
#include "comm_fixtures.h"
#include "test_support.h"
#include "winsock_errors.h"
#include "zel_ports.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Message numbers the recorder files entries under: one for error notices, one for select events,
// so each kind can be checked separately.
constexpr unsigned kNotify = 0x9000;
constexpr unsigned kEvent = 0x9001;

// The -1 start is what comes back when getsockopt fails, so a failure never looks like an option
// that is off (0) or on.
int Option(int fd, int option)
{
    int value = -1;
    socklen_t length = sizeof value;
    ::getsockopt(fd, SOL_SOCKET, option, &value, &length);
    return value;
}

// The port comes back in host order; the zeroed address gives 0 if getsockname fails.
unsigned short LocalPort(int fd)
{
    sockaddr_in a{};
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    return ntohs(a.sin_port);
}

// Error codes posted through the notify hook, oldest first; select events under kEvent are left
// out.
std::vector<WParam> Codes(const MessageRecorder& window)
{
    std::vector<WParam> codes;
    for (const auto& e : window.Of(kNotify))
        codes.push_back(e.wParam);
    return codes;
}

} // namespace

// The errno values this mapping must carry over, including 0 for no error and two pairs that share
// one Winsock code.
TEST(ErrnoMapping, ConnectionErrorsMapToTheirWinsockNumbers)
{
    struct Case {
        int errnoValue;
        int winsock;
    };
    const Case cases[] = {
        {0, 0},
        {ECONNREFUSED, 10061},
        {ETIMEDOUT, 10060},
        {ECONNRESET, 10054},
        {EPIPE, 10054},
        {EAGAIN, 10035},
        {EINPROGRESS, 10036},
        {EBADF, 10038},
        {ENOTSOCK, 10038},
        {EADDRINUSE, 10048},
        {ENETUNREACH, 10051},
        {EHOSTUNREACH, 10065},
        {EINTR, 10004},
        {EINVAL, 10022},
        {ENOTCONN, 10057},
        {EDOM, EDOM}, // no counterpart: passed on, shown with the general text
    };
    // The errno value is streamed into the message so a failing case can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(WinsockErrorFromErrno(c.errnoValue), c.winsock) << c.errnoValue;
    // Every table entry must map into the Winsock range at or above 10000 and have a message text.
    for (const ErrnoMapping& entry : ErrnoToWinsockTable()) {
        EXPECT_GE(entry.winsockError, 10000) << entry.errnoName;
        EXPECT_FALSE(SocketErrorText(entry.winsockError).isEmpty()) << entry.errnoName;
    }
}

// A datagram socket gets both broadcast and address reuse, a stream socket only reuse, and the
// stream socket is made non-blocking.
TEST(CaSocket, CreateSetsBroadcastOnlyOnDatagramSockets)
{
    CA_socket datagram, stream;
    ASSERT_EQ(datagram.Create(kSockDgram), 0);
    ASSERT_EQ(stream.Create(kSockStream), 0);
    EXPECT_TRUE(datagram.IsOpen());
    EXPECT_EQ(Option(datagram.Handle(), SO_BROADCAST), 1);
    EXPECT_EQ(Option(datagram.Handle(), SO_REUSEADDR), 1);
    EXPECT_EQ(Option(stream.Handle(), SO_BROADCAST), 0);
    EXPECT_EQ(Option(stream.Handle(), SO_REUSEADDR), 1);
    // A non-blocking stream socket is what lets Connect return at once while the connect is still
    // in progress, as the connect test below relies on.
    EXPECT_NE(::fcntl(stream.Handle(), F_GETFL) & O_NONBLOCK, 0);
}

// A socket built with an interface version other than the default refuses every Create and posts
// the same code once per attempt.
TEST(CaSocket, AnotherInterfaceVersionFailsEveryCreate)
{
    MessageRecorder window;
    CA_socket socket(0x0202);
    socket.SetNotify(&window, kNotify);
    EXPECT_EQ(socket.Create(kSockDgram), 10092);
    EXPECT_EQ(socket.Create(kSockStream), 10092);
    EXPECT_FALSE(socket.IsOpen());
    // The two failures are posted, not sent, so they only appear after the queue is run.
    DrainEvents();
    EXPECT_EQ(Codes(window), (std::vector<WParam>{10092, 10092}));
}

// Two loopback addresses let the test tell the sender apart from the receiver.
TEST(CaSocket, ReadEventsComeOneAtATimeAndReceiveFromNamesTheSender)
{
    MessageRecorder window;
    CA_socket socket;
    ASSERT_EQ(socket.Create(kSockDgram), 0);
    ASSERT_EQ(socket.BindTo(kLoopback1, 0), 0);
    ASSERT_EQ(socket.SelectEvents(&window, kEvent, kFdRead), 0);
    UdpSender sender(kLoopback2);
    ASSERT_TRUE(sender.SendTo(LocalPort(socket.Handle()), {1, 2, 3}));
    ASSERT_TRUE(WaitUntil([&] { return !window.Of(kEvent).empty(); }));
    // The event's wParam is the socket handle, and its lParam packs the event with error 0.
    EXPECT_EQ(window.entries[0].wParam, static_cast<WParam>(socket.Handle()));
    EXPECT_EQ(window.entries[0].lParam, MakeSelectReply(kFdRead, 0));

    // Until the window reads, no further event goes out.
    DrainEvents();
    // A second drain gives any re-armed read event the chance to be posted before the count is
    // checked.
    DrainEvents();
    EXPECT_EQ(window.Of(kEvent).size(), 1u);

    unsigned char buffer[16];
    std::uint32_t source = 0;
    // The three bytes sent above are returned, and source is set to the sender's address in host
    // order.
    EXPECT_EQ(socket.ReceiveFrom(buffer, sizeof buffer, source), 3);
    EXPECT_EQ(source, kLoopback2);
    ASSERT_TRUE(sender.SendTo(LocalPort(socket.Handle()), {4}));
    ASSERT_TRUE(WaitUntil([&] { return window.Of(kEvent).size() == 2; }));

    // Cancelling the selection stops the events.
    EXPECT_EQ(socket.ReceiveFrom(buffer, sizeof buffer, source), 1);
    // Message 0 and mask 0 cancel the selection, so the datagram sent next queues without
    // producing an event.
    socket.SelectEvents(&window, 0, 0);
    ASSERT_TRUE(sender.SendTo(LocalPort(socket.Handle()), {5}));
    DrainEvents();
    DrainEvents();
    EXPECT_EQ(window.Of(kEvent).size(), 2u);
}

// Reads datagrams in batches and checks that order, sender and length survive, that data longer
// than a slot is cut and that an empty datagram is kept.
TEST(CaSocket, ReceiveBatchTakesWaitingDatagramsInOrderCutAtTheSlot)
{
    MessageRecorder window;
    CA_socket socket;
    socket.SetNotify(&window, kNotify);
    ASSERT_EQ(socket.Create(kSockDgram), 0);
    ASSERT_EQ(socket.BindTo(kLoopback1, 0), 0);
    ASSERT_EQ(socket.SelectEvents(&window, kEvent, kFdRead), 0);
    // Four slots of eight bytes each: the eleven-byte datagram below is cut to its first 8 bytes.
    CDatagram_batch batch(4, 8);
    // An empty queue returns 0 rather than -1, while LastError still holds 10035, the code EAGAIN
    // maps to.
    EXPECT_EQ(socket.ReceiveBatch(batch, 4), 0) << "nothing waiting is no error";
    EXPECT_EQ(CA_socket::LastError(), 10035);

    // More than a batch holds, one longer than a slot, one empty, two senders.
    using Datagram = std::pair<std::uint32_t, std::vector<unsigned char>>;
    const std::vector<Datagram> sent = {
        {kLoopback1, {1}},
        {kLoopback2, {2, 2}},
        {kLoopback1, std::vector<unsigned char>(11, 3)},
        {kLoopback2, {}},
        {kLoopback1, {5}},
        {kLoopback2, {6, 6, 6}},
        {kLoopback1, {7, 7, 7}},
    };
    UdpSender one(kLoopback1);
    UdpSender two(kLoopback2);
    const unsigned short port = LocalPort(socket.Handle());
    for (const auto& [from, bytes] : sent)
        ASSERT_TRUE((from == kLoopback1 ? one : two).SendTo(port, bytes));
    ASSERT_TRUE(WaitUntil([&] { return !window.Of(kEvent).empty(); }));

    std::vector<Datagram> received;
    // Each pass asks for at most 3, so the seven datagrams need at least three passes; WaitUntil
    // keeps calling until all have arrived.
    ASSERT_TRUE(WaitUntil([&] {
        const int count = socket.ReceiveBatch(batch, 3);
        EXPECT_GE(count, 0);
        EXPECT_LE(count, 3) << "never more than asked for";
        for (int i = 0; i < count; ++i)
            received.emplace_back(
                batch.Sender(i),
                std::vector<unsigned char>(batch.Data(i), batch.Data(i) + batch.Length(i)));
        return received.size() >= sent.size();
    }));
    std::vector<Datagram> expected = sent;
    // The expected list is the sent one with the long datagram cut to the slot size; the empty
    // datagram stays as a zero-length entry.
    expected[2].second.resize(8);
    EXPECT_EQ(received, expected);
    EXPECT_EQ(socket.ReceiveBatch(batch, 4), 0);
    DrainEvents();
    // Neither the would-block read nor any batch read posted an error through the hook, and the
    // socket remains open.
    EXPECT_TRUE(window.Of(kNotify).empty());
    EXPECT_TRUE(socket.IsOpen());

    // Each batch read arms the read event again, as a receive does.
    ASSERT_TRUE(one.SendTo(port, {9}));
    // A second event after the batch reads shows that ReceiveBatch re-arms the read event.
    ASSERT_TRUE(WaitUntil([&] { return window.Of(kEvent).size() >= 2; }));
}

// With nothing queued, ReceiveFrom returns -1 and sets LastError to 10035, and nothing is posted
// to the window.
TEST(CaSocket, ReceiveThatWouldBlockIsNotReported)
{
    MessageRecorder window;
    CA_socket socket;
    socket.SetNotify(&window, kNotify);
    ASSERT_EQ(socket.Create(kSockDgram), 0);
    ASSERT_EQ(socket.BindTo(kLoopback1, 0), 0);
    unsigned char buffer[16];
    std::uint32_t source = 0xDEAD;
    EXPECT_EQ(socket.ReceiveFrom(buffer, sizeof buffer, source), -1);
    EXPECT_EQ(CA_socket::LastError(), 10035);
    EXPECT_EQ(source, 0xDEADu) << "the sender is stored only on success";
    DrainEvents();
    EXPECT_TRUE(window.entries.empty());
    EXPECT_TRUE(socket.IsOpen());
}

// Some platforms report how many datagrams the kernel dropped for lack of buffer room; elsewhere
// the test is skipped.
TEST(CaSocket, DatagramsDroppedForWantOfRoomAreCountedWhereTheSystemTells)
{
    CA_socket socket;
    ASSERT_EQ(socket.Create(kSockDgram), 0);
    // A 4096-byte receive buffer holds only a few of the 1000-byte datagrams sent below, so most
    // of the 100 are dropped.
    ASSERT_EQ(socket.SetOption(kSoRcvBuf, 4096), 0);
    if (!socket.ReportDrops())
        GTEST_SKIP() << "the platform does not report dropped datagrams";
    ASSERT_EQ(socket.BindTo(kLoopback1, 0), 0);
    EXPECT_EQ(socket.SystemDrops(), 0u);

    // Far more than the small queue holds, sent while nobody reads.
    UdpSender sender;
    const unsigned short port = LocalPort(socket.Handle());
    unsigned sent = 0;
    for (int i = 0; i < 100; ++i)
        sent += sender.SendTo(port, std::vector<unsigned char>(1000, 0x55));
    // Each successful SendTo adds 1, so all 100 left the sender.
    ASSERT_EQ(sent, 100u);

    // Every datagram is either read or counted. The count comes with a
    // datagram queued after the losses: once the queue is empty, one more.
    unsigned received = 0;
    // Each pass drains the queue, then checks the invariant that every datagram sent was either
    // read or counted as dropped.
    ASSERT_TRUE(WaitUntil([&] {
        unsigned char buffer[2048];
        std::uint32_t source = 0;
        bool any = false;
        while (socket.ReceiveFrom(buffer, sizeof buffer, source) > 0) {
            ++received;
            any = true;
        }
        // The drop count only becomes visible when a datagram queued after the losses is read, so
        // it can lag behind the reads.
        if (received + socket.SystemDrops() == sent)
            return true;
        // If this pass read nothing, one more small datagram is sent so the pending drop count can
        // arrive with it; sent grows by one to match.
        if (!any)
            sent += sender.SendTo(port, {1, 2, 3});
        return false;
    }));
    EXPECT_GT(socket.SystemDrops(), 0u);
    EXPECT_GT(received, 1u);

    // A new socket counts from 0.
    ASSERT_EQ(socket.Create(kSockDgram), 0);
    // Create on the same object starts a new socket whose drop count is 0.
    EXPECT_EQ(socket.SystemDrops(), 0u);
}

// Sending to port 0 fails with EINVAL; the socket closes and the failure is posted once as 10054,
// not as 10022, the code EINVAL maps to in the table above.
TEST(CaSocket, SendWithInvalidArgumentIsReportedOnceAsResetAndCloses)
{
    MessageRecorder window;
    CA_socket socket;
    socket.SetNotify(&window, kNotify);
    ASSERT_EQ(socket.Create(kSockDgram), 0);
    socket.SetAddress(kLoopback1, 0); // port 0 is not a destination
    EXPECT_EQ(socket.Send("x", 1), -1);
    EXPECT_FALSE(socket.IsOpen());
    DrainEvents();
    // One code only: the failed send is not reported twice.
    EXPECT_EQ(Codes(window), (std::vector<WParam>{10054}));
}

// HandleError posts the code every time, then acts by its value: three codes close the descriptor,
// two mark the socket closed but leave the descriptor open, and 10035 leaves the socket as it was.
TEST(CaSocket, HandleErrorPostsAndClosesOrClearsByCode)
{
    struct Case {
        int code;
        bool staysOpen;
        bool descriptorClosed;
    };
    // Each case gets its own window and socket, so the posted codes of one case cannot show up in
    // another.
    const Case cases[] = {
        {10060, false, true},  {10054, false, true},  {10061, false, true},
        {10038, false, false}, {10058, false, false}, {10035, true, false},
    };
    for (const Case& c : cases) {
        MessageRecorder window;
        CA_socket socket;
        socket.SetNotify(&window, kNotify);
        ASSERT_EQ(socket.Create(kSockDgram), 0);
        const int fd = socket.Handle();
        socket.HandleError(c.code);
        EXPECT_EQ(socket.IsOpen(), c.staysOpen) << c.code;
        // fcntl on a descriptor that has been closed fails with -1, which tells apart the cases
        // that really closed it.
        EXPECT_EQ(::fcntl(fd, F_GETFD) == -1, c.descriptorClosed) << c.code;
        DrainEvents();
        EXPECT_EQ(Codes(window), (std::vector<WParam>{static_cast<WParam>(c.code)})) << c.code;
        // Usable again afterwards.
        EXPECT_EQ(socket.Create(kSockDgram), 0) << c.code;
    }
}

// Once the descriptor is closed behind the socket's back, Close returns 10038, the code EBADF maps
// to, marks the socket closed, and returns the same code if called again.
TEST(CaSocket, CloseOfAHandleNoLongerValidReturnsNotASocket)
{
    CA_socket socket;
    ASSERT_EQ(socket.Create(kSockStream), 0);
    ::close(socket.Handle());
    EXPECT_EQ(socket.Close(), 10038);
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(socket.Close(), 10038);
}

// A free offset keeps the test server off a port already taken by another test run.
TEST(CaSocket, ConnectCountsInProgressAsSuccessAndReportsTheOutcomeAsAnEvent)
{
    const int offset = FreePortOffset();
    // Example: an offset of 100 gives port 5701.
    const auto port = static_cast<unsigned short>(5601 + offset);
    {
        TcpTestServer server(port);
        ASSERT_TRUE(server.Listening());
        MessageRecorder window;
        CA_socket socket;
        ASSERT_EQ(socket.Create(kSockStream), 0);
        socket.SetAddress(kLoopback1, port);
        ASSERT_EQ(socket.SelectEvents(&window, kEvent, kFdConnect), 0);
        EXPECT_EQ(socket.Connect(), 0);
        ASSERT_TRUE(WaitUntil([&] { return !window.Of(kEvent).empty(); }));
        // While someone listens, the connect event arrives with error 0.
        EXPECT_EQ(window.entries[0].lParam, MakeSelectReply(kFdConnect, 0));
        EXPECT_TRUE(server.Accept());
    }
    // Nobody listens any more: refused, as an event, not through the hook.
    MessageRecorder window;
    CA_socket socket;
    socket.SetNotify(&window, kNotify);
    ASSERT_EQ(socket.Create(kSockStream), 0);
    socket.SetAddress(kLoopback1, port);
    socket.SelectEvents(&window, kEvent, kFdConnect);
    EXPECT_EQ(socket.Connect(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !window.Of(kEvent).empty(); }));
    // With the server gone, the refusal arrives as a connect event carrying 10061, and nothing is
    // posted through the notify hook.
    EXPECT_EQ(SelectEvent(window.Of(kEvent)[0].lParam), kFdConnect);
    EXPECT_EQ(SelectError(window.Of(kEvent)[0].lParam), 10061u);
    DrainEvents();
    EXPECT_TRUE(window.Of(kNotify).empty());
}

// ResolveAddress gives host order; empty or null text gives 0.
TEST(CaSocket, AddressesConvertBetweenTextAndHostOrder)
{
    EXPECT_EQ(CA_socket::ResolveAddress("10.0.0.5"), 0x0A000005u);
    // Not dotted text, so it goes through the host lookup, which still
    // answers numerically; the zero bytes survive.
    EXPECT_EQ(CA_socket::ResolveAddress("10.5"), 0x0A000005u);
    EXPECT_EQ(CA_socket::ResolveAddress(""), 0u);
    EXPECT_EQ(CA_socket::ResolveAddress(nullptr), 0u);

    char text[80];
    EXPECT_STREQ(CA_socket::AddressToText(0xC0A80001, text, sizeof text), "192.168.0.1");
    // A 5-byte buffer cannot hold the eleven characters, so the result is an empty string; a null
    // buffer is returned as null.
    EXPECT_STREQ(CA_socket::AddressToText(0xC0A80001, text, 5), "");
    EXPECT_EQ(CA_socket::AddressToText(0xC0A80001, nullptr, 80), nullptr);

    // ParseAddress returns network order, and the all-ones value for text it cannot parse.
    EXPECT_EQ(CA_socket::ParseAddress("192.168.0.1"), htonl(0xC0A80001));
    EXPECT_EQ(CA_socket::ParseAddress("not an address"), 0xFFFFFFFFu);
}

// The string id is 10000 for 0, 11100 for the other small code tried, and the code itself for
// Winsock codes; texts take the form of the code in brackets followed by the message.
TEST(CaSocket, ErrorTextsFollowTheCodeRules)
{
    EXPECT_EQ(SocketErrorStringId(0), 10000u);
    EXPECT_EQ(SocketErrorStringId(5), 11100u);
    EXPECT_EQ(SocketErrorStringId(10061), 10061u);
    EXPECT_EQ(SocketErrorText(0), "[0] No Error");
    EXPECT_EQ(SocketErrorText(9999), "ZEL Communications Error");
    EXPECT_EQ(SocketErrorText(10054), "[10054] Connection reset by peer");
    // A code in the Winsock range with no entry gives an empty text, while 9999 gives the general
    // heading text.
    EXPECT_TRUE(SocketErrorText(10099).isEmpty());
}

// ZEL_PORT_OFFSET is added to the ZEL ports only, and a value that is not a number, is empty, or
// would push a port past 65535 is ignored; a negative offset is accepted.
TEST(ZelPorts, OffsetAppliesToZelPortsOnlyAndBadValuesAreIgnored)
{
    struct Case {
        const char* offset;
        unsigned short display, control, ftp, other;
    };
    const Case cases[] = {
        {"100", 5700, 5701, 21, 8080},   {"0", 5600, 5601, 21, 8080},
        {"-5000", 600, 601, 21, 8080},   {"abc", 5600, 5601, 21, 8080},
        {"60000", 5600, 5601, 21, 8080}, // would pass 65535
        {"", 5600, 5601, 21, 8080},
    };
    for (const Case& c : cases) {
        // The variable is process-wide, so each case overwrites the previous one and the end of
        // the test removes it for later tests.
        qputenv("ZEL_PORT_OFFSET", c.offset);
        EXPECT_EQ(ZelPort(kZelDisplayPort), c.display) << c.offset;
        EXPECT_EQ(ZelPort(kZelControlPort), c.control) << c.offset;
        // The second data port always sits five above the control port, with the offset applied to
        // both.
        EXPECT_EQ(ZelPort(kZelDataPort2), c.control + 5) << c.offset;
        EXPECT_EQ(ZelFtpPort(), c.ftp) << c.offset;
        EXPECT_EQ(ZelPort(8080), c.other) << c.offset;
    }
    qunsetenv("ZEL_PORT_OFFSET");
    // ZEL_FTP_PORT replaces the FTP port outright and is not shifted by the offset.
    qputenv("ZEL_FTP_PORT", "2121");
    EXPECT_EQ(ZelFtpPort(), 2121);
    qunsetenv("ZEL_FTP_PORT");
}
