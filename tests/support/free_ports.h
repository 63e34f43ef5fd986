#pragma once

#include <QByteArray>

// A ZEL_PORT_OFFSET under which all seven ZEL ports (5600-5606) are free
// now on loopback, for UDP and TCP alike, so each test gets its own ports;
// -1 if none was found. Offsets are drawn at random so that test programs
// running side by side rarely try the same ones.
int FreePortOffset();

// Sets ZEL_PORT_OFFSET for the lifetime of the object.
class ScopedPortOffset
{
public:
    explicit ScopedPortOffset(int offset);
    ~ScopedPortOffset();
    ScopedPortOffset(const ScopedPortOffset&) = delete;
    ScopedPortOffset& operator=(const ScopedPortOffset&) = delete;

    int offset() const { return _offset; }
    unsigned short Port(unsigned short zelPort) const
    {
        return static_cast<unsigned short>(zelPort + _offset);
    }

private:
    int _offset;
    QByteArray _previous;
    bool _had;
};
