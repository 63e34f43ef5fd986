/*
 * Runs one simulated unit for tests and catches what it sends. The fixture takes a port offset
 * from FreePortOffset, binds a UDP listener on the display port and starts the unit. Run advances
 * the unit in fixed steps and collects datagrams until as many have arrived as the unit counted
 * sent. ScanRecords joins the datagrams and splits them into group and message records with their
 * check results, and DecodeRecord rebuilds a typed record from those bytes. Controller talks to
 * the unit's control port over TCP: it sends checksummed messages with a transaction number and
 * reads back 52-byte acknowledgements.
 */
#include "sim_fixture.h"

#include "catalogue.h"
#include "record_access.h"
#include "record_scanner.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <random>

SimFixture::SimFixture(SimOptions o) : options(o)
{
    // The unit and the listener both take their ports from options, so the offset is set before
    // either is made.
    options.portOffset = FreePortOffset();
    options.quiet = true;
    // Bound before the unit starts, so its first datagrams find a listener.
    listener.bind(QHostAddress::LocalHost, static_cast<quint16>(options.DisplayPort()));
    unit = std::make_unique<SimUnit>(options, 0);
    const QString error = unit->Start();
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
}

void SimFixture::Collect()
{
    while (listener.hasPendingDatagrams()) {
        // Sized by the waiting datagram, so none is cut short; datagrams and senders keep matching
        // indexes.
        QByteArray bytes(static_cast<qsizetype>(listener.pendingDatagramSize()), '\0');
        QHostAddress sender;
        listener.readDatagram(bytes.data(), bytes.size(), &sender);
        datagrams.push_back(bytes);
        senders.push_back(sender);
    }
}

void SimFixture::Run(double seconds, double step)
{
    const quint64 before = unit->DatagramsSent();
    // The 1e-9 margin stops a surplus step caused by rounding: ten steps of 0.1 sum to
    // 0.9999999999999999, which is under 1.0 but not under 1.0 - 1e-9, so no eleventh step runs.
    for (double t = 0; t < seconds - 1e-9; t += step)
        unit->Advance(step);
    // Waits for as many new datagrams as the unit says it sent during these steps.
    const quint64 expected = unit->DatagramsSent() - before;
    size_t start = datagrams.size();
    EXPECT_TRUE(WaitUntil([&] {
        Collect();
        return datagrams.size() - start >= expected;
    })) << "not every datagram the unit sent arrived";
}

std::vector<SimFixture::Record> SimFixture::ScanAll() const
{
    return ScanRecords(datagrams);
}

std::vector<SimFixture::Record> ScanRecords(const std::vector<QByteArray>& datagrams)
{
    std::vector<SimFixture::Record> records;
    QByteArray all;
    // Joined first, so a record split across datagrams is still found.
    for (const QByteArray& d : datagrams)
        all += d;
    CGroup_buffer groups;
    CMessage_buffer messages;
    const auto* bytes = reinterpret_cast<const unsigned char*>(all.constData());
    CRecord_scanner scan(&groups, &messages, bytes, static_cast<size_t>(all.size()),
                         CRecord_scanner::kKeep_mark_start, true);
    CRecord_scanner::Record found;
    while (scan.Next(found)) {
        if (found.kind == CFind_header::kGroup) {
            const unsigned char* b = groups.GetBuffer();
            // The record's bytes are its byte count plus the eight header bytes: a count of 44
            // keeps 52.
            records.push_back({true,
                               groups.Get_id(),
                               found.check,
                               {b, b + groups.GetIdentifier().Get_byte_count() + 8}});
        } else {
            const unsigned char* b = messages.GetBuffer();
            records.push_back({false,
                               messages.Get_id(),
                               found.check,
                               {b, b + messages.GetIdentifier().Get_byte_count() + 8}});
        }
    }
    return records;
}

std::unique_ptr<CMessage_base> MakeMessage(int number)
{
    // The number must be declared as a message, since the cast below rests on that.
    auto record = FindCatalogueEntry(false, static_cast<unsigned short>(number))->make(nullptr, 0);
    return std::unique_ptr<CMessage_base>(static_cast<CMessage_base*>(record.release()));
}

Controller::Controller(SimFixture& s) : sim(s)
{
    // Read as soon as bytes arrive: a closing peer takes unread bytes with it.
    QObject::connect(&socket, &QTcpSocket::readyRead, [this] { pending += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(sim.options.ControlPort()));
    // Both ends must see the connection before anything is sent.
    EXPECT_TRUE(WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    EXPECT_TRUE(WaitUntil([&] { return sim.unit->ControllerConnected(); }));
}

void Controller::SendRaw(const QByteArray& bytes)
{
    socket.write(bytes);
    socket.flush();
}

QByteArray Controller::Image(CMessage_base& message, int transaction)
{
    // Set before the checksum, which is computed over the message as it then stands.
    message.Transaction_number.Set(static_cast<unsigned short>(transaction));
    message.Set_checksum();
    return QByteArray(reinterpret_cast<const char*>(message.Get_data_pointer()),
                      message.Get_size());
}

std::vector<Controller::Ack> Controller::ReadAcks(size_t count)
{
    std::vector<Ack> acks;
    WaitUntil([&] {
        // Acknowledgements are 52 bytes each and are decoded through message 0; a partial one
        // stays in pending for the next pass.
        while (pending.size() >= 52) {
            auto ack = MakeMessage(0);
            std::memcpy(ack->Get_data_pointer(), pending.constData(), 52);
            pending.remove(0, 52);
            Ack a;
            a.id = static_cast<int>(Get(*ack, "Message ID Received"));
            a.code = static_cast<int>(Get(*ack, "Message Response Code"));
            a.newParameter = static_cast<int>(Get(*ack, "New Parameter Status"));
            a.transaction = ack->Transaction_number.Get();
            a.errorName = Field(*ack, "Parameter Error Name")->GetString();
            acks.push_back(a);
        }
        // If the wait ends first, fewer than count are returned.
        return acks.size() >= count;
    });
    return acks;
}

Controller::Ack Controller::Send(CMessage_base& message, int transaction)
{
    SendRaw(Image(message, transaction));
    auto acks = ReadAcks(1);
    // A default Ack when none arrived.
    return acks.empty() ? Ack{} : acks.front();
}

std::unique_ptr<CIcd_base> DecodeRecord(const SimFixture::Record& record)
{
    auto decoded = FindCatalogueEntry(record.isGroup, static_cast<unsigned short>(record.number))
                       ->make(nullptr, 0);
    // At most the allocated size is copied, so a long capture cannot overrun the record and a
    // short one leaves the rest as made.
    std::memcpy(decoded->Get_data_pointer(), record.bytes.data(),
                std::min<size_t>(record.bytes.size(), decoded->Get_allocated_size()));
    // Sets the variable parts from the count fields just copied in.
    decoded->Apply_counts();
    return decoded;
}
