// Arbitrary bytes through the path of zeldump: scanner, registries, checks,
// every declared record decoded with its counts applied, in all three
// formats, and JSON lines written by two threads in small batches. The
// first byte chooses the read size, so that records also cross reads, and
// whether start marks get a matching end mark and checksum, so that records
// with any content (and any counts) pass their check.
#include "dump_writers.h"
#include "fuzz_support.h"
#include "icd_base.h"
#include "parallel_jsonl.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Dump(const std::vector<unsigned char>& bytes, zeldump::FormatWriter& writer,
                 size_t chunk, const std::vector<unsigned short>& ids = {})
{
    std::string text;
    zeldump::Output output([&](std::string_view piece) {
        text += piece;
        return true;
    });
    zeldump::DumpStatistics statistics;
    zeldump::DumpSink sink(writer, output, ids, &statistics);
    zeldump::StreamScanner scanner(FindCatalogueEntry, chunk);
    zeldump::MemorySource source(bytes);
    scanner.Scan(source, sink);
    std::string counts;
    statistics.Write(counts);
    output.Append(counts);
    output.Flush();
    return text;
}

// JSON lines written by two threads in batches of `batch` records, with the
// counts after them as Dump writes them.
std::string DumpThreaded(const std::vector<unsigned char>& bytes, size_t chunk, size_t batch)
{
    std::string text;
    zeldump::Output output([&](std::string_view piece) {
        text += piece;
        return true;
    });
    zeldump::DumpStatistics statistics;
    zeldump::StreamScanner scanner(FindCatalogueEntry, chunk);
    zeldump::ParallelJsonlSink sink(output, {}, &statistics, 2, batch);
    zeldump::MemorySource source(bytes);
    scanner.Scan(source, sink);
    sink.Finish();
    std::string counts;
    statistics.Write(counts);
    output.Append(counts);
    output.Flush();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned control = data[0];
    const std::vector<unsigned char> bytes = fuzz::RecordBytes(data, size, 1);
    const size_t chunk = 1 + (control & 0x7F) * 7;

    zeldump::JsonlWriter jsonl;
    const std::string whole = Dump(bytes, jsonl, bytes.size() + 1);
    zeldump::JsonlWriter jsonlInPieces;
    if (Dump(bytes, jsonlInPieces, chunk) != whole)
        std::abort(); // the read size must never show in the output
    if (DumpThreaded(bytes, chunk, 1 + chunk % 5) != whole)
        std::abort(); // nor the threads, nor where batches end

    zeldump::TextWriter text;
    Dump(bytes, text, chunk);
    // A table of the first record number met.
    if (bytes.size() >= 8) {
        zeldump::CsvWriter csv;
        Dump(bytes, csv, chunk, {static_cast<unsigned short>(bytes[4] | (bytes[5] << 8))});
    }
    return 0;
}
