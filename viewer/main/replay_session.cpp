#include "replay_session.h"

#include "log_index.h"
#include "log_player.h"
#include "socket_display.h"
#include "window_list.h"
#include "window_message.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

using zel::replay::LogEntry;
using zel::replay::LogIndex;
using zel::replay::LogPlayer;

ReplaySession::ReplaySession(CSocket_display& display, WindowList& windows, QObject* parent)
    : QObject(parent), _display(display), _windows(windows), _index(std::make_unique<LogIndex>())
{
    _player = std::make_unique<LogPlayer>(_index.get());
    _player->SetSpeed(_speed);

    connect(_player.get(), &LogPlayer::Record, this,
            [this](const QByteArray& bytes, const LogEntry&) { Deliver(bytes); });
    connect(_player.get(), &LogPlayer::SeekState, this,
            [this](const std::vector<QByteArray>& records) { DeliverState(records); });
    connect(_player.get(), &LogPlayer::Position, this,
            [this](double time) { emit positionChanged(time); });
    connect(_player.get(), &LogPlayer::Ended, this, [this] {
        _ended = true;
        emit playingChanged(false);
        emit ended();
    });
    const auto grew = [this] { emit rangeChanged(StartTime(), EndTime()); };
    connect(_index.get(), &LogIndex::Grew, this, grew);
    connect(_index.get(), &LogIndex::Withdrawn, this, grew); // the span may be shorter
    connect(_index.get(), &LogIndex::Progress, this, [this](quint64 indexed, quint64 size) {
        emit indexProgress(indexed, size, _index->Complete());
    });
    connect(_index.get(), &LogIndex::Finished, this, [this, grew] {
        grew();
        emit indexProgress(_index->FileSize(), _index->FileSize(), true);
    });
}

ReplaySession::~ReplaySession()
{
    // The player goes first: it reads the index.
    _player.reset();
    _index.reset();
}

bool ReplaySession::Open(const QString& path, QString* error)
{
    _ended = false;
    _played = 0;
    return _index->Open(path, error);
}

QString ReplaySession::Path() const
{
    return _index->Path();
}

void ReplaySession::Play()
{
    if (_ended) {
        // Played to its end: on with what a growing file gained since, else
        // again from the start.
        _ended = false;
        if (_player->NextEntry() >= _index->Count())
            _player->Seek(StartTime());
    }
    _player->Play();
    emit playingChanged(true);
}

void ReplaySession::Pause()
{
    _player->Pause();
    emit playingChanged(false);
}

bool ReplaySession::Playing() const
{
    return _player->Playing();
}

void ReplaySession::SetSpeed(double factor)
{
    _speed = std::max(0.0, factor);
    _player->SetSpeed(_speed);
    emit speedChanged(_speed);
}

void ReplaySession::Seek(double time)
{
    const double start = StartTime();
    if (std::isnan(start) || std::isnan(time))
        return; // nothing indexed yet
    _ended = false;
    _player->Seek(std::clamp(time, start, std::max(start, EndTime())));
}

void ReplaySession::SeekFraction(double fraction)
{
    Seek(StartTime() + std::clamp(fraction, 0.0, 1.0) * (EndTime() - StartTime()));
}

double ReplaySession::CurrentTime() const
{
    return _player->CurrentTime();
}

double ReplaySession::StartTime() const
{
    return _index->StartTime();
}

double ReplaySession::EndTime() const
{
    return _index->EndTime();
}

bool ReplaySession::IndexComplete() const
{
    return _index->Complete();
}

void ReplaySession::Deliver(const QByteArray& bytes)
{
    // A window may run a nested event loop (a notice box) while it is told
    // of a record, in which the player goes on: what it delivers meanwhile
    // waits its turn instead of overwriting the record in use.
    if (_delivering) {
        _waiting.push_back(bytes);
        return;
    }
    _delivering = true;
    Feed(bytes);
    while (!_waiting.empty()) {
        const QByteArray next = std::move(_waiting.front());
        _waiting.pop_front();
        Feed(next);
    }
    _delivering = false;
}

void ReplaySession::Feed(const QByteArray& bytes)
{
    ++_played;
    _display.Feed(reinterpret_cast<const unsigned char*>(bytes.constData()),
                  static_cast<size_t>(bytes.size()));
    // A datagram is read on a turn of the event loop of its own, so what its
    // records posted (the status notices of the message log) is handled
    // before the next one; a replay delivers many records a turn and hands
    // those messages on after each record to keep that order.
    QCoreApplication::sendPostedEvents(nullptr, WindowMessageEvent::EventType());
}

void ReplaySession::DeliverState(const std::vector<QByteArray>& records)
{
    // As when another ZEL is selected: every window forgets what it showed,
    // then takes in the state at the seek point.
    _windows.ResetData();
    for (const QByteArray& record : records)
        Deliver(record);
    _windows.RequestFrame();
}
