/*
 * Turns each message received into decoded jsonl lines in one file. Open creates the file and
 * builds a scanner, a JSON writer and an output whose callback writes and flushes that file. Write
 * then scans one message through an OffsetSink that shifts each record's offset by the bytes
 * logged before, and flushes. Until Open has succeeded, Write does nothing.
 */
#include "received_log.h"

#include "byte_source.h"
#include "dump_writers.h"
#include "stream_scanner.h"

namespace {

// The decoder's record sink with offsets moved behind what was logged before.
class OffsetSink : public zeldump::RecordSink
{
public:
    OffsetSink(zeldump::FormatWriter& writer, zeldump::Output& output, std::uint64_t base)
        : _writer(writer), _output(output), _base(base)
    {
    }
    bool Record(const zeldump::ScannedRecord& record) override
    {
        zeldump::ScannedRecord moved = record;
        moved.offset += _base;
        _writer.Write(moved, _output);
        return _output.MaybeFlush();
    }

private:
    zeldump::FormatWriter& _writer;
    zeldump::Output& _output;
    std::uint64_t _base;
};

} // namespace

ReceivedLog::ReceivedLog() = default;

ReceivedLog::~ReceivedLog()
{
    _output.reset(); // flushes into the file
    if (_file)
        std::fclose(_file);
}

QString ReceivedLog::Open(const QString& path)
{
    _file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!_file)
        return QStringLiteral("zelsim: cannot write %1").arg(path);
    _scanner = std::make_unique<zeldump::StreamScanner>(FindCatalogueEntry, 4096);
    _writer = std::make_unique<zeldump::JsonlWriter>();
    std::FILE* file = _file;
    _output = std::make_unique<zeldump::Output>([file](std::string_view text) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
               std::fflush(file) == 0;
    });
    return {};
}

void ReceivedLog::Write(const unsigned char* record, unsigned length)
{
    if (!_file)
        return;
    zeldump::MemorySource source(std::span<const unsigned char>(record, length));
    OffsetSink sink(*_writer, *_output, _logged);
    _scanner->Scan(source, sink);
    _output->Flush();
    // Advancing only after the scan makes the next message's offsets start where this one ended.
    // For example, messages of 40 and 60 bytes put the second one's records at offset 40.
    _logged += length;
}
