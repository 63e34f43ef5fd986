// The replay index: a log of any bytes, indexed in one go and again as a
// file that grows in pieces of the input's choosing, which must give the same
// index (entries, times, bytes skipped). Every entry must be a
// whole, checked record inside the file, in order and without overlap, on a
// time axis that never goes back; a seek's state must name each record
// kind once, before the seek point.
#include "fuzz_support.h"
#include "log_index.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

using zel::replay::LogEntry;
using zel::replay::LogIndex;

// Waits for the indexer's thread to have read the file of `size` bytes.
void WaitIndexed(const LogIndex& index, uint64_t size)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(index.Complete() && index.FileSize() == size)) {
        FUZZ_CHECK(std::chrono::steady_clock::now() < limit); // a hang
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

std::vector<LogEntry> Check(const LogIndex& index, uint64_t size)
{
    const std::vector<LogEntry> entries = index.Entries(0, index.Count());
    uint64_t end = 0;
    uint64_t recordBytes = 0;
    double time = -INFINITY;
    QByteArray bytes;
    for (const LogEntry& e : entries) {
        FUZZ_CHECK(e.offset >= end && e.bytes >= 12 && e.offset + e.bytes <= size);
        FUZZ_CHECK(std::isfinite(e.time) && e.time >= time);
        FUZZ_CHECK(index.Read(e, bytes) && bytes.size() == static_cast<qsizetype>(e.bytes));
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
        FUZZ_CHECK(std::memcmp(p, e.message ? "$MSG" : "$GRP", 4) == 0);
        FUZZ_CHECK((p[4] | (p[5] << 8)) == e.id && (p[6] | (p[7] << 8)) + 8u == e.bytes);
        end = e.offset + e.bytes;
        recordBytes += e.bytes;
        time = e.time;
    }
    FUZZ_CHECK(recordBytes + index.BadBytes() <= size);
    for (size_t at : {entries.size(), entries.size() / 2}) {
        std::set<std::pair<bool, uint16_t>> kinds;
        size_t last = 0;
        bool first = true;
        for (size_t i : index.StateBefore(at)) {
            FUZZ_CHECK(i < at && (first || i > last));
            FUZZ_CHECK(kinds.insert({entries[i].message, entries[i].id}).second);
            last = i;
            first = false;
        }
    }
    if (!entries.empty())
        FUZZ_CHECK(index.FindTime(index.StartTime()) == 0);
    return entries;
}

bool Same(const std::vector<LogEntry>& a, const std::vector<LogEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].offset != b[i].offset || a[i].bytes != b[i].bytes || a[i].id != b[i].id ||
            a[i].message != b[i].message || a[i].time != b[i].time)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::MakeApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const unsigned control = data[0];
    fuzz::Pieces pieces(data[1] | (control << 8));
    const std::vector<unsigned char> bytes = fuzz::RecordBytes(data, size, 2);
    static const std::string path = fuzz::ScratchFile("fuzz_replay_index.log");
    const QString file = QString::fromStdString(path);

    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    struct {
        std::vector<LogEntry> entries;
        uint64_t bad = 0;
    } whole;
    {
        LogIndex index;
        QString error;
        FUZZ_CHECK(index.Open(file, &error));
        WaitIndexed(index, bytes.size());
        whole.entries = Check(index, bytes.size());
        whole.bad = index.BadBytes();
    }

    // The same bytes arriving in pieces while the index is open.
    std::ofstream grow(path, std::ios::binary | std::ios::trunc);
    LogIndex index;
    QString error;
    // Entries change only from where the index says it took them back.
    std::atomic<size_t> withdrawn = SIZE_MAX;
    QObject::connect(&index, &LogIndex::Withdrawn, [&withdrawn](quint64 first) {
        withdrawn = std::min<size_t>(withdrawn, first);
    });
    FUZZ_CHECK(index.Open(file, &error));
    std::vector<LogEntry> seen;
    size_t written = 0;
    do {
        const size_t piece = std::min(bytes.size() - written, pieces.Size(bytes.size()));
        grow.write(reinterpret_cast<const char*>(bytes.data() + written),
                   static_cast<std::streamsize>(piece));
        grow.flush();
        written += piece;
        index.Refresh();
        WaitIndexed(index, written);
        const std::vector<LogEntry> now = Check(index, written);
        const size_t kept = std::min(seen.size(), withdrawn.exchange(SIZE_MAX));
        FUZZ_CHECK(now.size() >= kept);
        for (size_t i = 0; i < kept; ++i)
            FUZZ_CHECK(now[i].offset == seen[i].offset && now[i].bytes == seen[i].bytes);
        seen = now;
    } while (written < bytes.size());
    const std::vector<LogEntry> grown = Check(index, bytes.size());
    // What was found inside a record cut by the end while the file grew is
    // taken back once the record is whole: both ways give the same index.
    FUZZ_CHECK(Same(grown, whole.entries));
    FUZZ_CHECK(index.BadBytes() == whole.bad);
    return 0;
}
