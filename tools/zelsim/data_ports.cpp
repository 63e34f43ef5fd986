/*
 * Simulates one data port of a unit: over TCP it listens and serves one client at a time, and over
 * UDP it sends datagrams to the configured address with no connection. Start opens the port, Tick
 * feeds in the current time and ends a session once dropDataAfter has passed, and Send writes
 * records while the port is open. Each session, a TCP connection or the UDP run from Start, counts
 * its bytes from its start time and may copy them into a log file of its own; its end is announced
 * through sessionEnded.
 */
#include "data_ports.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUdpSocket>

#include <algorithm>
#include <limits>

namespace {

// Records are packed into datagrams of up to this many bytes; a single larger record still goes
// out alone.
constexpr qsizetype kMaxDatagram = 1400;

} // namespace

QString DataSessionLogName(const QHostAddress& address, int zelPort, int session)
{
    return QStringLiteral("%1-%2-%3.bin").arg(address.toString()).arg(zelPort).arg(session);
}

SimDataPort::SimDataPort(const SimOptions& options, const QHostAddress& address, int zelPort,
                         int message, QObject* parent)
    : QObject(parent), _options(options), _address(address), _zelPort(zelPort), _message(message)
{
}

SimDataPort::~SimDataPort()
{
    if (_client)
        _client->abort();
}

QString SimDataPort::Start(double now)
{
    // The time is stored before any early return, so a session begun later starts from it.
    _now = now;
    if (_options.refuseData)
        return {}; // nothing listens: a connection is refused
    const auto port = static_cast<quint16>(_zelPort + _options.portOffset);
    if (_options.dataUdp) {
        _udp = new QUdpSocket(this);
        // Port 0 lets the system pick the source port; with no connection to wait for, the session
        // starts at once.
        if (!_udp->bind(_address, 0))
            return QStringLiteral("zelsim: cannot send data from %1: %2")
                .arg(_address.toString(), _udp->errorString());
        BeginSession();
        return {};
    }
    _server = new QTcpServer(this);
    if (!_server->listen(_address, port))
        return QStringLiteral("zelsim: data port %1:%2: %3")
            .arg(_address.toString())
            .arg(port)
            .arg(_server->errorString());
    connect(_server, &QTcpServer::newConnection, this, &SimDataPort::Accept);
    return {};
}

void SimDataPort::Accept()
{
    // Drains every pending connection; the extra ones are refused while a client is served.
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        if (_client) {
            socket->abort(); // one client at a time
            socket->deleteLater();
            continue;
        }
        _client = socket;
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Tick may already have dropped this client and ended its session, so only the current
            // client ends one here.
            if (_client == socket) {
                _client = nullptr;
                EndSession();
            }
            socket->deleteLater();
        });
        BeginSession();
    }
}

void SimDataPort::BeginSession()
{
    _running = true;
    // Session numbers start at 1 and also name the log file, which is truncated when it already
    // exists.
    ++_sessions;
    _sessionStart = _now;
    _sessionBytes = 0;
    _due.clear();
    if (!_options.dataLogDir.isEmpty()) {
        _log = std::make_unique<QFile>(SessionLogPath(_sessions));
        if (!_log->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QTextStream(stderr) << "zelsim: cannot write " << _log->fileName() << Qt::endl;
            _log.reset();
        }
    }
}

void SimDataPort::EndSession()
{
    if (!_running)
        return;
    _running = false;
    _log.reset(); // closed
    emit sessionEnded(_sessions);
}

QString SimDataPort::SessionLogPath(int session) const
{
    if (_options.dataLogDir.isEmpty())
        return {};
    return QDir(_options.dataLogDir).filePath(DataSessionLogName(_address, _zelPort, session));
}

void SimDataPort::Tick(double now)
{
    _now = now;
    // A negative dropDataAfter turns dropping off; otherwise the session ends once that many
    // seconds have passed since it began.
    if (!_running || _options.dropDataAfter < 0 || now - _sessionStart < _options.dropDataAfter)
        return;
    if (QTcpSocket* client = _client) {
        _client = nullptr;
        client->disconnectFromHost(); // what was written still goes out first
    }
    EndSession();
}

double SimDataPort::OpenUntil() const
{
    // The earlier of the drop and stall deadlines, counted from the session start; infinity when
    // neither is set.
    double until = std::numeric_limits<double>::infinity();
    for (double after : {_options.dropDataAfter, _options.stallData})
        if (after >= 0)
            until = std::min(until, _sessionStart + after);
    return until;
}

void SimDataPort::Write(const QByteArray& bytes)
{
    qint64 sent = 0;
    if (_udp)
        sent = _udp->writeDatagram(bytes, QHostAddress(_options.to),
                                   static_cast<quint16>(_zelPort + _options.portOffset));
    else if (_client)
        sent = _client->write(bytes);
    if (sent != bytes.size())
        return; // a datagram not sent, or a client gone: nothing of it was sent
    // Only whole writes are counted and logged, so the log holds exactly the bytes that went out.
    _bytesSent += static_cast<quint64>(sent);
    _sessionBytes += static_cast<quint64>(sent);
    ++_writes;
    if (_log) {
        _log->write(bytes);
        _log->flush(); // a test may read it while the session runs
    }
}

void SimDataPort::Send(const QVector<QByteArray>& records)
{
    if (!Open() || records.isEmpty())
        return;
    if (!_udp) {
        // Over TCP the batch is a single write, so the stream carries the records back to back.
        QByteArray all;
        for (const QByteArray& record : records)
            all += record;
        Write(all);
        return;
    }
    // Datagrams hold whole records, as many as fit.
    QByteArray datagram;
    for (const QByteArray& record : records) {
        // The non-empty check lets a record larger than kMaxDatagram go out in a datagram of its
        // own.
        if (!datagram.isEmpty() && datagram.size() + record.size() > kMaxDatagram) {
            Write(datagram);
            datagram.clear();
        }
        datagram += record;
    }
    if (!datagram.isEmpty())
        Write(datagram);
}
