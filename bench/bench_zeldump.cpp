// Throughput of the record stream path on a navigation log held in memory:
// (a) the plain search for "$GRP" (the limit), (b) scanning, reading and
// checking every record through the registries, (c) full decoding to JSON
// lines into a null sink, on one thread (CPU time: the cost per core) and on
// one writing thread per core (wall time; the CPU column is the process's).
// docs/PERFORMANCE.md has the figures.
#include "dump_writers.h"
#include "icd_base.h"
#include "parallel_jsonl.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kLogSize = size_t{256} << 20;

// The groups of the log by their wire shape only, so that the log is the
// same whether or not the catalogue declares them.
struct GroupShape {
    unsigned short number;
    unsigned dataBytes; // after the 34-byte envelope
    int everyEpochs;    // 1 = every 5 ms (200 Hz)
};

// Group 3 carries 12 satellite records: 4 + 12 * 20 + 40 data bytes.
constexpr unsigned kSatellites = 12;

void Store16(unsigned char* p, unsigned value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

void AppendGroup(Bytes& log, const GroupShape& shape, double time, std::mt19937& random)
{
    const unsigned total = (34 + shape.dataBytes + 4 + 3) / 4 * 4;
    const size_t at = log.size();
    log.resize(at + total, 0);
    unsigned char* record = log.data() + at;
    std::memcpy(record, "$GRP", 4);
    Store16(record + 4, shape.number);
    Store16(record + 6, total - 8);
    const double tags[3] = {time, time + 18.0, time * 12.5};
    std::memcpy(record + 8, tags, sizeof tags);
    record[32] = 0x02;
    record[33] = 1;
    for (unsigned i = 0; i < shape.dataBytes; ++i)
        record[34 + i] = static_cast<unsigned char>(random());
    if (shape.number == 3) {
        record[35] = kSatellites;
        Store16(record + 36, 20);
    }
    std::memcpy(record + total - 2, "$#", 2);
    Store16(record + total - 4, IcdChecksum(record, total));
}

// Groups 1 and 4 at 200 Hz; groups 2, 3 and 10 once a second.
const Bytes& NavigationLog()
{
    static const Bytes log = [] {
        const GroupShape shapes[] = {{1, 101, 1},
                                     {4, 29, 1},
                                     {2, 48, 200},
                                     {3, 4 + kSatellites * 20 + 40, 200},
                                     {10, 30, 200}};
        Bytes bytes;
        bytes.reserve(kLogSize + 4096);
        std::mt19937 random(2024);
        for (long epoch = 0; bytes.size() < kLogSize; ++epoch)
            for (const GroupShape& shape : shapes)
                if (epoch % shape.everyEpochs == 0)
                    AppendGroup(bytes, shape, 0.005 * static_cast<double>(epoch), random);
        return bytes;
    }();
    return log;
}

void Report(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_a_SearchMemmem(benchmark::State& state)
{
    const Bytes& log = NavigationLog();
    for (auto _ : state) {
        size_t found = 0;
        const unsigned char* p = log.data();
        const unsigned char* end = p + log.size();
        while (const void* hit = memmem(p, static_cast<size_t>(end - p), "$GRP", 4)) {
            ++found;
            p = static_cast<const unsigned char*>(hit) + 4;
        }
        benchmark::DoNotOptimize(found);
        state.counters["records"] = static_cast<double>(found);
    }
    Report(state, log.size());
}

void BM_a_SearchMemchr(benchmark::State& state)
{
    const Bytes& log = NavigationLog();
    for (auto _ : state) {
        size_t found = 0;
        const unsigned char* p = log.data();
        const unsigned char* end = p + log.size();
        while (end - p >= 4) {
            const auto* hit = static_cast<const unsigned char*>(std::memchr(p, '$', end - p - 3));
            if (!hit)
                break;
            if (std::memcmp(hit, "$GRP", 4) == 0)
                ++found;
            p = hit + 1;
        }
        benchmark::DoNotOptimize(found);
        state.counters["records"] = static_cast<double>(found);
    }
    Report(state, log.size());
}

// Counts records and valid ones, nothing decoded.
class CountingSink : public zeldump::RecordSink
{
public:
    bool NeedsFields() const override { return false; }
    bool Record(const zeldump::ScannedRecord& record) override
    {
        ++records;
        valid += record.status == kValidGroup;
        return true;
    }
    size_t records = 0;
    size_t valid = 0;
};

void BM_b_ScanReadCheck(benchmark::State& state)
{
    const Bytes& log = NavigationLog();
    for (auto _ : state) {
        zeldump::StreamScanner scanner;
        zeldump::MemorySource source(log);
        CountingSink sink;
        scanner.Scan(source, sink);
        if (sink.valid != sink.records)
            state.SkipWithError("a record of the log failed its check");
        state.counters["records"] = static_cast<double>(sink.records);
    }
    Report(state, log.size());
}

void BM_c_DecodeJsonl(benchmark::State& state)
{
    const Bytes& log = NavigationLog();
    for (auto _ : state) {
        size_t written = 0;
        zeldump::Output output([&](std::string_view text) {
            written += text.size();
            return true;
        });
        zeldump::JsonlWriter writer;
        zeldump::DumpSink sink(writer, output, {}, nullptr);
        zeldump::StreamScanner scanner;
        zeldump::MemorySource source(log);
        scanner.Scan(source, sink);
        output.Flush();
        state.counters["jsonl_MB"] = static_cast<double>(written) / 1e6;
    }
    Report(state, log.size());
}

// The JSON text written by state.range(0) threads while one scans, in
// batches of state.range(1) records.
void BM_c_DecodeJsonlThreads(benchmark::State& state)
{
    const Bytes& log = NavigationLog();
    const auto threads = static_cast<unsigned>(state.range(0));
    const auto batchRecords = static_cast<size_t>(state.range(1));
    for (auto _ : state) {
        size_t written = 0;
        zeldump::Output output([&](std::string_view text) {
            written += text.size();
            return true;
        });
        zeldump::StreamScanner scanner; // outlives the sink: its plans are in use there
        zeldump::ParallelJsonlSink sink(output, {}, nullptr, threads, batchRecords);
        zeldump::MemorySource source(log);
        scanner.Scan(source, sink);
        sink.Finish();
        output.Flush();
        state.counters["jsonl_MB"] = static_cast<double>(written) / 1e6;
    }
    Report(state, log.size());
}

} // namespace

BENCHMARK(BM_a_SearchMemmem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_a_SearchMemchr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_b_ScanReadCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_c_DecodeJsonl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_c_DecodeJsonlThreads)
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->Args({zeldump::DefaultThreads(),
                 static_cast<long>(zeldump::ParallelJsonlSink::kDefaultBatchRecords)});
    })
    ->ArgNames({"threads", "batch"})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
