/*
 * Reads port settings from the environment on every call. One is an offset applied only to the
 * fixed range kFirstZelPort..kLastZelPort, the other an FTP port override. Bad values fall back to
 * 0 or the default.
 */
#include "zel_ports.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool ReadNumber(const char* name, long& value)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return false;
    // strtol must consume every character without setting errno, so "12x" or an overflowing number
    // is rejected.
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end && *end == '\0';
}

constexpr unsigned short kFirstZelPort = 5600;
constexpr unsigned short kLastZelPort = 5606;

} // namespace

int ZelPortOffset()
{
    long offset = 0;
    if (!ReadNumber("ZEL_PORT_OFFSET", offset))
        return 0;
    // Keeps every shifted port within 1..65535. Offset -5599 maps 5600 to 1, and 59929 maps 5606
    // to 65535.
    if (offset < 1 - kFirstZelPort || offset > 65535 - kLastZelPort)
        return 0;
    return static_cast<int>(offset);
}

unsigned short ZelPort(unsigned short port)
{
    if (port < kFirstZelPort || port > kLastZelPort)
        return port;
    return static_cast<unsigned short>(port + ZelPortOffset());
}

unsigned short ZelFtpPort()
{
    long port = 0;
    if (!ReadNumber("ZEL_FTP_PORT", port) || port < 1 || port > 65535)
        return kZelFtpPort;
    return static_cast<unsigned short>(port);
}
