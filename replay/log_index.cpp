/*
 * Indexes a growing log file of groups and messages on a worker thread, so a replay can look
 * records up by position or time while the file is still being written. Open starts the thread and
 * a one-second timer whose Refresh wakes it to read what the file gained. Close stops both and
 * joins the thread before closing the descriptor. The thread scans chunks with CRecord_scanner,
 * gives each record a non-decreasing time through TimeAxis, and appends entries under _mutex,
 * which also guards every reader. Entries found behind a record left unfinished at the end are
 * provisional and are withdrawn when the file grows.
 */
#include "log_index.h"

#include "find_header.h"
#include "icd_base.h"
#include "record_buffers.h"
#include "record_scanner.h"
#include "scalarS.h"

#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel::replay {

namespace {

// The longest tail kept between reads: a record not yet whole (at most the
// registry's 2048 bytes) or the last bytes of a start mark. Room to spare.
constexpr size_t kMaxTail = 64 * 1024;
// A log without any time tags plays in file order at this many records a second.
constexpr double kUntimedRate = 100.0;
// "Time 1" follows the 8-byte envelope header of every group; "Time Types"
// (bits 0-3: "Time 1 Type") follows the three tags.
constexpr size_t kTime1Offset = 8;
constexpr size_t kTimeTypesOffset = 32;
constexpr int kRefreshMs = 1000;

// Keeps groups and messages with the same id apart: message 5 has key 0x10005 and group 5 has key
// 5. The table sized in Open has 2 << 16 slots for these keys.
uint32_t KeyOf(const LogEntry& e)
{
    return (e.message ? 0x10000u : 0u) | e.id;
}

// Loops over short reads and interrupted calls. It fails on an error or when the file ends before
// length bytes arrive.
bool ReadAt(int fd, uint64_t offset, char* to, size_t length)
{
    while (length > 0) {
        const ssize_t got = ::pread(fd, to, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        offset += static_cast<uint64_t>(got);
        length -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace

// Adds the wraps counted so far to the tag. The first call starts the axis at that value.
double TimeAxis::Take(double tag, double period)
{
    double t = tag + _added;
    if (!_started) {
        _started = true;
        _last = t;
        return t;
    }
    // Falling more than half a period behind the last time is taken as a wrap, so one period is
    // added to this and every later tag. With period 100 and last time 98, tag 3 becomes 103.
    if (t < _last - period / 2) {
        _added += period;
        t += period;
    }
    // A small step back is not a wrap and is held at the last time: tag 97 after 98 returns 98, so
    // times never decrease.
    _last = std::max(t, _last);
    return _last;
}

LogIndex::LogIndex(QObject* parent) : QObject(parent), _timer(new QTimer(this))
{
    _timer->setInterval(kRefreshMs);
    connect(_timer, &QTimer::timeout, this, &LogIndex::Refresh);
}

LogIndex::~LogIndex()
{
    Close();
}

bool LogIndex::Open(const QString& path, QString* error)
{
    // Reopening first drops the previous file, its thread and its whole index.
    Close();
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Cannot read the log %1: %2").arg(path, why);
        return false;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {
    };
    // Only regular files are indexed. Anything else is closed again and reported as an error.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a file"));
    }
    _path = path;
    _fd = fd;
    {
        std::lock_guard lock(_mutex);
        _stop = false;
        _refresh = true;
        _fileSize = static_cast<uint64_t>(info.st_size);
        // A zero slot means the key has not been seen yet. Otherwise the slot holds the index of
        // the key's last entry plus one.
        _lastOfKey.assign(size_t{2} << 16, 0);
    }
    // The thread starts with _refresh set, so it reads at once without waiting for the first timer
    // tick.
    _thread = std::thread([this] { Run(); });
    _timer->start();
    return true;
}

void LogIndex::Close()
{
    // The timer is stopped first so that Refresh cannot wake the thread again. The thread is
    // joined before the descriptor closes because it reads from _fd.
    _timer->stop();
    if (_thread.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();
    }
    if (_fd >= 0)
        ::close(_fd);
    _fd = -1;
    _path.clear();
    std::lock_guard lock(_mutex);
    _blocks.clear();
    _count = 0;
    _checkpoints.clear();
    _lastOfKey.clear();
    _keys.clear();
    _complete = false;
    _fileSize = _indexed = _bad = _pending = 0;
}

QString LogIndex::Path() const
{
    return _path;
}

void LogIndex::Refresh()
{
    {
        std::lock_guard lock(_mutex);
        // Without an open file there is nothing to read. The flag is set under the lock so the
        // worker cannot miss the wake-up between its check and its wait.
        if (_fd < 0)
            return;
        _refresh = true;
    }
    _wake.notify_all();
}

// Relies on kBlockSize being 1 << kBlockShift. Blocks are never reallocated, so entries keep their
// place as the index grows.
inline const LogEntry& LogIndex::EntryAt(size_t i) const
{
    return _blocks[i >> kBlockShift][i & (kBlockSize - 1)];
}

inline LogEntry& LogIndex::EntryAt(size_t i)
{
    return _blocks[i >> kBlockShift][i & (kBlockSize - 1)];
}

void LogIndex::Append(const LogEntry& e)
{
    // Checkpoint c is taken just before entry c * kCheckpointEvery. It lists, for each key seen so
    // far and in first-seen order, the index of that key's last entry.
    if (_count % kCheckpointEvery == 0) {
        std::vector<KeyedEntry> state;
        state.reserve(_keys.size());
        for (uint32_t key : _keys)
            state.emplace_back(key, _lastOfKey[key] - 1);
        _checkpoints.push_back(std::move(state));
    }
    // A new block is added when _count reaches the start of the next one. Its entries stay unset
    // until written.
    if ((_count >> kBlockShift) == _blocks.size())
        _blocks.push_back(std::make_unique_for_overwrite<LogEntry[]>(kBlockSize));
    EntryAt(_count) = e;
    const uint32_t key = KeyOf(e);
    if (_lastOfKey[key] == 0)
        _keys.push_back(key);
    _lastOfKey[key] = ++_count;
}

// Records each key's previous slot before appending, so Withdraw can return the table to exactly
// this point. Like Append, it is called with _mutex held.
void LogIndex::AppendProvisional(const std::vector<LogEntry>& batch, Provisional& p)
{
    for (const LogEntry& e : batch) {
        const uint32_t key = KeyOf(e);
        p.lastOfKey.emplace_back(key, _lastOfKey[key]);
        Append(e);
    }
}

void LogIndex::Withdraw(const Provisional& p)
{
    // Undone in reverse, so a key appended twice ends at its value from before the first append.
    // Entries past the restored count stay in their blocks but are out of reach.
    for (auto undo = p.lastOfKey.rbegin(); undo != p.lastOfKey.rend(); ++undo)
        _lastOfKey[undo->first] = undo->second;
    _keys.resize(p.keys);
    _checkpoints.resize(p.checkpoints);
    _count = p.count;
    // If a back-fill rewrote the times of earlier untimed entries, those entries get their
    // file-order times again: entry 250 is back at 2.5 s.
    if (p.filledBack)
        for (size_t i = 0; i < _count; ++i)
            EntryAt(i).time = static_cast<double>(i) / kUntimedRate;
}

void LogIndex::Run()
{
    CGroup_buffer groups;
    CMessage_buffer messages;
    // The window holds the kept tail at its start, followed by room for one chunk read after it.
    std::vector<unsigned char> window(kChunkBytes + kMaxTail);
    std::vector<LogEntry> batch;
    size_t tail = 0;      // bytes kept at the window's start
    uint64_t next = 0;    // where the next read starts
    uint64_t goodEnd = 0; // end of the last whole record (or of bytes given up)
    uint64_t bad = 0;
    size_t entries = 0; // indexed, this thread's count
    TimeAxis axis;
    bool group1 = false;     // Group 1 met: from then on its time alone moves the axis
    bool unfinished = false; // the tail (from lookFrom) starts with a record not yet whole
    size_t lookFrom = 0;     // looking behind: the mark in the tail looked behind next

    // The scan's own state as it was before entries found by looking behind
    // an unfinished record: the file growing takes it back to scan the
    // record again, whole or not, from its mark.
    struct ScanState {
        uint64_t goodEnd = 0, bad = 0;
        size_t entries = 0;
        TimeAxis axis;
        bool group1 = false;
    } saved;
    bool lookedBehind = false; // `saved` holds the state before it
    Provisional provisional;

    for (;;) {
        {
            std::unique_lock lock(_mutex);
            // The outer loop sleeps until Refresh or Close. The inner loop then reads until the
            // end of the file.
            _wake.wait(lock, [this] { return _stop || _refresh; });
            if (_stop)
                return;
            _refresh = false;
        }
        for (;;) {
            {
                std::lock_guard lock(_mutex);
                if (_stop)
                    return;
            }
            ssize_t got;
            do
                got = ::pread(_fd, window.data() + tail, window.size() - tail,
                              static_cast<off_t>(next));
            while (got < 0 && errno == EINTR);
            struct stat info {
            };
            // The size is taken after the read. If fstat fails, the read position stands in as the
            // size.
            const uint64_t size =
                ::fstat(_fd, &info) == 0 ? static_cast<uint64_t>(info.st_size) : next;
            size_t from = 0; // where in the window the scan starts
            size_t total;
            const bool atEnd = got <= 0;
            bool withdraw = false;
            if (atEnd && size > next)
                continue; // the file grew after the read: read on before calling it whole
            // Requires at least two bytes from the mark, so there is something after it to scan.
            // The scan starts one byte past the mark, and base keeps window offsets tied to file
            // offsets.
            if (atEnd && unfinished && tail - lookFrom > 1) {
                // At the end a start mark whose record runs past it may be a
                // false one hiding whole records: look behind it. What is
                // found stands until the file grows.
                from = lookFrom + 1;
                total = tail;
                // The state is saved only at the first look-behind of a series, so a restore
                // returns to the state before every provisional entry.
                if (!lookedBehind)
                    saved = ScanState{goodEnd, bad, entries, axis, group1};
                lookedBehind = true;
            } else if (atEnd) {
                bool finished;
                {
                    std::lock_guard lock(_mutex);
                    // True only on the first arrival at the end since the file last grew, so
                    // Finished is emitted once per growth.
                    finished = !_complete;
                    _complete = true;
                    _fileSize = std::max(size, next);
                }
                if (finished) {
                    emit Progress(next, std::max(size, next));
                    emit Finished();
                }
                break;
            } else {
                // New bytes after a look-behind undo it: the scan state is restored, the
                // provisional entries are marked for withdrawal, and the unshortened tail is
                // scanned again from its first mark.
                if (lookedBehind) {
                    // The tail was kept whole from the mark: scan it again
                    // with what came.
                    goodEnd = saved.goodEnd;
                    bad = saved.bad;
                    entries = saved.entries;
                    axis = saved.axis;
                    group1 = saved.group1;
                    lookedBehind = false;
                    withdraw = true;
                    lookFrom = 0;
                }
                next += static_cast<uint64_t>(got);
                total = tail + static_cast<size_t>(got);
            }
            const bool lookingBehind = atEnd;
            // The file offset of window byte 0, whether the data came from a read or only from the
            // kept tail.
            const uint64_t base = next - total;

            batch.clear();
            double backFill = NAN; // the first time met, for the entries before it
            CRecord_scanner scan(&groups, &messages, window.data() + from, total - from,
                                 CRecord_scanner::kKeep_mark_start);
            CRecord_scanner::Record found;
            while (scan.Next(found)) {
                // The scanner reports offsets from its own start, which is from bytes into the
                // window. Resume takes that scanner-relative offset, hence the subtraction below.
                found.offset += from;
                if (found.check != kValidGroup && found.check != kValidMessage) {
                    // A false or damaged start mark: what it claimed may hide
                    // whole records, so the search goes on right after it.
                    scan.Resume(found.offset - from + 1);
                    continue;
                }
                LogEntry e;
                e.offset = base + found.offset;
                e.bytes = found.bytes;
                e.id = found.id;
                e.message = found.kind == CFind_header::kMessage;
                // Bytes between the previous record's end and this record count as bad; for
                // example, goodEnd 100 and a record at 108 add 8.
                bad += e.offset - goodEnd;
                goodEnd = e.offset + e.bytes;

                double tag = NAN;
                double period = TimeAxis::kWeek;
                // Only groups carry time tags, and only those long enough to include the Time
                // Types byte.
                if (!e.message && e.bytes > kTimeTypesOffset) {
                    const unsigned char* header = window.data() + found.offset;
                    tag = icd_detail::FromWire<double>(
                        icd_detail::Load<uint64_t>(header + kTime1Offset));
                    period = TimeAxis::WrapPeriod(header[kTimeTypesOffset] & 0x0F);
                    if (e.id == 1)
                        group1 = true;
                }
                // Once Group 1 has appeared, only its tags move the axis. Other records then take
                // the last time, and a negative or non-finite tag does the same.
                const bool usable = std::isfinite(tag) && tag >= 0 && (!group1 || e.id == 1);
                if (usable) {
                    const bool first = !axis.Started();
                    e.time = axis.Take(tag, period);
                    // The first usable tag after entries already indexed gives them its time.
                    // Entries from this batch are set here, and earlier batches are set through
                    // backFill under the lock.
                    if (first && entries > 0) {
                        // What came before the first time tag plays at its time.
                        backFill = e.time;
                        for (LogEntry& before : batch)
                            before.time = e.time;
                    }
                } else if (axis.Started()) {
                    e.time = axis.Last();
                } else {
                    // No tag has been seen yet, so entries are spread by file order at
                    // kUntimedRate: entry 250 sits at 2.5 s.
                    e.time = static_cast<double>(entries) / kUntimedRate;
                }
                batch.push_back(e);
                ++entries;
            }
            // The look-behind found nothing. Clearing unfinished makes the next pass at the end
            // report the file finished. The saved state is dropped only if no provisional entries
            // depend on it.
            if (lookingBehind && batch.empty()) {
                // Nothing behind it: the record is awaited whole.
                if (provisional.lastOfKey.empty())
                    lookedBehind = false;
                unfinished = false;
                continue;
            }
            unfinished = scan.Unfinished();
            const size_t tailFrom = from + scan.Tail();
            const uint64_t tailStart = base + tailFrom;
            // Bytes skipped before the kept tail that belong to no record are counted as bad.
            if (tailStart > goodEnd) {
                bad += tailStart - goodEnd;
                goodEnd = tailStart;
            }
            // A look-behind does not shorten the window; it only moves lookFrom to the next mark
            // inside the tail. Otherwise KeepTail's result becomes the new tail length.
            if (lookingBehind)
                lookFrom = tailFrom; // the window keeps the bytes from the first mark
            else
                tail = KeepTail(window.data(), total, tailFrom);
            size_t withdrawnFrom = 0;
            {
                std::lock_guard lock(_mutex);
                // The withdrawal and the new batch happen under one lock, so readers never see the
                // index between the two.
                if (withdraw) {
                    withdrawnFrom = provisional.count;
                    Withdraw(provisional);
                    provisional.lastOfKey.clear();
                }
                if (lookingBehind && provisional.lastOfKey.empty()) {
                    provisional.count = _count;
                    provisional.keys = _keys.size();
                    provisional.checkpoints = _checkpoints.size();
                    provisional.filledBack = false;
                }
                // Sets every entry indexed before this batch to the first time found, covering the
                // earlier batches.
                if (!std::isnan(backFill))
                    for (size_t i = 0; i < _count; ++i)
                        EntryAt(i).time = backFill;
                if (lookingBehind) {
                    provisional.filledBack |= !std::isnan(backFill);
                    AppendProvisional(batch, provisional);
                } else {
                    for (const LogEntry& e : batch)
                        Append(e);
                }
                _indexed = next;
                // Tail bytes still waiting to become records. BadBytes counts them only once the
                // file is complete.
                _pending = tail - lookFrom;
                _bad = bad;
                _fileSize = std::max(size, next);
                _complete = false;
            }
            // Signals are emitted after the lock is released, on the worker thread. Withdrawn
            // carries the count the index was cut back to.
            if (withdraw)
                emit Withdrawn(withdrawnFrom);
            if (!batch.empty())
                emit Grew();
            emit Progress(next, std::max(size, next));
        }
    }
}

size_t LogIndex::Count() const
{
    std::lock_guard lock(_mutex);
    return _count;
}

LogEntry LogIndex::At(size_t i) const
{
    std::lock_guard lock(_mutex);
    // An index past the end yields a default entry.
    return i < _count ? EntryAt(i) : LogEntry{};
}

std::vector<LogEntry> LogIndex::Entries(size_t first, size_t count) const
{
    std::lock_guard lock(_mutex);
    std::vector<LogEntry> out;
    if (first >= _count)
        return out;
    // Clamped, so a request running past the end returns only the entries that exist.
    count = std::min(count, _count - first);
    out.reserve(count);
    for (size_t i = first; i < first + count; ++i)
        out.push_back(EntryAt(i));
    return out;
}

bool LogIndex::Complete() const
{
    std::lock_guard lock(_mutex);
    return _complete;
}

double LogIndex::StartTime() const
{
    std::lock_guard lock(_mutex);
    return _count ? EntryAt(0).time : NAN;
}

double LogIndex::EndTime() const
{
    std::lock_guard lock(_mutex);
    return _count ? EntryAt(_count - 1).time : NAN;
}

// Returns the first entry whose time is at least t, or Count() when there is none. NaN gives 0.
// For times 0, 1, 1, 2 and t = 1, the result is 1.
size_t LogIndex::FindTime(double t) const
{
    std::lock_guard lock(_mutex);
    if (std::isnan(t))
        return 0;
    // Times never decrease along the file.
    size_t low = 0, high = _count;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (EntryAt(mid).time < t)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

uint64_t LogIndex::FileSize() const
{
    std::lock_guard lock(_mutex);
    return _fileSize;
}

uint64_t LogIndex::BytesIndexed() const
{
    std::lock_guard lock(_mutex);
    return _indexed;
}

uint64_t LogIndex::BadBytes() const
{
    std::lock_guard lock(_mutex);
    // Pending tail bytes count as bad only once the file is complete, because then nothing more
    // can finish them.
    return _bad + (_complete ? _pending : 0);
}

bool LogIndex::Read(const LogEntry& e, QByteArray& out) const
{
    return ReadBytes(e.offset, e.bytes, out);
}

bool LogIndex::ReadBytes(uint64_t offset, uint32_t length, QByteArray& out) const
{
    out.resize(static_cast<qsizetype>(length));
    // pread takes its own offset, so this read does not share a file position with the worker's
    // reads.
    if (_fd < 0 || !ReadAt(_fd, offset, out.data(), length)) {
        out.clear();
        return false;
    }
    return true;
}

std::vector<size_t> LogIndex::StateBefore(size_t i) const
{
    std::lock_guard lock(_mutex);
    i = std::min(i, _count);
    if (i == 0 || _checkpoints.empty())
        return {};
    // Capped at the last checkpoint. With 2N entries there are checkpoints 0 and 1, so i = 2N
    // starts at checkpoint 1 and replays entries N to 2N - 1.
    const size_t checkpoint = std::min(i / kCheckpointEvery, _checkpoints.size() - 1);
    std::vector<KeyedEntry> state = _checkpoints[checkpoint];
    // Replays the entries after the checkpoint, keeping the latest index of each key and adding
    // keys the checkpoint has not seen.
    for (size_t j = checkpoint * kCheckpointEvery; j < i; ++j) {
        const uint32_t key = KeyOf(EntryAt(j));
        auto found = std::find_if(state.begin(), state.end(),
                                  [key](const KeyedEntry& k) { return k.first == key; });
        if (found == state.end())
            state.emplace_back(key, j);
        else
            found->second = j;
    }
    std::vector<size_t> out;
    out.reserve(state.size());
    for (const KeyedEntry& k : state)
        out.push_back(k.second);
    // The result is the index of the last entry of every key before i, in file order.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace zel::replay
