// The data ports: one TCP client each, fed with the groups of Messages 52,
// 62 and 61 at their rates, every due record sent; a log file per session;
// datagrams with --data-udp; the data faults.
#include "data_port_groups.h"
#include "data_ports.h"
#include "sim_fixture.h"

#include "record_access.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Counts group records by number in a data port stream. Any message, or any group whose check is
// not kValidGroup, fails the test, because a data port must carry only valid groups.
std::map<int, int> GroupCounts(const QByteArray& bytes)
{
    std::map<int, int> counts;
    for (const auto& record : ScanRecords(bytes)) {
        EXPECT_TRUE(record.isGroup);
        EXPECT_EQ(record.check, kValidGroup) << record.number;
        ++counts[record.number];
    }
    return counts;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable log gives a marker that cannot equal the received bytes. This makes
    // the comparison fail instead of matching empty against empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Advances the unit in steps and waits until the client has what the port sent.
void RunAndReceive(SimFixture& sim, DataClient& client, int zelPort, double seconds, double step)
{
    // The 1e-9 margin keeps accumulated rounding of t from adding or dropping a step. For example,
    // 4.5 s in steps of 0.5 gives 9 steps, from t = 0 to t = 4.0.
    for (double t = 0; t < seconds - 1e-9; t += step)
        sim.unit->Advance(step);
    const SimDataPort* port = sim.unit->DataPort(zelPort);
    // Waits until the client holds at least as many bytes as the port reports for the session, so
    // the counts that follow see the complete data.
    EXPECT_TRUE(WaitUntil(
        [&] { return static_cast<quint64>(client.received.size()) >= port->SessionBytes(); }));
}

} // namespace

TEST(SimDataPorts, EachPortStreamsItsSelectionAndLogsTheSessionByteForByte)
{
    // The factory selections: groups 1, 2, 3, 4, 10; groups 1 and 4 at the
    // port's rate, the others at 1 Hz. Steps of half a second: at 50 Hz
    // every step owes 25 records of group 1.
    struct Case {
        int zelPort;
        int rate;
    };
    // Each data port with its rate for groups 1 and 4.
    for (const Case c : {Case{5602, 10}, Case{5606, 1}, Case{5603, 50}}) {
        SCOPED_TRACE(c.zelPort);
        QTemporaryDir logs;
        SimOptions options;
        options.dataLogDir = logs.path();
        // The unit closes the session after 4 s, so the 1 Hz groups give 4 records and the rate
        // groups give 4 × rate. For port 5603 at 50 Hz that is 200 records each of groups 1 and 4.
        options.dropDataAfter = 4; // the unit ends the session: nothing left in flight
        SimFixture sim(options);
        DataClient client(sim, c.zelPort);
        ASSERT_TRUE(WaitUntil([&] { return sim.unit->DataPort(c.zelPort)->ClientConnected(); }));
        RunAndReceive(sim, client, c.zelPort, 4.5, 0.5);
        // The session has ended, so everything the port sent is in received.
        ASSERT_TRUE(WaitUntil([&] { return client.closed; }));

        const auto counts = GroupCounts(client.received);
        EXPECT_EQ(counts,
                  (std::map<int, int>{{1, 4 * c.rate}, {2, 4}, {3, 4}, {4, 4 * c.rate}, {10, 4}}));
        const SimDataPort* port = sim.unit->DataPort(c.zelPort);
        EXPECT_EQ(port->Sessions(), 1);
        EXPECT_EQ(ReadFile(port->SessionLogPath(1)), client.received);
        // The log name is built from the client address, the data port number and the session
        // number.
        EXPECT_EQ(QFileInfo(port->SessionLogPath(1)).fileName(),
                  QStringLiteral("127.0.0.1-%1-1.bin").arg(c.zelPort));
        // Ports without a client send nothing.
        for (int other : {5602, 5606, 5603}) {
            if (other != c.zelPort) {
                EXPECT_EQ(sim.unit->DataPort(other)->BytesSent(), 0u) << other;
            }
        }
    }
}

TEST(SimDataPorts, RecordsFollowANewSelectionAtItsRate)
{
    SimFixture sim;
    Controller controller(sim);
    auto message = MakeMessage(52);
    // The cast gives direct access to the group list and rate fields of Message 52.
    auto& selection = static_cast<CData_port_groups&>(*message);
    selection.Set_counts(1);
    selection.Data_port_groups.Get_item(0).Set(1);
    selection.Data_port_output_rate.Set(0);
    EXPECT_EQ(controller.Send(*message, 1).code, 4) << "a rate of 0 Hz is refused";
    selection.Data_port_output_rate.Set(200);
    // The same record with 200 Hz is accepted and replaces the selection, leaving only group 1.
    EXPECT_EQ(controller.Send(*message, 2).code, 1);

    DataClient client(sim, 5602);
    ASSERT_TRUE(WaitUntil([&] { return sim.unit->DataPort(5602)->ClientConnected(); }));
    RunAndReceive(sim, client, 5602, 1.0, 0.25);
    // From the session's start to the last step, both included, each record
    // stamped with its own time, 5 ms apart.
    EXPECT_EQ(GroupCounts(client.received), (std::map<int, int>{{1, 201}}));
    std::set<double> times;
    for (const auto& record : ScanRecords(client.received))
        times.insert(static_cast<const CGroup_base&>(*DecodeRecord(record)).Time_1.Get());
    EXPECT_EQ(times.size(), 201u);
}

TEST(SimDataPorts, OneClientAtATimeAndAFileForEachSession)
{
    QTemporaryDir logs;
    SimOptions options;
    options.dataLogDir = logs.path();
    SimFixture sim(options);
    SimDataPort* port = sim.unit->DataPort(5603);
    QByteArray sessions[2];
    for (int session = 1; session <= 2; ++session) {
        auto client = std::make_unique<DataClient>(sim, 5603);
        ASSERT_TRUE(WaitUntil([&] { return port->ClientConnected(); }));
        // A second client is closed by the unit while the first stays connected.
        DataClient second(sim, 5603);
        EXPECT_TRUE(WaitUntil([&] { return second.closed; })) << "a second client is turned away";
        RunAndReceive(sim, *client, 5603, 1.0, 0.1);
        sessions[session - 1] = client->received;
        // Once the client disconnects and the port notices, the session count rises. Each
        // session's log holds exactly that session's bytes.
        client->socket.disconnectFromHost();
        ASSERT_TRUE(WaitUntil([&] { return !port->ClientConnected(); }));
        EXPECT_EQ(port->Sessions(), session);
        EXPECT_EQ(ReadFile(port->SessionLogPath(session)), sessions[session - 1]);
    }
    // The second session also got data after the first ended.
    EXPECT_FALSE(sessions[1].isEmpty());
}

TEST(SimDataPorts, Faults)
{
    {
        SimOptions options;
        options.refuseData = true;
        SimFixture sim(options);
        DataClient client(sim, 5602);
        EXPECT_TRUE(WaitUntil(
            [&] { return client.socket.error() == QAbstractSocket::ConnectionRefusedError; }));
    }
    {
        // Stalled: the connection stays, the data stops after a second.
        SimOptions options;
        // On port 5602, group 1 runs at 10 Hz. Stalled after 1 s it yields 10 records in 3 s,
        // while the connection stays open.
        options.stallData = 1;
        SimFixture sim(options);
        DataClient client(sim, 5602);
        ASSERT_TRUE(WaitUntil([&] { return sim.unit->DataPort(5602)->ClientConnected(); }));
        RunAndReceive(sim, client, 5602, 3.0, 0.25);
        EXPECT_EQ(GroupCounts(client.received)[1], 10);
        EXPECT_TRUE(client.Connected());
    }
}

TEST(SimDataPorts, DatagramsGoToTheViewerFromTheUnitAndGroup99SaysUdp)
{
    QTemporaryDir logs;
    SimOptions options;
    // The test binds the data port itself and plays the viewer. The display selection is only
    // group 99, which carries the version string.
    options.dataUdp = true;
    options.dataLogDir = logs.path();
    options.displayGroups = {99};
    SimFixture sim(options);
    QUdpSocket data;
    ASSERT_TRUE(
        data.bind(QHostAddress::LocalHost, static_cast<quint16>(sim.options.DataPort(5602))));
    sim.Run(2.0, 0.25);
    const SimDataPort* port = sim.unit->DataPort(5602);
    QByteArray received;
    EXPECT_TRUE(WaitUntil([&] {
        while (data.hasPendingDatagrams()) {
            QByteArray datagram(static_cast<qsizetype>(data.pendingDatagramSize()), '\0');
            QHostAddress sender;
            data.readDatagram(datagram.data(), datagram.size(), &sender);
            EXPECT_EQ(sender.toString(), "127.0.0.1");
            // Each datagram is at most 1400 bytes and holds whole records only: the record sizes
            // found must add up to the datagram size.
            EXPECT_LE(datagram.size(), 1400);
            size_t recordBytes = 0;
            for (const auto& record : ScanRecords(datagram))
                recordBytes += record.bytes.size();
            EXPECT_EQ(recordBytes, static_cast<size_t>(datagram.size())) << "whole records";
            received += datagram;
        }
        // Stops once the bytes received reach what the port reports as sent.
        return static_cast<quint64>(received.size()) >= port->BytesSent();
    }));
    // 10 Hz from 0 s to 2 s is 20 intervals + 1 = 21 records.
    EXPECT_EQ(GroupCounts(received)[1], 21); // 10 Hz from 0 s to 2 s, both included
    EXPECT_EQ(ReadFile(port->SessionLogPath(1)), received);

    const auto records = sim.ScanAll();
    // Group 99 arrives on the display port, not the data port, so it is searched in the fixture's
    // own stream.
    auto version = std::find_if(records.begin(), records.end(),
                                [](const auto& r) { return r.isGroup && r.number == 99; });
    ASSERT_NE(version, records.end());
    EXPECT_TRUE(QString::fromStdString(
                    Field(*DecodeRecord(*version), "System Version and Options")->GetString())
                    .endsWith(" UDP"));
}

TEST(SimDataPorts, FaultOptionsParse)
{
    struct Case {
        QStringList arguments;
        bool ok;
        // A pointer to member picks the SimOptions field to check, so one table covers several
        // options.
        double SimOptions::*figure;
        double value;
    };
    const Case cases[] = {
        {{"--fault", "drop-data-after=2.5"}, true, &SimOptions::dropDataAfter, 2.5},
        {{"--fault", "stall-data=3"}, true, &SimOptions::stallData, 3},
        {{"--fault", "media-full-after=800"}, true, &SimOptions::mediaFullAfterKBytes, 800},
        {{"--fault", "stall-data=x"}, false, nullptr, 0},
        {{"--fault", "drop-data-after"}, false, nullptr, 0},
        {{"--fault", "refuse-data=1"}, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        QString error;
        bool help = false;
        const auto options = ParseSimArguments(c.arguments, &error, &help);
        ASSERT_EQ(options.has_value(), c.ok) << c.arguments.join(' ').toStdString();
        if (c.ok)
            EXPECT_EQ((*options).*c.figure, c.value);
        else
            EXPECT_TRUE(error.startsWith("zelsim: ")) << error.toStdString();
    }
    QString error;
    bool help = false;
    // Flag-only faults can be combined with other options in one call.
    const auto options = ParseSimArguments({"--data-udp", "--data-log", "/tmp/x", "--fault",
                                            "refuse-data", "--fault", "media-write-error"},
                                           &error, &help);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_TRUE(options->dataUdp && options->refuseData && options->mediaWriteError);
    EXPECT_EQ(options->dataLogDir, "/tmp/x");
}

namespace {

// The last record of a group in what the display port sent.
std::unique_ptr<CIcd_base> LastGroup(const SimFixture& sim, int number)
{
    // Keeps the newest decoded record of the group, or null when none arrived.
    std::unique_ptr<CIcd_base> last;
    for (const auto& record : sim.ScanAll())
        if (record.isGroup && record.number == number)
            last = DecodeRecord(record);
    return last;
}

} // namespace

TEST(SimMediaLogging, FollowsMessage53WithItsFaults)
{
    // Media bits in status A, tested together through kMedia.
    constexpr quint32 kWriteError = 1u << 12, kFileOpen = 1u << 13, kEnabled = 1u << 14,
                      kFull = 1u << 15;
    struct Case {
        const char* name;
        double fullAfterKBytes;
        bool writeError;
        quint32 bitsAfterStart; // after 3 s of logging
        double loggedKBytes;    // grown by then
    };
    // Writing grows the logged count by 60 per second on top of 120000. A full limit of 100 caps
    // it at 100. A write error leaves it at 120000 and sets only the error bit.
    const Case cases[] = {
        {"writing", -1, false, kFileOpen | kEnabled, 120000 + 3 * 60},
        {"device full", 100, false, kFull, 100},
        {"write error", -1, true, kWriteError, 120000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimOptions options;
        options.mediaFullAfterKBytes = c.fullAfterKBytes;
        options.mediaWriteError = c.writeError;
        options.displayGroups = {8, 10, 20020};
        SimFixture sim(options);
        Controller controller(sim);
        constexpr quint32 kMedia = kWriteError | kFileOpen | kEnabled | kFull;
        EXPECT_EQ(sim.unit->StatusA() & kMedia, 0u) << "idle at power-up";

        auto logging = MakeMessage(53);
        // The current setting is copied so that only Disk Logging Control differs from what the
        // unit holds.
        Copy_record(*logging, *sim.unit->Setting(53));
        logging->Apply_counts();
        Put(*logging, "Disk Logging Control", 1);
        ASSERT_EQ(controller.Send(*logging, 1).code, 1);
        sim.Run(3.0, 0.25);
        EXPECT_EQ(sim.unit->StatusA() & kMedia, c.bitsAfterStart);
        EXPECT_DOUBLE_EQ(sim.unit->DiskLoggedKBytes(), c.loggedKBytes);
        // The echo shows 1 only when the enabled bit is set, so a full device or a write error
        // echoes 0.
        EXPECT_EQ(Get(*sim.unit->Setting(53), "Disk Logging Control"),
                  (c.bitsAfterStart & kEnabled) ? 1 : 0)
            << "the echo says whether the unit logs";

        auto group8 = LastGroup(sim, 8);
        ASSERT_TRUE(group8);
        EXPECT_EQ(Get(*group8, "Disk: KBytes Logged"), static_cast<long long>(c.loggedKBytes));
        // Logged plus remaining must equal the total the group reports.
        EXPECT_EQ(Get(*group8, "Disk: KBytes Logged") + Get(*group8, "Disk: KBytes Remaining"),
                  Get(*group8, "Disk: KBytes Total"));
        auto group20020 = LastGroup(sim, 20020);
        ASSERT_TRUE(group20020);
        EXPECT_EQ(Field(*group20020, "Name of current logging state")->GetString(),
                  (c.bitsAfterStart & kEnabled) ? "Writing" : "Idle");
        EXPECT_EQ(Get(*group20020, "Last Logging Write Error") != 0, c.writeError);

        // Stop keeps what was logged; delete empties the medium.
        Put(*logging, "Disk Logging Control", 0);
        // Control 0 stops logging but keeps the logged count.
        ASSERT_EQ(controller.Send(*logging, 2).code, 1);
        sim.Run(1.0, 0.25);
        EXPECT_EQ(sim.unit->StatusA() & (kFileOpen | kEnabled), 0u);
        EXPECT_DOUBLE_EQ(sim.unit->DiskLoggedKBytes(), c.loggedKBytes);
        Put(*logging, "Disk Logging Control", 2);
        // Control 2 empties the medium at once, before any Run.
        ASSERT_EQ(controller.Send(*logging, 3).code, 1);
        EXPECT_EQ(sim.unit->StatusA() & kMedia, 0u);
        EXPECT_DOUBLE_EQ(sim.unit->DiskLoggedKBytes(), 0);
    }
}

TEST(SimMediaLogging, DiagnosticGroupsCountTheDataPortsWrites)
{
    SimOptions options;
    // The display shows the diagnostic groups for ports 5602, 5603 and 5606.
    options.displayGroups = {20026, 20044, 20047};
    SimFixture sim(options);
    DataClient client(sim, 5606);
    ASSERT_TRUE(WaitUntil([&] { return sim.unit->DataPort(5606)->ClientConnected(); }));
    // Only port 5606 has a client, so it alone makes writes.
    sim.Run(3.0, 0.25);
    struct Case {
        int group;
        int zelPort;
    };
    for (const Case c : {Case{20026, 5602}, Case{20044, 5603}, Case{20047, 5606}}) {
        auto group = LastGroup(sim, c.group);
        ASSERT_TRUE(group) << c.group;
        EXPECT_EQ(Get(*group, "Port Number"), sim.options.DataPort(c.zelPort)) << c.group;
        // The display port goes first in a step: the count may lag one write.
        const auto writes = static_cast<long long>(sim.unit->DataPort(c.zelPort)->Writes());
        // Ports without a client must match the group exactly. Port 5606 may be ahead by one
        // write.
        EXPECT_LE(writes - Get(*group, "No. of Port Writes"), c.zelPort == 5606 ? 1 : 0) << c.group;
    }
    // The check above is not met trivially by a port that never wrote.
    EXPECT_GT(sim.unit->DataPort(5606)->Writes(), 0u);
}
