#include "find_header.h"

#include <cstring>

int CFind_header::Search(CByte_stream& stream) const
{
    if (!stream.Good())
        return kEnded;
    // Same result as sliding a 4-byte window one byte at a time, but jumps
    // from '$' to '$'.
    const unsigned char* data = stream.Data();
    const size_t end = stream.Size();
    size_t at = stream.Tell();
    while (end - at >= kMarkerLength) {
        const void* hit = std::memchr(data + at, '$', end - at - (kMarkerLength - 1));
        if (!hit)
            break;
        at = static_cast<const unsigned char*>(hit) - data;
        if (std::memcmp(data + at, kGroupMarker, kMarkerLength) == 0) {
            stream.Seek(at);
            return kGroup;
        }
        if (std::memcmp(data + at, kMessageMarker, kMarkerLength) == 0) {
            stream.Seek(at);
            return kMessage;
        }
        ++at;
    }
    stream.Seek(end);
    unsigned char dummy;
    stream.Get(dummy); // fails the stream, as running off the end does
    return kEnded;
}
