/*
 * Drives the record scanner over a byte source read in chunks and reports each record found to a
 * sink. Scan reads each chunk in behind the tail kept from the last pass. ScanWindow scans the
 * window and builds a ScannedRecord for every record the sink wants, decoding valid ones through
 * the group or message cache. The tail start it returns moves the unfinished bytes forward, while
 * base keeps offsets counted from the start of the input.
 */
#include "stream_scanner.h"

#include "record_scanner.h"

#include <algorithm>

namespace zeldump {

namespace {
// The longest tail kept between chunks: an unfinished record (at most its
// 8-byte header and a byte count of 2040) or the last bytes of a marker.
constexpr size_t kMaxTail = 2048;
} // namespace

// The caches take the buffers' storage, so _groups and _messages must stay declared before them; a
// chunk size of 0 becomes 1.
StreamScanner::StreamScanner(CatalogueLookup lookup, size_t chunkSize)
    : _groupCache(true, lookup, _groups.GetBuffer(), _groups.Get_capacity()),
      _messageCache(false, lookup, _messages.GetBuffer(), _messages.Get_capacity()),
      _chunkSize(std::max<size_t>(chunkSize, 1))
{
}

bool StreamScanner::Scan(ByteSource& source, RecordSink& sink)
{
    // Room for the longest kept tail plus a full chunk.
    _window.resize(kMaxTail + _chunkSize);
    size_t tail = 0;
    std::uint64_t base = 0;
    bool atEnd = false;
    while (!atEnd) {
        const size_t got = source.Read(_window.data() + tail, _chunkSize);
        // An empty read marks the end, but the window is scanned once more with atEnd set so the
        // last tail is read out.
        atEnd = got == 0;
        const size_t total = tail + got;
        const std::optional<size_t> keep = ScanWindow(total, atEnd, base, sink);
        if (!keep || !sink.ReadDone())
            break;
        tail = KeepTail(_window.data(), total, *keep);
        base += *keep;
    }
    // A scan stopped by the sink still returns true unless the source reported an error.
    return source.Error().empty();
}

std::optional<size_t> StreamScanner::ScanWindow(size_t total, bool atEnd, std::uint64_t base,
                                                RecordSink& sink)
{
    CRecord_scanner scan(&_groups, &_messages, _window.data(), total,
                         CRecord_scanner::kKeep_mark_start, atEnd);
    const bool needsFields = sink.NeedsFields();
    CRecord_scanner::Record found;
    while (scan.Next(found)) {
        const bool isGroup = found.kind == CFind_header::kGroup;
        if (!sink.Wants(isGroup, found.id))
            continue;
        ScannedRecord record;
        record.offset = base + found.offset;
        record.isGroup = isGroup;
        record.id = found.id;
        record.bytes = found.bytes;
        record.status = found.check;
        if (needsFields && (record.status == kValidGroup || record.status == kValidMessage))
            record.decoded =
                (isGroup ? _groupCache : _messageCache).Decode(record.id, record.bytes);
        if (!sink.Record(record))
            return std::nullopt;
    }
    return scan.Tail();
}

} // namespace zeldump
