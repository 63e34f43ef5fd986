/*
 * CA_socket puts a Winsock-style interface over a non-blocking POSIX IPv4 socket: every failure
 * becomes a Winsock code kept per thread, goes through HandleError (which may post it to a notify
 * window and close the socket), and is returned to the caller. Asynchronous select is emulated
 * with lazily made QSocketNotifiers that send read and connect events to a select window. Read
 * events are gated by _readDelivered: one goes out, and every receive call re-arms the next. The
 * expected order is construct, Create, SetAddress or BindTo, optionally SelectEvents and
 * ReportDrops, then Connect, Send or the receive calls, and Close. ReceiveBatch fills a
 * CDatagram_batch's fixed slots, with recvmmsg where available and a recvfrom loop otherwise.
 */
#include "ca_socket.h"

#include "string_table.h"
#include "window_message.h"
#include "winsock_errors.h"

#include <QSocketNotifier>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// The calling thread's last error as a Winsock code, read by LastError; set by TakeError, and set
// directly for an unknown option or a closed socket in SelectEvents.
thread_local int t_lastError = 0;

// Must run straight after the failing call, before anything else can change errno.
int TakeError()
{
    t_lastError = WinsockErrorFromErrno(errno);
    return t_lastError;
}

// Codes after which HandleError closes a socket that is still open; not-socket and shutdown are
// handled there separately, and every other code leaves the socket open.
bool ClosesConnection(int code)
{
    switch (code) {
    case kWsaEmfile:
    case kWsaEnetdown:
    case kWsaEnetreset:
    case kWsaEconnaborted:
    case kWsaEconnreset:
    case kWsaEnobufs:
    case kWsaEnotconn:
    case kWsaNotinitialised:
    case kWsaEdestaddrreq:
    case kWsaEaddrinuse:
    case kWsaEaddrnotavail:
    case kWsaEnetunreach:
    case kWsaEtimedout:
    case kWsaEconnrefused:
        return true;
    default:
        return false;
    }
}

// Only these five wrapper options map to SOL_SOCKET names; -1 makes SetOption fail with
// no-protocol-option.
int NativeOption(int option)
{
    switch (option) {
    case kSoReuseAddr:
        return SO_REUSEADDR;
    case kSoKeepAlive:
        return SO_KEEPALIVE;
    case kSoBroadcast:
        return SO_BROADCAST;
    case kSoSndBuf:
        return SO_SNDBUF;
    case kSoRcvBuf:
        return SO_RCVBUF;
    default:
        return -1;
    }
}

} // namespace

CA_socket::CA_socket(unsigned short version)
{
    // Only interface version 1.1 is offered; asking for another one fails
    // the way a mismatched startup does, and every Create reports it.
    if (version == kSocketVersion)
        _version = version;
    else
        _startupError = kWsaVernotsupported;
}

// The flag is cleared first so that an OnReadable whose message handler deleted this socket sees
// it and touches no member afterwards.
CA_socket::~CA_socket()
{
    *_alive = false;
    if (_isOpen)
        Close();
    // Close drops the notifiers only for an open socket; this also covers one that was never
    // opened or whose open flag an error cleared, and ReleaseStaleHandle then closes any
    // descriptor left behind.
    DropNotifiers();
    ReleaseStaleHandle();
    _version = 0;
}

int CA_socket::Create(int type)
{
    // A version refused in the constructor makes every Create fail this way, and nothing is
    // opened.
    if (_startupError) {
        HandleError(static_cast<int>(_startupError));
        return static_cast<int>(_startupError);
    }
    // A socket still held is given up first rather than leaked.
    if (_isOpen)
        Close();
    ReleaseStaleHandle();

    // Non-blocking, so connect, send and receive return would-block codes instead of waiting.
    const int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        const int code = TakeError();
        HandleError(code);
        return code;
    }
    _socket = fd;
    _type = type;
    _reportDrops = false;
    _systemDrops = 0;
    struct stat status {
    };
    // Device and inode are kept so that ReleaseStaleHandle can later tell whether this descriptor
    // number still names this socket.
    if (::fstat(fd, &status) == 0) {
        _device = status.st_dev;
        _inode = status.st_ino;
    }

    // Both options are tried even after a failure, and the code returned is t_lastError; a
    // datagram socket whose broadcast option fails while reuse succeeds still fails Create with
    // the broadcast error.
    bool failed = false;
    if (type == kSockDgram && SetOption(kSoBroadcast, 1) != 0)
        failed = true;
    if (SetOption(kSoReuseAddr, 1) != 0)
        failed = true;
    if (failed) {
        const int code = LastError();
        // The open flag was never set, so the descriptor is closed here unless the error says it
        // is no socket, and _socket is cleared either way.
        if (code != kWsaEnotsock)
            ::close(fd);
        _socket = -1;
        return code;
    }
    _isOpen = true;
    return 0;
}

int CA_socket::SetOption(int option, int value)
{
    const int native = NativeOption(option);
    if (native < 0) {
        t_lastError = kWsaEnoprotoopt;
        HandleError(kWsaEnoprotoopt);
        return kWsaEnoprotoopt;
    }
    if (::setsockopt(_socket, SOL_SOCKET, native, &value, sizeof value) != 0) {
        const int code = TakeError();
        HandleError(code);
        return code;
    }
    return 0;
}

void CA_socket::SetAddress(std::uint32_t address, unsigned short port)
{
    _family = AF_INET;
    _portNetwork = htons(port);
    _addressNetwork = htonl(address);
}

namespace {

sockaddr_in MakeAddress(std::uint16_t family, std::uint16_t port, std::uint32_t address)
{
    sockaddr_in a{};
    a.sin_family = family;
    a.sin_port = port;
    a.sin_addr.s_addr = address;
    return a;
}

} // namespace

int CA_socket::Bind()
{
    const sockaddr_in a = MakeAddress(_family, _portNetwork, _addressNetwork);
    if (::bind(_socket, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        const int code = TakeError();
        HandleError(code);
        return code;
    }
    return 0;
}

int CA_socket::BindTo(std::uint32_t address, unsigned short port)
{
    SetAddress(address, port);
    return Bind();
}

void CA_socket::SetNotify(QObject* window, unsigned short message)
{
    _notifyWindow = window;
    _notifyMessage = message;
}

// Fails without calling HandleError on a closed socket; a message of 0 clears the event mask,
// which disables the notifiers without deleting them.
int CA_socket::SelectEvents(QObject* window, unsigned message, unsigned events)
{
    if (!_isOpen || _socket < 0) {
        t_lastError = kWsaEnotsock;
        return -1;
    }
    _selectWindow = window;
    _selectMessage = message;
    _selectEvents = message ? events : 0;
    UpdateNotifiers();
    return 0;
}

// Called after every change to the selection, the receive gate or the connect state; notifiers are
// created once and afterwards only enabled or disabled.
void CA_socket::UpdateNotifiers()
{
    const bool selected = _isOpen && _socket >= 0 && _selectMessage != 0 && _selectWindow;

    const bool wantRead = selected && (_selectEvents & kFdRead);
    if (wantRead && !_readNotifier) {
        _readNotifier = std::make_unique<QSocketNotifier>(_socket, QSocketNotifier::Read);
        // The notifier is the context object, so this connection goes away with the notifier,
        // which this socket owns.
        QObject::connect(_readNotifier.get(), &QSocketNotifier::activated, _readNotifier.get(),
                         [this] { OnReadable(); });
    }
    if (_readNotifier)
        _readNotifier->setEnabled(wantRead && !_readDelivered);

    // A connect event belongs to a connection attempt; an unconnected
    // socket would otherwise look writable at once.
    const bool wantConnect = selected && (_selectEvents & kFdConnect) && _connectStarted;
    if (wantConnect && !_connectNotifier) {
        _connectNotifier = std::make_unique<QSocketNotifier>(_socket, QSocketNotifier::Write);
        QObject::connect(_connectNotifier.get(), &QSocketNotifier::activated,
                         _connectNotifier.get(), [this] { OnConnectReady(); });
    }
    if (_connectNotifier)
        _connectNotifier->setEnabled(wantConnect);
}

void CA_socket::DropNotifiers()
{
    // Deleting a notifier from inside its own activation is safe in Qt.
    _readNotifier.reset();
    _connectNotifier.reset();
    _readDelivered = false;
}

// Example: after HandleError sees not-socket, _isOpen is false but _socket still holds the number;
// if that number now names a different file, it is only forgotten, not closed.
void CA_socket::ReleaseStaleHandle()
{
    // A descriptor whose open flag an error cleared without closing it. It
    // is closed only while it still is the socket we created: the number
    // may have been reused since.
    if (_socket < 0 || _isOpen)
        return;
    struct stat status {
    };
    if (::fstat(_socket, &status) == 0 && S_ISSOCK(status.st_mode) &&
        static_cast<std::uint64_t>(status.st_dev) == _device &&
        static_cast<std::uint64_t>(status.st_ino) == _inode)
        ::close(_socket);
    _socket = -1;
}

void CA_socket::OnReadable()
{
    // Like the asynchronous select it stands in for, one read event goes out
    // and the next waits for a receive call, so a window that does not read
    // is not flooded.
    if (_readDelivered) {
        _readNotifier->setEnabled(false);
        return;
    }
    _readDelivered = true;
    // This copy outlives the socket if the message handler deletes it, so *alive can still be read
    // safely.
    const std::shared_ptr<bool> alive = _alive;
    SendMessage(_selectWindow, _selectMessage, static_cast<WParam>(_socket),
                MakeSelectReply(kFdRead, 0));
    // If the handler already called a receive, _readDelivered is false and the notifier stays
    // enabled for the next event.
    if (*alive && _readDelivered && _readNotifier)
        _readNotifier->setEnabled(false);
}

// One-shot: the attempt ends here, and an error Connect saw at once is reported instead of asking
// SO_ERROR.
void CA_socket::OnConnectReady()
{
    _connectStarted = false;
    _connectNotifier->setEnabled(false);
    int error = _deferredConnectError;
    _deferredConnectError = 0;
    if (!error) {
        int pending = 0;
        socklen_t length = sizeof pending;
        if (::getsockopt(_socket, SOL_SOCKET, SO_ERROR, &pending, &length) != 0)
            error = TakeError();
        else if (pending)
            error = WinsockErrorFromErrno(pending);
    }
    SendMessage(_selectWindow, _selectMessage, static_cast<WParam>(_socket),
                MakeSelectReply(kFdConnect, static_cast<unsigned>(error)));
}

// Returns 0 both while connecting and when the attempt failed at once; the outcome arrives only as
// the connect event, which needs kFdConnect selected.
int CA_socket::Connect()
{
    const sockaddr_in a = MakeAddress(_family, _portNetwork, _addressNetwork);
    int code = 0;
    if (::connect(_socket, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        code = TakeError();
    switch (code) {
    case 0:
    case kWsaEwouldblock:
    case kWsaEinprogress:
    case kWsaEisconn:
        // Completion arrives as the connect event.
        _connectStarted = true;
        UpdateNotifiers();
        return 0;
    case kWsaEconnrefused:
    case kWsaEtimedout:
    case kWsaEhostunreach:
        // The attempt itself failed at once (loopback answers immediately);
        // the outcome of an attempt is reported with the connect event.
        _connectStarted = true;
        _deferredConnectError = code;
        UpdateNotifiers();
        return 0;
    default:
        HandleError(code);
        return code;
    }
}

// A negative length sends zero bytes; stream sockets send to the connected peer, datagram sockets
// to the stored address each time, and MSG_NOSIGNAL turns a broken connection into an error return
// rather than a signal.
int CA_socket::Send(const void* bytes, int length)
{
    const auto size = static_cast<size_t>(length > 0 ? length : 0);
    ssize_t sent;
    if (_type == kSockStream) {
        sent = ::send(_socket, bytes, size, MSG_NOSIGNAL);
    } else {
        const sockaddr_in a = MakeAddress(_family, _portNetwork, _addressNetwork);
        sent = ::sendto(_socket, bytes, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a),
                        sizeof a);
    }
    if (sent < 0) {
        int code = TakeError();
        if (code == kWsaEinval)
            code = kWsaEconnreset; // a socket that lost its connection
        if (code != kWsaEintr)
            HandleError(code);
        return -1;
    }
    return static_cast<int>(sent);
}

// Success or failure, a receive re-arms the read event, and would-block or interrupted calls are
// not reported as errors.
int CA_socket::Receive(void* buffer, int capacity)
{
    const ssize_t got =
        ::recv(_socket, buffer, static_cast<size_t>(capacity > 0 ? capacity : 0), 0);
    if (got < 0) {
        const int code = TakeError();
        if (code != kWsaEintr && code != kWsaEwouldblock && code != kWsaEinprogress)
            HandleError(code);
    }
    _readDelivered = false;
    UpdateNotifiers();
    return got < 0 ? -1 : static_cast<int>(got);
}

namespace {

ssize_t ReceiveDatagramFrom(int socket, void* buffer, size_t size, sockaddr_in& from)
{
    socklen_t length = sizeof from;
    return ::recvfrom(socket, buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &length);
}

#ifdef SO_RXQ_OVFL
// The system's drop count, where a received datagram carries it: it comes
// as a control message, and only once there is something to count, so
// `drops` is left alone otherwise.
void TakeDrops(msghdr& message, std::uint32_t& drops)
{
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL)
            std::memcpy(&drops, CMSG_DATA(c), sizeof drops);
}

// Room for the drop count's control message.
struct alignas(cmsghdr) DropControl {
    unsigned char bytes[CMSG_SPACE(sizeof(std::uint32_t))];
};
#endif

// A datagram with the system's drop count where the platform reports it.
ssize_t ReceiveWithDrops(int socket, void* buffer, size_t size, sockaddr_in& from,
                         std::uint32_t& drops)
{
#ifdef SO_RXQ_OVFL
    iovec part{buffer, size};
    DropControl control;
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control.bytes;
    message.msg_controllen = sizeof control.bytes;
    const ssize_t got = ::recvmsg(socket, &message, 0);
    if (got >= 0)
        TakeDrops(message, drops);
    return got;
#else
    return ReceiveDatagramFrom(socket, buffer, size, from);
#endif
}

bool WouldBlock(int code)
{
    return code == kWsaEintr || code == kWsaEwouldblock || code == kWsaEinprogress;
}

} // namespace

// Create resets _reportDrops, so this must follow Create; the result says whether datagrams will
// carry the system's drop count.
bool CA_socket::ReportDrops()
{
#ifdef SO_RXQ_OVFL
    const int on = 1;
    _reportDrops = ::setsockopt(_socket, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on) == 0;
#else
    _reportDrops = false;
#endif
    return _reportDrops;
}

// source is in host order and is left unchanged on failure; _systemDrops is updated only when drop
// reporting is on and a count arrives.
int CA_socket::ReceiveFrom(void* buffer, int capacity, std::uint32_t& source)
{
    sockaddr_in from{};
    const size_t size = static_cast<size_t>(capacity > 0 ? capacity : 0);
    const ssize_t got = _reportDrops ? ReceiveWithDrops(_socket, buffer, size, from, _systemDrops)
                                     : ReceiveDatagramFrom(_socket, buffer, size, from);
    if (got < 0) {
        const int code = TakeError();
        if (code != kWsaEintr && code != kWsaEwouldblock && code != kWsaEinprogress)
            HandleError(code);
    } else {
        source = ntohl(from.sin_addr.s_addr);
    }
    _readDelivered = false;
    UpdateNotifiers();
    return got < 0 ? -1 : static_cast<int>(got);
}

#if defined(__linux__) && defined(SO_RXQ_OVFL)
#define ZEL_RECEIVE_MANY 1 // recvmmsg: many datagrams for one system call
#endif

// Per-slot system headers; each iovec points into the batch's buffer and is set once in the
// constructor.
struct CDatagram_batch::Native {
#ifdef ZEL_RECEIVE_MANY
    std::unique_ptr<mmsghdr[]> headers;
    std::unique_ptr<iovec[]> parts;
    std::unique_ptr<sockaddr_in[]> senders;
    std::unique_ptr<DropControl[]> controls;
#endif
};

// Counts and sizes below 1 become 1; the buffer is slots times slot bytes, e.g. 64 slots of 1500
// bytes make 96,000 bytes, and lengths and senders start zeroed.
CDatagram_batch::CDatagram_batch(int count, int slotBytes)
    : _slots(count > 0 ? count : 1), _slotBytes(slotBytes > 0 ? slotBytes : 1),
      _bytes(new unsigned char[static_cast<size_t>(_slots) * static_cast<size_t>(_slotBytes)]),
      _lengths(new int[static_cast<size_t>(_slots)]()),
      _senders(new std::uint32_t[static_cast<size_t>(_slots)]()), _native(new Native)
{
#ifdef ZEL_RECEIVE_MANY
    const auto slotCount = static_cast<size_t>(_slots);
    _native->headers.reset(new mmsghdr[slotCount]());
    _native->parts.reset(new iovec[slotCount]());
    _native->senders.reset(new sockaddr_in[slotCount]());
    _native->controls.reset(new DropControl[slotCount]());
    for (size_t i = 0; i < slotCount; ++i)
        _native->parts[i] = {_bytes.get() + i * static_cast<size_t>(_slotBytes),
                             static_cast<size_t>(_slotBytes)};
#endif
}

CDatagram_batch::~CDatagram_batch() = default;

int CA_socket::ReceiveBatch(CDatagram_batch& batch, int most)
{
    // most is clamped to [0, slots]; with 0 nothing is read and 0 is returned.
    const int wanted = std::clamp(most, 0, batch._slots);
    int got = 0;
    int code = 0;
#ifdef ZEL_RECEIVE_MANY
    CDatagram_batch::Native& native = *batch._native;
    for (int i = 0; i < wanted; ++i) {
        msghdr& message = native.headers[i].msg_hdr;
        message.msg_name = &native.senders[i];
        message.msg_namelen = sizeof(sockaddr_in);
        message.msg_iov = &native.parts[i];
        message.msg_iovlen = 1;
        // The control buffer is offered only while drop reporting is on, so no control data is
        // received otherwise.
        message.msg_control = _reportDrops ? native.controls[i].bytes : nullptr;
        message.msg_controllen = _reportDrops ? sizeof native.controls[i].bytes : 0;
        message.msg_flags = 0;
        native.headers[i].msg_len = 0;
    }
    if (wanted > 0) {
        got = ::recvmmsg(_socket, native.headers.get(), static_cast<unsigned>(wanted), MSG_DONTWAIT,
                         nullptr);
        if (got < 0)
            code = TakeError();
    }
    // Datagrams are read in order, so the last one that carries a drop count sets _systemDrops.
    for (int i = 0; i < got; ++i) {
        batch._lengths[i] = static_cast<int>(native.headers[i].msg_len);
        batch._senders[i] = ntohl(native.senders[i].sin_addr.s_addr);
        if (_reportDrops)
            TakeDrops(native.headers[i].msg_hdr, _systemDrops);
    }
#else
    while (got < wanted) {
        sockaddr_in from{};
        auto* slot = const_cast<unsigned char*>(batch.Data(got));
        const auto size = static_cast<size_t>(batch._slotBytes);
        const ssize_t length = _reportDrops
                                   ? ReceiveWithDrops(_socket, slot, size, from, _systemDrops)
                                   : ReceiveDatagramFrom(_socket, slot, size, from);
        if (length < 0) {
            code = TakeError();
            // Would-block after at least one datagram is the normal end of the batch.
            if (got > 0 && WouldBlock(code))
                code = 0;
            break;
        }
        batch._lengths[got] = static_cast<int>(length);
        batch._senders[got] = ntohl(from.sin_addr.s_addr);
        ++got;
    }
#endif
    if (code != 0) {
        // Nothing waiting is no error; what was read before an error stands.
        if (WouldBlock(code)) {
            got = std::max(got, 0);
        } else {
            HandleError(code);
            // Datagrams read before a real error are still returned; -1 comes only when none were
            // read, and HandleError may already have closed the socket.
            if (got <= 0)
                got = -1;
        }
    }
    _readDelivered = false;
    UpdateNotifiers();
    return got;
}

// Returns the last failing step's code, or 0.
int CA_socket::Close()
{
    _isOpen = false;
    // Closing ends every event selection; the notifiers must go before the
    // descriptor does.
    DropNotifiers();
    _selectWindow = nullptr;
    _selectMessage = 0;
    _selectEvents = 0;
    _connectStarted = false;
    _deferredConnectError = 0;

    int code = 0;
    // On, with one second: close waits at most a second for unsent data.
    const linger lingerOption{1, 1};
    if (::setsockopt(_socket, SOL_SOCKET, SO_LINGER, &lingerOption, sizeof lingerOption) != 0)
        code = TakeError();
    // 10036 would mean a blocking call to cancel; this wrapper makes none.
    if (code != kWsaEnotsock && code != kWsaEnetdown && code != kWsaEnotconn) {
        // A shutdown failure becomes the return code even though close still runs below.
        if (::shutdown(_socket, SHUT_RDWR) != 0)
            code = TakeError();
    }
    if (code != kWsaEnotsock) {
        if (::close(_socket) != 0)
            code = TakeError();
    }
    _socket = -1;
    return code;
}

int CA_socket::LastError()
{
    return t_lastError;
}

// The code goes out as the message's wParam; not-socket and shutdown only clear the open flag and
// notifiers, leaving the descriptor for ReleaseStaleHandle.
void CA_socket::HandleError(int code)
{
    if (_notifyMessage && _notifyWindow)
        PostMessage(_notifyWindow, _notifyMessage, static_cast<WParam>(code), 0);
    if (ClosesConnection(code)) {
        if (_isOpen)
            Close();
    } else if (code == kWsaEnotsock || code == kWsaEshutdown) {
        _isOpen = false;
        DropNotifiers();
    }
}

// Returns host order; a literal is tried before a lookup, the first IPv4 entry wins, and 0 stands
// for null, empty or unresolved text as well as for 0.0.0.0.
std::uint32_t CA_socket::ResolveAddress(const char* text)
{
    if (!text || !*text)
        return 0;
    in_addr parsed{};
    if (::inet_pton(AF_INET, text, &parsed) == 1)
        return ntohl(parsed.s_addr);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(text, nullptr, &hints, &found) != 0 || !found)
        return 0;
    std::uint32_t address = 0;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr) {
            // All four bytes, zero bytes included.
            std::uint32_t network;
            std::memcpy(&network, &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr,
                        sizeof network);
            address = ntohl(network);
            break;
        }
    }
    ::freeaddrinfo(found);
    return address;
}

std::uint32_t CA_socket::ParseAddress(const char* text)
{
    if (!text)
        return INADDR_NONE;
    return ::inet_addr(text);
}

char* CA_socket::AddressToText(std::uint32_t address, char* buffer, int capacity)
{
    if (!buffer)
        return nullptr;
    in_addr a{};
    a.s_addr = htonl(address);
    if (capacity <= 0)
        return buffer;
    if (!::inet_ntop(AF_INET, &a, buffer, static_cast<socklen_t>(capacity)))
        buffer[0] = '\0';
    return buffer;
}

// 0 gives 10000, codes below 10000 give 11100, and any other code is its own id, e.g. 10061 gives
// 10061.
unsigned SocketErrorStringId(int code)
{
    if (code == 0)
        return 10000;
    if (code < 10000)
        return 11100;
    return static_cast<unsigned>(code);
}

QString SocketErrorText(int code)
{
    return LoadStr(SocketErrorStringId(code));
}
