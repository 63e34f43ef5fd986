#pragma once

#include "byte_stream.h"

#include <cstring>

// Finds the next "$GRP" or "$MSG" marker in a stream.
class CFind_header
{
public:
    enum { kEnded = 0, kGroup = 1, kMessage = 2 };
    static constexpr int kMarkerLength = 4;

    virtual ~CFind_header() = default;

    // Leaves the stream at the marker's first byte; 0 with the stream failed
    // when it ended first.
    int Find(CByte_stream& stream) const
    {
        // In a stream of records the next one starts where the last ended.
        if (stream.Good() && stream.Remaining() >= kMarkerLength) {
            const unsigned char* at = stream.Data() + stream.Tell();
            if (std::memcmp(at, kGroupMarker, kMarkerLength) == 0)
                return kGroup;
            if (std::memcmp(at, kMessageMarker, kMarkerLength) == 0)
                return kMessage;
        }
        return Search(stream);
    }

private:
    static constexpr char kGroupMarker[4] = {'$', 'G', 'R', 'P'};
    static constexpr char kMessageMarker[4] = {'$', 'M', 'S', 'G'};

    int Search(CByte_stream& stream) const;
};
