/*
 * Recognises ZEL datagrams by their four-byte start mark and records each new sender once, in a
 * fixed list of at most 32 addresses.
 */
#include "wizard/discovery.h"

#include <cstring>

bool IsZelDatagram(const unsigned char* data, int size)
{
    // A datagram of exactly 4 bytes holds only the mark, so it is rejected.
    if (!data || size <= 4)
        return false;
    return std::memcmp(data, "$GRP", 4) == 0 || std::memcmp(data, "$MSG", 4) == 0;
}

bool ZelSenders::Add(std::uint32_t source)
{
    if (_count >= kMaxZels)
        return false;
    for (int i = 0; i < _count; ++i)
        if (_addresses[static_cast<size_t>(i)] == source)
            return false;
    _addresses[static_cast<size_t>(_count++)] = source;
    return true;
}
