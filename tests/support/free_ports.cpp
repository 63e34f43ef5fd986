/*
 * Finds a random offset under which each port from 5600 to 5606 can be bound on loopback for both
 * UDP and TCP. ScopedPortOffset sets the port-offset environment variable for its own lifetime,
 * then restores the previous value or removes the variable.
 */
#include "free_ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>

#include <random>

namespace {

constexpr int kFirstZelPort = 5600;
constexpr int kZelPortCount = 7;

// A port counts as free when a fresh socket of the given type can bind it. The socket is closed at
// once, so the answer holds only for that moment.
bool Free(int type, int port)
{
    const int fd = ::socket(AF_INET, type, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<unsigned short>(port));
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return free;
}

} // namespace

int FreePortOffset()
{
    static std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Offsets run from 2000 to 51999, so the highest port tried is 51999 + 5606 = 57605, which
        // fits in 16 bits.
        const int offset = 2000 + static_cast<int>(random() % 50000);
        bool free = true;
        for (int port = kFirstZelPort; free && port < kFirstZelPort + kZelPortCount; ++port)
            free = Free(SOCK_DGRAM, port + offset) && Free(SOCK_STREAM, port + offset);
        if (free)
            return offset;
    }
    // After 200 draws that each hit a taken port, the caller gets -1.
    return -1;
}

ScopedPortOffset::ScopedPortOffset(int offset)
    : _offset(offset), _previous(qgetenv("ZEL_PORT_OFFSET")),
      _had(qEnvironmentVariableIsSet("ZEL_PORT_OFFSET"))
{
    // _previous and _had are read before this overwrite, so the destructor can tell an empty value
    // from an unset one.
    qputenv("ZEL_PORT_OFFSET", QByteArray::number(offset));
}

ScopedPortOffset::~ScopedPortOffset()
{
    if (_had)
        qputenv("ZEL_PORT_OFFSET", _previous);
    else
        qunsetenv("ZEL_PORT_OFFSET");
}
