#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QTimer;

namespace zel::replay {

// One whole, checked record of a log: where it is and when.
struct LogEntry {
    uint64_t offset = 0;  // of its start mark in the file
    uint32_t bytes = 0;   // whole record length
    uint16_t id = 0;      // group or message number
    bool message = false; // a message (settings echo etc.) rather than a group
    double time = NAN;    // seconds on the log's time axis; NaN never after indexing
};

// Makes the records' "Time 1" tags one monotonic axis. A tag of GPS time is
// seconds of the week and one of UTC time seconds of the day, so a jump back
// by more than half that period is the tag rolling over and adds a period; a
// smaller jump back (a late or repeated record) keeps the time reached.
class TimeAxis
{
public:
    static constexpr double kWeek = 604800.0;
    static constexpr double kDay = 86400.0;

    // The period over which tags of a "Time 1 Type" roll over.
    static double WrapPeriod(int time1Type) { return time1Type == 2 ? kDay : kWeek; }

    // The time on the axis of a record tagged `tag`.
    double Take(double tag, double period = kWeek);
    bool Started() const { return _started; }
    double Last() const { return _last; }

private:
    bool _started = false;
    double _last = 0;
    double _added = 0; // seconds added for the periods rolled over
};

// Builds the index of a log file in a background thread; readable while it grows.
class LogIndex : public QObject
{
    Q_OBJECT
public:
    explicit LogIndex(QObject* parent = nullptr);
    ~LogIndex() override; // stops the thread

    // Starts indexing; false and an error text if the file cannot be read.
    bool Open(const QString& path, QString* error);
    void Close();
    QString Path() const;

    // Thread-safe snapshots:
    size_t Count() const; // entries indexed so far
    LogEntry At(size_t i) const;
    // Up to `count` entries from `first` (fewer at the end), under one lock.
    std::vector<LogEntry> Entries(size_t first, size_t count) const;
    bool Complete() const; // the whole file (as it was) indexed
    double StartTime() const;
    double EndTime() const;          // of the entries indexed so far (NaN while none)
    size_t FindTime(double t) const; // first entry with time >= t (Count() if none)
    uint64_t FileSize() const;
    uint64_t BytesIndexed() const; // read and scanned so far (for a progress bar)
    // Bytes skipped: garbage between records, records failing their check,
    // and (once the end is reached) a record cut off by the end of the file.
    uint64_t BadBytes() const;

    // Reads the bytes of an entry (own file handle, thread-safe).
    bool Read(const LogEntry& e, QByteArray& out) const;
    // Reads `length` bytes at `offset` (several entries in one read).
    bool ReadBytes(uint64_t offset, uint32_t length, QByteArray& out) const;

    // For a seek: the entries to deliver first so that windows show the
    // state at entry `i`: the last entry of each (kind, id) before i, in
    // file order.
    std::vector<size_t> StateBefore(size_t i) const;

    // Indexes what the file gained since (a growing file); also done by a
    // timer while open.
    void Refresh();

    // Bytes read from the file per step of the indexer.
    static constexpr size_t kChunkBytes = size_t{4} << 20;

signals:
    void Progress(quint64 bytesIndexed, quint64 fileSize);
    void Grew();     // new entries indexed
    void Finished(); // reached the end of the file
    // Entries from `first` on were taken back: they were found inside a
    // record that the file then completed. What is there now replaces them.
    void Withdrawn(quint64 first);

private:
    void Run(); // the indexing thread
    // Under the lock:
    const LogEntry& EntryAt(size_t i) const;
    LogEntry& EntryAt(size_t i);
    void Append(const LogEntry& e);

    // What the index was before entries found by looking behind a record
    // that the end of the file cut: they stand until the file grows.
    struct Provisional {
        size_t count = 0;
        size_t keys = 0;
        size_t checkpoints = 0;
        bool filledBack = false; // the times before them were filled back from them
        // (key, its last entry + 1 before) for each entry added, in order.
        std::vector<std::pair<uint32_t, size_t>> lastOfKey;
    };
    // Under the lock:
    void AppendProvisional(const std::vector<LogEntry>& batch, Provisional& p);
    void Withdraw(const Provisional& p);

    static constexpr size_t kBlockShift = 16; // entries live in blocks that never move
    static constexpr size_t kBlockSize = size_t{1} << kBlockShift;
    // Every this many entries, the last entry of each (kind, id) before it.
    static constexpr size_t kCheckpointEvery = 16384;
    using KeyedEntry = std::pair<uint32_t, size_t>; // (kind, id) key, entry

    QString _path;
    int _fd = -1;
    QTimer* _timer = nullptr;
    std::thread _thread;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    bool _refresh = false;
    std::vector<std::unique_ptr<LogEntry[]>> _blocks;
    size_t _count = 0;
    std::vector<std::vector<KeyedEntry>> _checkpoints;
    // The last entry + 1 of each (kind, id) so far (0: none yet), and the keys met.
    std::vector<size_t> _lastOfKey;
    std::vector<uint32_t> _keys;
    bool _complete = false;
    uint64_t _fileSize = 0;
    uint64_t _indexed = 0; // bytes read and scanned
    uint64_t _bad = 0;
    uint64_t _pending = 0; // kept for the next read: a record not yet whole
};

} // namespace zel::replay
