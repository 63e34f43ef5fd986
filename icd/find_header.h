#pragma once

#include "byte_stream.h"

// Finds the next "$GRP" or "$MSG" marker in a stream.
class CFind_header
{
public:
    enum { kEnded = 0, kGroup = 1, kMessage = 2 };
    static constexpr int kMarkerLength = 4;

    virtual ~CFind_header() = default;

    // Leaves the stream at the marker's first byte; 0 with the stream failed
    // when it ended first.
    int Find(CByte_stream& stream) const;

private:
    char _groupMarker[4] = {'$', 'G', 'R', 'P'};
    char _messageMarker[4] = {'$', 'M', 'S', 'G'};
};
