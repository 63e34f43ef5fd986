#include "sim_unit.h"

#include "data_ports.h"
#include "log_player.h"

#include <QUdpSocket>

#include <cmath>

// --replay: a recorded log's groups go out on the display port and the data
// ports as the log's player delivers them, with their recorded spacing. The
// log's messages are not sent: the settings the unit echoes and answers to
// stay its own.

namespace {
constexpr qsizetype kMaxReplayDatagram = 1400;
}

QString SimUnit::StartReplay()
{
    using zel::replay::LogEntry;
    using zel::replay::LogIndex;
    using zel::replay::LogPlayer;
    _replayIndex = std::make_unique<LogIndex>();
    _replayPlayer = new LogPlayer(_replayIndex.get(), this);
    _replayPlayer->SetSpeed(_options.replaySpeed);
    connect(_replayPlayer, &LogPlayer::Record, this,
            [this](const QByteArray& bytes, const LogEntry& e) {
                if (!e.message)
                    QueueReplayed(bytes);
            });
    connect(_replayPlayer, &LogPlayer::SeekState, this,
            [this](const std::vector<QByteArray>& records) {
                // The last group of each number before the start point, so
                // that a listener starts with the whole picture.
                for (const QByteArray& record : records)
                    if (record.startsWith("$GRP"))
                        QueueReplayed(record);
                FlushReplayed();
            });
    connect(_replayPlayer, &LogPlayer::Position, this, &SimUnit::FlushReplayed);
    connect(_replayPlayer, &LogPlayer::Ended, this, [this] {
        FlushReplayed();
        // Again from where the replay started (--from).
        if (_options.replayLoop && _replayIndex->Count() > 0) {
            _replayPlayer->Seek(_replayIndex->StartTime() + _options.replayFrom);
            _replayPlayer->Play();
        }
    });
    // Play once the index is complete: --from needs the log's times, and a
    // local file is indexed at disk speed.
    connect(_replayIndex.get(), &LogIndex::Finished, this, [this] {
        if (_replayStarted)
            return;
        _replayStarted = true;
        if (_options.replayFrom > 0 && _replayIndex->Count() > 0)
            _replayPlayer->Seek(_replayIndex->StartTime() + _options.replayFrom);
        _replayPlayer->Play();
    });
    QString error;
    if (!_replayIndex->Open(_options.replayFile, &error))
        return QStringLiteral("zelsim: --replay: %1").arg(error);
    return {};
}

void SimUnit::QueueReplayed(const QByteArray& record)
{
    if (DisplaySending() && _display &&
        !(_options.silentAfter >= 0 && _time >= _options.silentAfter)) {
        if (!_replayDatagram.isEmpty() &&
            _replayDatagram.size() + record.size() > kMaxReplayDatagram) {
            _replayDatagrams.push_back(_replayDatagram);
            _replayDatagram.clear();
        }
        _replayDatagram += record;
    }
    if (Outputting())
        _replayRecords.push_back(record);
}

void SimUnit::FlushReplayed()
{
    if (!_replayDatagram.isEmpty())
        _replayDatagrams.push_back(_replayDatagram);
    _replayDatagram.clear();
    const QHostAddress to(_options.to);
    for (const QByteArray& bytes : std::as_const(_replayDatagrams))
        if (_display->writeDatagram(bytes, to, static_cast<quint16>(_options.DisplayPort())) ==
            bytes.size())
            ++_datagramsSent;
    _replayDatagrams.clear();
    if (!_replayRecords.isEmpty())
        for (SimDataPort* port : std::as_const(_dataPorts))
            if (port->Open())
                port->Send(_replayRecords);
    _replayRecords.clear();
}
