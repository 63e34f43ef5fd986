#pragma once

#include "log_index.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

namespace zel::replay {

// Paces the entries of an index by their time: each entry is delivered when
// it is due at the chosen speed; pause, seek; "as fast as possible" (speed 0).
// Due entries go out in batches, one timer tick for many records.
class LogPlayer : public QObject
{
    Q_OBJECT
public:
    explicit LogPlayer(LogIndex* index, QObject* parent = nullptr);

    void Play();
    void Pause();
    bool Playing() const { return _playing; }
    // Times real time; 0 = as fast as possible.
    void SetSpeed(double x);
    double Speed() const { return _speed; }
    // Goes to the first entry at or after `time` (on the log's axis, between
    // the index's StartTime() and EndTime()); SeekState carries what comes
    // first. Playing goes on if it was on. A time the index has not reached
    // yet is gone to once it has (or once it is complete, unless following).
    void Seek(double time);
    // The log time reached (NaN before anything is indexed).
    double CurrentTime() const;
    // The entry delivered next.
    size_t NextEntry() const { return _next; }
    // At the end of a file that may still grow: wait for more instead of
    // ending (a recording in progress). Off by default; without it a later
    // Play() goes on with what the file gained.
    void SetFollow(bool on) { _follow = on; }

    // Most records delivered in one tick.
    static constexpr size_t kMaxBatch = 4096;

signals:
    void Record(const QByteArray& bytes, const zel::replay::LogEntry& e);
    // Delivered on a seek before playing on: the last record of each
    // (kind, id) before the seek point, in file order.
    void SeekState(const std::vector<QByteArray>& records);
    // After each batch (and on seeks and pauses): the log time reached.
    void Position(double time);
    void Ended(); // every entry of a complete index delivered (not following); playing stops

private:
    void Tick();
    void SeekWhenIndexed();
    void Schedule(double delayMs);
    // The log time due now while playing at a speed.
    double DueTime() const;
    // Emits the entries' records; false when a receiver paused or sought.
    bool Deliver(const std::vector<LogEntry>& entries);

    LogIndex* _index;
    QTimer _timer;
    QElapsedTimer _clock; // since _anchor
    double _anchor = NAN; // log time when the clock last started
    double _speed = 1;
    bool _playing = false;
    bool _follow = false;
    double _pendingSeek = NAN; // a seek past the index's end while it grows
    size_t _next = 0;
    quint64 _seeks = 0;
};

} // namespace zel::replay
