#pragma once

#include "record_buffers.h"
#include "simulator.h"

#include "free_ports.h"
#include "test_support.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTcpSocket>
#include <QUdpSocket>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// One simulated unit on a free port offset, clock driven by the test, and a
// listener on its display port that scans what arrives with the registries.
struct SimFixture {
    explicit SimFixture(SimOptions options = {});

    // Advances the unit by `seconds` in steps of `step` and collects datagrams.
    void Run(double seconds, double step = 0.05);
    void Collect();

    struct Record {
        bool isGroup;
        int number;
        int check;
        std::vector<unsigned char> bytes;
    };
    std::vector<Record> ScanAll() const; // every record found in the stream so far

    SimOptions options;
    std::unique_ptr<SimUnit> unit;
    QUdpSocket listener;
    std::vector<QByteArray> datagrams;
    std::vector<QHostAddress> senders;
};

// Every record found in a stream of datagrams.
std::vector<SimFixture::Record> ScanRecords(const std::vector<QByteArray>& datagrams);

// A client of one data port that keeps everything it reads.
struct DataClient {
    DataClient(const SimFixture& sim, int zelPort)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost,
                             static_cast<quint16>(sim.options.DataPort(zelPort)));
    }
    bool Connected() { return socket.state() == QAbstractSocket::ConnectedState; }

    QTcpSocket socket;
    QByteArray received;
    bool closed = false;
};

// A controller connected to the unit's control port.
struct Controller {
    explicit Controller(SimFixture& sim);
    // Sends a message (checksum made, transaction stamped) and waits for the acknowledgement.
    struct Ack {
        int id = -1, code = -1, transaction = -1, newParameter = -1;
        std::string errorName;
    };
    void SendRaw(const QByteArray& bytes);
    QByteArray Image(CMessage_base& message, int transaction);
    Ack Send(CMessage_base& message, int transaction);
    std::vector<Ack> ReadAcks(size_t count);

    SimFixture& sim;
    QTcpSocket socket;
    QByteArray pending;
};

// Every record found in a stream of bytes.
std::vector<SimFixture::Record> ScanRecords(const QByteArray& bytes);

std::unique_ptr<CMessage_base> MakeMessage(int number);

// A declared record read back from received bytes, laid out by its counts.
std::unique_ptr<CIcd_base> DecodeRecord(const SimFixture::Record& record);
