#include "log_player.h"

#include <algorithm>
#include <cmath>

namespace zel::replay {

namespace {
// While waiting for a far entry or for the index to grow, the position is
// still reported this often.
constexpr double kIdleTickMs = 50;
// The shortest wait for an entry not yet due.
constexpr double kMinTickMs = 4;
// Entries read from the file in one piece when they lie this close together.
constexpr uint64_t kMaxReadSpan = uint64_t{1} << 20;
} // namespace

LogPlayer::LogPlayer(LogIndex* index, QObject* parent) : QObject(parent), _index(index)
{
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &LogPlayer::Tick);
    connect(_index, &LogIndex::Grew, this, &LogPlayer::SeekWhenIndexed);
    connect(_index, &LogIndex::Finished, this, &LogPlayer::SeekWhenIndexed);
    // What was delivered of the entries taken back stays delivered; what
    // replaces them comes next.
    connect(_index, &LogIndex::Withdrawn, this,
            [this](quint64 first) { _next = std::min<size_t>(_next, first); });
}

void LogPlayer::SeekWhenIndexed()
{
    if (!std::isnan(_pendingSeek) &&
        ((_index->Complete() && !_follow) || _index->EndTime() >= _pendingSeek))
        Seek(_pendingSeek);
}

void LogPlayer::Play()
{
    if (_playing)
        return;
    _playing = true;
    _clock.restart();
    Schedule(0);
}

void LogPlayer::Pause()
{
    if (!_playing)
        return;
    _anchor = CurrentTime();
    _playing = false;
    _timer.stop();
    emit Position(_anchor);
}

void LogPlayer::SetSpeed(double x)
{
    _anchor = CurrentTime();
    _speed = std::max(0.0, x);
    _clock.restart();
    if (_playing)
        Schedule(0);
}

void LogPlayer::Seek(double time)
{
    if (std::isnan(time))
        return;
    _pendingSeek = NAN;
    if ((!_index->Complete() || _follow) && !(time <= _index->EndTime())) {
        // Past what is indexed yet: the seek is made once the index gets there.
        _pendingSeek = time;
        ++_seeks;
        _anchor = time;
        _clock.restart();
        emit Position(time);
        if (_playing)
            Schedule(kIdleTickMs);
        return;
    }
    const double start = _index->StartTime();
    _next = _index->FindTime(time);
    std::vector<QByteArray> records;
    for (size_t i : _index->StateBefore(_next)) {
        QByteArray bytes;
        if (_index->Read(_index->At(i), bytes))
            records.push_back(std::move(bytes));
    }
    ++_seeks;
    _anchor = std::isnan(start) ? NAN : std::max(time, start);
    _clock.restart();
    emit SeekState(records);
    emit Position(_anchor);
    if (_playing)
        Schedule(0);
}

double LogPlayer::DueTime() const
{
    return _anchor + static_cast<double>(_clock.nsecsElapsed()) / 1e9 * _speed;
}

double LogPlayer::CurrentTime() const
{
    if (!std::isnan(_pendingSeek))
        return _pendingSeek;
    if (_playing && _speed > 0 && !std::isnan(_anchor))
        return DueTime();
    return _anchor;
}

void LogPlayer::Schedule(double delayMs)
{
    _timer.start(static_cast<int>(std::clamp(delayMs, 0.0, kIdleTickMs)));
}

void LogPlayer::Tick()
{
    if (!_playing)
        return;
    if (!std::isnan(_pendingSeek)) {
        SeekWhenIndexed();
        if (!std::isnan(_pendingSeek))
            Schedule(kIdleTickMs);
        return;
    }
    if (std::isnan(_anchor)) {
        // Nothing was indexed when playing started: start at the first entry.
        if (_index->Count() == 0) {
            if (_index->Complete() && !_follow) {
                _playing = false;
                emit Ended();
            } else {
                Schedule(kIdleTickMs);
            }
            return;
        }
        _anchor = _index->At(_next).time;
        _clock.restart();
    }
    const double due = _speed > 0 ? DueTime() : INFINITY;
    std::vector<LogEntry> entries = _index->Entries(_next, kMaxBatch);
    const auto late = std::find_if(entries.begin(), entries.end(),
                                   [due](const LogEntry& e) { return e.time > due; });
    entries.erase(late, entries.end());
    if (!Deliver(entries))
        return; // a receiver paused or sought

    const bool complete = _index->Complete();
    if (_next >= _index->Count()) {
        if (complete && !_follow) {
            _anchor = std::max(_anchor, _index->EndTime());
            _playing = false;
            emit Position(_anchor);
            emit Ended();
            return;
        }
        emit Position(CurrentTime());
        Schedule(kIdleTickMs); // the index grows
        return;
    }
    emit Position(CurrentTime());
    if (_speed == 0)
        Schedule(0);
    else
        // Not before a few milliseconds: entries due meanwhile go together
        // (200 Hz at 10x is one tick for several records, not a busy wait).
        Schedule(std::max(kMinTickMs,
                          std::ceil((_index->At(_next).time - DueTime()) / _speed * 1000.0)));
}

bool LogPlayer::Deliver(const std::vector<LogEntry>& entries)
{
    const quint64 seeks = _seeks;
    QByteArray span;
    for (size_t first = 0; first < entries.size();) {
        // Entries close together come in one read.
        const uint64_t from = entries[first].offset;
        size_t last = first + 1;
        while (last < entries.size() && entries[last].offset >= from &&
               entries[last].offset + entries[last].bytes - from <= kMaxReadSpan)
            ++last;
        const LogEntry& end = entries[last - 1];
        if (!_index->ReadBytes(from, static_cast<uint32_t>(end.offset + end.bytes - from), span))
            span.clear();
        for (size_t i = first; i < last; ++i) {
            const LogEntry& e = entries[i];
            ++_next;
            if (_speed == 0)
                _anchor = e.time;
            const auto at = static_cast<qsizetype>(e.offset - from);
            if (at + static_cast<qsizetype>(e.bytes) <= span.size())
                emit Record(span.mid(at, e.bytes), e);
            if (!_playing || seeks != _seeks)
                return false;
        }
        first = last;
    }
    return true;
}

} // namespace zel::replay
