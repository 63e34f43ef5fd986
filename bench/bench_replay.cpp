// The replay library on generated navigation logs: (a) building the index of
// a 1 GiB log (offsets, times and the seek checkpoints of every record), (b) a
// seek to its middle (the last record of each kind before the point, read
// from the file), (c) playing a 200 Hz log as fast as possible (records
// delivered as signals). The logs are written to a temporary folder and
// removed at the end; (a0) is the limit for (a): the same reads through the
// record scanner alone. docs/PERFORMANCE.md has the figures.
#include "icd_base.h"
#include "log_index.h"
#include "log_player.h"
#include "record_buffers.h"
#include "record_scanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using zel::replay::LogEntry;
using zel::replay::LogIndex;
using zel::replay::LogPlayer;

constexpr uint64_t kBigLog = uint64_t{1} << 30;
constexpr double kPlaySeconds = 600; // the 200 Hz log for (c)

// The groups of the logs by their wire shape, as the simulator sends them:
// groups 1 and 4 at 200 Hz, groups 2, 3 (12 satellites) and 10 once a second.
struct GroupShape {
    unsigned short number;
    unsigned dataBytes; // after the 34-byte envelope
    bool fast;          // every 5 ms
};
constexpr GroupShape kShapes[] = {
    {1, 102, true}, {4, 30, true}, {2, 50, false}, {3, 284, false}, {10, 30, false}};

void Store16(unsigned char* p, unsigned value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

// Field values: random bytes from a pool, so that writing 1 GiB stays quick.
const std::vector<unsigned char>& RandomPool()
{
    static const std::vector<unsigned char> pool = [] {
        std::mt19937 random(7);
        std::vector<unsigned char> bytes(size_t{1} << 16);
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random());
        return bytes;
    }();
    return pool;
}

void AppendGroup(std::vector<unsigned char>& log, const GroupShape& shape, double time,
                 size_t& poolAt)
{
    const unsigned total = (34 + shape.dataBytes + 4 + 3) / 4 * 4;
    const size_t at = log.size();
    log.resize(at + total, 0);
    unsigned char* record = log.data() + at;
    std::memcpy(record, "$GRP", 4);
    Store16(record + 4, shape.number);
    Store16(record + 6, total - 8);
    std::memcpy(record + 8, &time, sizeof time);
    record[32] = 0x01; // GPS time
    record[33] = 1;
    const std::vector<unsigned char>& pool = RandomPool();
    poolAt = (poolAt + 4099) % (pool.size() - 512);
    std::memcpy(record + 34, pool.data() + poolAt, shape.dataBytes);
    if (shape.number == 3) {
        record[35] = 12;
        Store16(record + 36, 20);
    }
    std::memcpy(record + total - 2, "$#", 2);
    Store16(record + total - 4, IcdChecksum(record, total));
}

// Writes a log of at least `bytes` bytes or `seconds` seconds.
QString WriteLog(const QString& path, uint64_t bytes, double seconds)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    size_t poolAt = 0;
    std::vector<unsigned char> buffer;
    uint64_t written = 0;
    for (long epoch = 0;; ++epoch) {
        const double time = 100000.0 + static_cast<double>(epoch) * 0.005;
        if (written + buffer.size() >= bytes || time - 100000.0 >= seconds)
            break;
        for (const GroupShape& shape : kShapes)
            if (shape.fast || epoch % 200 == 0)
                AppendGroup(buffer, shape, time, poolAt);
        if (buffer.size() >= (size_t{16} << 20)) {
            file.write(reinterpret_cast<const char*>(buffer.data()),
                       static_cast<qint64>(buffer.size()));
            written += buffer.size();
            buffer.clear();
        }
    }
    file.write(reinterpret_cast<const char*>(buffer.data()), static_cast<qint64>(buffer.size()));
    return path;
}

std::unique_ptr<QTemporaryDir> folder;

QString Log(const char* name, uint64_t bytes, double seconds)
{
    if (!folder)
        folder = std::make_unique<QTemporaryDir>();
    const QString path = folder->filePath(QString::fromLatin1(name));
    return QFile::exists(path) ? path : WriteLog(path, bytes, seconds);
}

QString BigLog()
{
    return Log("big.bin", kBigLog, 1e9);
}

// CPU seconds of the whole process (the indexing thread included).
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void WaitComplete(const LogIndex& index)
{
    while (!index.Complete())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BM_a_IndexBuild(benchmark::State& state)
{
    const QString path = BigLog();
    uint64_t size = 0;
    size_t entries = 0;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        LogIndex index;
        QString error;
        if (!index.Open(path, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        WaitComplete(index);
        size = index.FileSize();
        entries = index.Count();
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
    // On a busy machine the wall clock says little: bytes per CPU second too.
    state.counters["GB per CPU s"] =
        static_cast<double>(size) * static_cast<double>(state.iterations()) / cpu / 1e9;
    state.counters["records"] = static_cast<double>(entries);
    state.counters["index MiB"] = static_cast<double>(entries * sizeof(LogEntry)) / (1 << 20);
}
BENCHMARK(BM_a_IndexBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The limit: the same reads and the record scanner alone, nothing kept.
void BM_a0_ScanOnly(benchmark::State& state)
{
    QFile file(BigLog());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the log");
        return;
    }
    CGroup_buffer groups;
    CMessage_buffer messages;
    std::vector<unsigned char> window(LogIndex::kChunkBytes + 65536);
    size_t records = 0;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        file.seek(0);
        size_t tail = 0;
        records = 0;
        for (;;) {
            const qint64 got = file.read(reinterpret_cast<char*>(window.data() + tail),
                                         static_cast<qint64>(LogIndex::kChunkBytes));
            if (got <= 0)
                break;
            const size_t total = tail + static_cast<size_t>(got);
            CRecord_scanner scan(&groups, &messages, window.data(), total,
                                 CRecord_scanner::kKeep_mark_start);
            CRecord_scanner::Record found;
            while (scan.Next(found))
                records += found.check == kValidGroup;
            tail = KeepTail(window.data(), total, scan.Tail());
        }
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    state.SetBytesProcessed(file.size() * state.iterations());
    state.counters["GB per CPU s"] =
        static_cast<double>(file.size()) * static_cast<double>(state.iterations()) / cpu / 1e9;
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_a0_ScanOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_b_SeekToMiddle(benchmark::State& state)
{
    LogIndex index;
    QString error;
    if (!index.Open(BigLog(), &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    WaitComplete(index);
    const double middle = (index.StartTime() + index.EndTime()) / 2;
    size_t records = 0;
    double step = 0;
    for (auto _ : state) {
        // A different point each time, so that no read is served twice.
        const size_t at = index.FindTime(middle + step);
        step += 0.5;
        QByteArray bytes;
        records = 0;
        for (size_t i : index.StateBefore(at)) {
            index.Read(index.At(i), bytes);
            ++records;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_b_SeekToMiddle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_c_PlayAsFastAsPossible(benchmark::State& state)
{
    const QString path = Log("play.bin", kBigLog, kPlaySeconds);
    LogIndex index;
    QString error;
    if (!index.Open(path, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    WaitComplete(index);
    const double logSeconds = index.EndTime() - index.StartTime();
    uint64_t records = 0;
    double seconds = 0;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        LogPlayer player(&index);
        QEventLoop loop;
        QObject::connect(&player, &LogPlayer::Record,
                         [&](const QByteArray& bytes, const LogEntry&) {
                             benchmark::DoNotOptimize(bytes.constData());
                             ++records;
                         });
        QObject::connect(&player, &LogPlayer::Ended, &loop, &QEventLoop::quit);
        player.SetSpeed(0);
        QElapsedTimer clock;
        clock.start();
        player.Play();
        loop.exec();
        seconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    state.counters["records/s"] = static_cast<double>(records) / seconds;
    state.counters["records per CPU s"] = static_cast<double>(records) / cpu;
    state.counters["x real time"] = logSeconds * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_c_PlayAsFastAsPossible)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the index's refresh timer, the player's timer
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    folder.reset(); // the generated logs go
    return 0;
}
