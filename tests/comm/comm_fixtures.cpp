/*
 * Provides loopback test peers: a UDP sender bound to a chosen local address, and a TCP server
 * that accepts one connection at a time. Constructors open and bind at once; on failure the
 * descriptor is left at -1, which Listening() reports for the server. The server's sockets are
 * non-blocking, and Accept, Send and the two receive calls retry inside WaitUntil rather than
 * blocking. Received bytes pile up in one vector until ClearReceived.
 */
#include "comm_fixtures.h"

#include "test_support.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Host and port are converted to network byte order; port 0 lets the system pick a free port.
sockaddr_in Address(std::uint32_t host, unsigned short port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(host);
    return a;
}

} // namespace

UdpSender::UdpSender(std::uint32_t from)
{
    _fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in a = Address(from, 0);
    // A failed bind leaves _fd at -1, so every later sendto fails and SendTo returns false.
    if (::bind(_fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(_fd);
        _fd = -1;
    }
}

UdpSender::~UdpSender()
{
    if (_fd >= 0)
        ::close(_fd);
}

bool UdpSender::SendTo(unsigned short port, const std::vector<unsigned char>& bytes)
{
    const sockaddr_in to = Address(kLoopback1, port);
    // True only when the whole datagram went out in one call.
    return ::sendto(_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                    sizeof to) == static_cast<ssize_t>(bytes.size());
}

TcpTestServer::TcpTestServer(unsigned short port)
{
    // Non-blocking, so accept4 in Accept returns at once when no client is waiting.
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int one = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const sockaddr_in a = Address(kLoopback1, port);
    if (::bind(_listener, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(_listener, 4) != 0) {
        ::close(_listener);
        _listener = -1;
    }
}

TcpTestServer::~TcpTestServer()
{
    Close();
    if (_listener >= 0)
        ::close(_listener);
}

bool TcpTestServer::Accept(int timeoutMs)
{
    // Any earlier connection is closed first, so only one is held at a time.
    Close();
    return WaitUntil(
        [this] {
            // The accepted socket is non-blocking as well, so reads inside the waits return EAGAIN
            // instead of stopping the loop.
            _connection = ::accept4(_listener, nullptr, nullptr, SOCK_NONBLOCK);
            return _connection >= 0;
        },
        timeoutMs);
}

bool TcpTestServer::Send(const std::vector<unsigned char>& bytes)
{
    size_t done = 0;
    return WaitUntil([&] {
               const ssize_t n =
                   ::send(_connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
               if (n > 0)
                   done += static_cast<size_t>(n);
               // Stops on completion or on any error other than EAGAIN; the trailing check makes
               // an error count as failure.
               return done == bytes.size() || (n < 0 && errno != EAGAIN);
           }) &&
           done == bytes.size();
}

bool TcpTestServer::ReceiveAtLeast(size_t count, int timeoutMs)
{
    return WaitUntil(
        [&] {
            unsigned char chunk[4096];
            ssize_t n;
            while ((n = ::recv(_connection, chunk, sizeof chunk, 0)) > 0)
                _received.insert(_received.end(), chunk, chunk + n);
            return _received.size() >= count;
        },
        timeoutMs);
}

bool TcpTestServer::ReceiveUntilClosed(int timeoutMs)
{
    return WaitUntil(
        [&] {
            unsigned char chunk[4096];
            ssize_t n;
            while ((n = ::recv(_connection, chunk, sizeof chunk, 0)) > 0)
                _received.insert(_received.end(), chunk, chunk + n);
            // A return of 0 is an orderly close and any error but EAGAIN, such as a reset, also
            // ends the wait.
            return n == 0 || (n < 0 && errno != EAGAIN);
        },
        timeoutMs);
}

void TcpTestServer::Close()
{
    if (_connection >= 0)
        ::close(_connection);
    _connection = -1;
}

void TcpTestServer::Reset()
{
    if (_connection < 0)
        return;
    // Lingering on with a zero timeout makes close discard unsent data and send a reset.
    const linger abortive{1, 0};
    ::setsockopt(_connection, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(_connection);
    _connection = -1;
}
