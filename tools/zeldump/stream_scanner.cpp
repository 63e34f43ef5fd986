#include "stream_scanner.h"

#include <algorithm>
#include <cstring>

namespace zeldump {

namespace {
// The longest tail kept between chunks: an unfinished record (at most its
// 8-byte header and a byte count of 2040) or the last bytes of a marker.
constexpr size_t kMaxTail = 2048;
} // namespace

StreamScanner::StreamScanner(CatalogueLookup lookup, size_t chunkSize)
    : _groupCache(true, lookup, _groups.Get_buffer(), _groups.Get_capacity()),
      _messageCache(false, lookup, _messages.Get_buffer(), _messages.Get_capacity()),
      _chunkSize(std::max<size_t>(chunkSize, 1))
{
}

bool StreamScanner::scan(ByteSource& source, RecordSink& sink)
{
    _window.resize(kMaxTail + _chunkSize);
    size_t tail = 0;
    std::uint64_t base = 0;
    bool atEnd = false;
    while (!atEnd) {
        const size_t got = source.read(_window.data() + tail, _chunkSize);
        atEnd = got == 0;
        const size_t total = tail + got;
        const std::optional<size_t> keep = scanWindow(total, atEnd, base, sink);
        if (!keep || !sink.readDone())
            break;
        tail = total - *keep;
        std::memmove(_window.data(), _window.data() + *keep, tail);
        base += *keep;
    }
    return source.error().empty();
}

std::optional<size_t> StreamScanner::scanWindow(size_t total, bool atEnd, std::uint64_t base,
                                                RecordSink& sink)
{
    const unsigned char* window = _window.data();
    CByte_stream stream(window, total);
    while (true) {
        const size_t start = stream.Tell();
        const int kind = _groups.Find(stream);
        if (kind == CFind_header::kEnded) {
            // The last three bytes may begin a marker that the next chunk ends.
            if (atEnd)
                return total;
            return std::max(start,
                            total - std::min<size_t>(total, CFind_header::kMarkerLength - 1));
        }
        const size_t at = stream.Tell();
        const bool isGroup = kind == CFind_header::kGroup;
        if (isGroup)
            stream >> _groups;
        else
            stream >> _messages;
        const bool cut = !stream.Good();
        if (cut && !atEnd)
            return at; // read it whole once the next chunk is behind it

        unsigned char header[8] = {};
        std::memcpy(header, window + at, std::min<size_t>(8, total - at));
        ScannedRecord record;
        record.offset = base + at;
        record.isGroup = isGroup;
        record.id = icd_detail::Load<std::uint16_t>(header + 4);
        record.bytes = icd_detail::Load<std::uint16_t>(header + 6) + 8u;
        if (!sink.wants(isGroup, record.id))
            continue;

        unsigned char* buffer = isGroup ? _groups.Get_buffer() : _messages.Get_buffer();
        if (cut) {
            // Missing bytes read as zeros, so the end mark is never found.
            std::memcpy(buffer, header, 8);
            std::memset(buffer + 8, 0, CGroup_buffer::kCapacity - 8);
        }
        record.status = isGroup ? _groups.Check() : _messages.Check();
        if (sink.needsFields() && (record.status == kValidGroup || record.status == kValidMessage))
            record.decoded =
                (isGroup ? _groupCache : _messageCache).decode(record.id, record.bytes);
        if (!sink.record(record))
            return std::nullopt;
    }
}

} // namespace zeldump
