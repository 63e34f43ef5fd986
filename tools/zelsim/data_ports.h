#pragma once

#include "sim_options.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

// One of a unit's data ports (real-time 1 and 2, logging): a TCP server
// that takes one client at a time, or with --data-udp datagrams to the
// viewer's address. A session lasts from the client's connection to its end
// (with UDP: the whole run); --data-log keeps each session's bytes in a file.
// What goes out is made by the unit; the port only carries it and applies
// the data faults.
class SimDataPort : public QObject
{
    Q_OBJECT
public:
    SimDataPort(const SimOptions& options, const QHostAddress& address, int zelPort, int message,
                QObject* parent = nullptr);
    ~SimDataPort() override;

    // Listens (or opens the datagram sender); an error text on failure.
    QString Start(double now);
    // The unit's clock: ends a session that has run for drop-data-after.
    void Tick(double now);
    // Whether a session runs, and until when its records are sent (the
    // drop-data-after or stall-data fault; infinity without them).
    bool Open() const { return _running; }
    double OpenUntil() const;
    // Sends whole records, in order, and logs what went out.
    void Send(const QVector<QByteArray>& records);

    int ZelPort() const { return _zelPort; }
    int Message() const { return _message; } // the selection that feeds it
    int Sessions() const { return _sessions; }
    bool ClientConnected() const { return _client != nullptr; }
    quint64 BytesSent() const { return _bytesSent; }       // in every session
    quint64 SessionBytes() const { return _sessionBytes; } // in the last one
    quint64 Writes() const { return _writes; }
    double SessionStart() const { return _sessionStart; }
    // When each selected group is next due, from the session's start.
    std::map<int, double>& Due() { return _due; }
    // The log file of a session (counted from 1) under --data-log, empty without it.
    QString SessionLogPath(int session) const;

signals:
    void sessionEnded(int session);

private:
    void Accept();
    void BeginSession();
    void EndSession();
    void Write(const QByteArray& bytes);

    SimOptions _options;
    QHostAddress _address;
    int _zelPort;
    int _message;
    QTcpServer* _server = nullptr;
    QPointer<QTcpSocket> _client;
    QUdpSocket* _udp = nullptr;
    bool _running = false; // a session runs
    int _sessions = 0;
    double _now = 0;
    double _sessionStart = 0;
    quint64 _bytesSent = 0;
    quint64 _sessionBytes = 0;
    quint64 _writes = 0;
    std::unique_ptr<QFile> _log;
    std::map<int, double> _due;
};

// The file name of a data session's log: unit address, ZEL's port number
// (without the offset) and the session's number, e.g. "127.0.0.1-5602-1.bin".
QString DataSessionLogName(const QHostAddress& address, int zelPort, int session);
