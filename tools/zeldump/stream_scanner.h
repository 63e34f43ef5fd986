#pragma once

#include "byte_source.h"
#include "record_buffers.h"
#include "record_decoder.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zeldump {

// One record start found in the input, after its read and check.
struct ScannedRecord {
    std::uint64_t offset = 0; // of the start mark in the input
    bool isGroup = true;
    unsigned short id = 0; // "ICD Id" as read from the header
    unsigned bytes = 0;    // "Byte Count" + 8 as read from the header
    int status = 0;        // the record check's result code
    // Valid records of a declared number, counts applied; null otherwise.
    const DecodedRecord* decoded = nullptr;
};

class RecordSink
{
public:
    virtual ~RecordSink() = default;
    // Records not wanted are skipped after their check (the scan goes on as usual).
    virtual bool Wants(bool /*isGroup*/, unsigned short /*id*/) const { return true; }
    // Whether valid records are decoded for Record(); asked once per read
    // of the input.
    virtual bool NeedsFields() const { return true; }
    // False stops the scan (the output cannot be written).
    virtual bool Record(const ScannedRecord& record) = 0;
    // After the records of each read of the input; false stops the scan.
    virtual bool ReadDone() { return true; }
};

// Scans a stream with the receivers' record scanner: at each position the
// next start mark is found, the group or message registry reads the record
// into its receive buffer and checks it; scanning goes on after what the
// read took. The input is read in chunks into a window, each read taking
// what is there; a record that runs past the chunk is kept, from its start,
// in front of the next chunk and read whole. A record cut off by the end of
// the input reads zeros for its missing bytes and so fails its check.
class StreamScanner
{
public:
    static constexpr size_t kDefaultChunk = size_t{1} << 20;

    explicit StreamScanner(CatalogueLookup lookup = FindCatalogueEntry,
                           size_t chunkSize = kDefaultChunk);

    // Scans the whole source, or until the sink stops it; false when
    // reading the source failed.
    bool Scan(ByteSource& source, RecordSink& sink);

    // The decoders, for writers that need a record's layout before any arrives.
    RecordCache& GroupCache() { return _groupCache; }
    RecordCache& MessageCache() { return _messageCache; }

private:
    // Scans the window's first `total` bytes; returns where the kept tail
    // starts, or nothing when the sink stopped the scan.
    std::optional<size_t> ScanWindow(size_t total, bool atEnd, std::uint64_t base,
                                     RecordSink& sink);

    CGroup_buffer _groups;
    CMessage_buffer _messages;
    RecordCache _groupCache;
    RecordCache _messageCache;
    size_t _chunkSize;
    std::vector<unsigned char> _window;
};

} // namespace zeldump
