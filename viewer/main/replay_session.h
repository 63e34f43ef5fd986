#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

class CSocket_display;
class WindowList;

namespace zel::replay {
class LogIndex;
class LogPlayer;
struct LogEntry;
} // namespace zel::replay

// A recorded log played into the viewer: its index built in the
// background, its records paced by their time tags and handed to the
// display-port receiver's own path (scanner, registries, counters, every
// window), as if the selected ZEL sent them. A seek resets the windows as
// selecting another ZEL does, then delivers the settings messages and the
// last record of each group before the seek point, so every window shows
// the state at that time before the replay goes on.
//
// The session only feeds the windows; keeping the viewer off the network
// while it runs is the main window's part.
class ReplaySession : public QObject
{
    Q_OBJECT
public:
    ReplaySession(CSocket_display& display, WindowList& windows, QObject* parent = nullptr);
    ~ReplaySession() override;

    // Starts indexing the file; the replay waits paused at its start.
    bool Open(const QString& path, QString* error);
    QString Path() const;

    void Play();
    void Pause();
    bool Playing() const;
    // Speed factor; 0 plays as fast as possible.
    void SetSpeed(double factor);
    double Speed() const { return _speed; }
    // Seconds of the log's time tags, clamped to what is indexed.
    void Seek(double time);
    // 0 = start, 1 = end of what is indexed so far.
    void SeekFraction(double fraction);

    double CurrentTime() const;
    double StartTime() const;
    double EndTime() const;
    bool IndexComplete() const;
    bool AtEnd() const { return _ended; }
    // Records handed to the receiver since the file was opened.
    quint64 RecordsPlayed() const { return _played; }

    zel::replay::LogIndex& Index() const { return *_index; }

signals:
    void positionChanged(double time);
    // The log's span grew (the index went on) or is complete.
    void rangeChanged(double start, double end);
    void indexProgress(quint64 indexed, quint64 size, bool complete);
    void playingChanged(bool playing);
    void speedChanged(double factor);
    void ended();

private:
    void Deliver(const QByteArray& bytes);
    void Feed(const QByteArray& bytes);
    void DeliverState(const std::vector<QByteArray>& records);

    CSocket_display& _display;
    WindowList& _windows;
    std::unique_ptr<zel::replay::LogIndex> _index;
    std::unique_ptr<zel::replay::LogPlayer> _player;
    double _speed = 1.0;
    bool _ended = false;
    quint64 _played = 0;
    bool _delivering = false;
    std::deque<QByteArray> _waiting;
};
