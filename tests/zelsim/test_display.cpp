/*
 * Checks what the display port broadcasts over UDP: the default selection and settings echoes, a
 * vehicle whose values agree with each other, the corrupt, split and silent faults, several units
 * with their own sender addresses, and receiver and IMU types with legacy sizes. Each test runs a
 * SimFixture, collects its datagrams, and scans them with ScanAll. Records are decoded with
 * DecodeRecord where fields matter.
 */
#include "sim_fixture.h"

#include "catalogue.h"
#include "record_access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// Tallies group records by number and skips messages.
std::map<int, int> CountGroups(const std::vector<SimFixture::Record>& records)
{
    std::map<int, int> counts;
    for (const auto& r : records)
        if (r.isGroup)
            ++counts[r.number];
    return counts;
}

} // namespace

TEST(SimDisplay, SendsTheDefaultSelectionAndSettingsOncePerSecond)
{
    SimFixture sim;
    sim.Run(2.5); // output at 0.05 s, 1 s and 2 s
    ASSERT_FALSE(sim.datagrams.empty());
    for (size_t i = 0; i < sim.datagrams.size(); ++i) {
        EXPECT_LE(sim.datagrams[i].size(), 1400);
        EXPECT_EQ(sim.senders[i].toString(), "127.0.0.1");
    }
    const auto records = sim.ScanAll();
    for (const auto& r : records)
        EXPECT_EQ(r.check, r.isGroup ? kValidGroup : kValidMessage) << r.number;
    // Three outputs (at 0.05 s, 1 s and 2 s) give three records of each default group.
    EXPECT_EQ(CountGroups(records), (std::map<int, int>{{1, 3}, {2, 3}, {3, 3}, {10, 3}}));

    // Every settings message once a second, Message 20 closing each round.
    std::vector<int> messages;
    for (const auto& r : records)
        if (!r.isGroup)
            messages.push_back(r.number);
    const auto echoed = SimUnit::EchoedSettings();
    // Three rounds of every echoed setting. Message 20 ends the list, so it is also the last
    // message of the first round.
    ASSERT_EQ(messages.size(), 3u * static_cast<size_t>(echoed.size()));
    EXPECT_EQ(echoed.back(), 20);
    for (int excluded : {0, 54, 90, 91})
        EXPECT_FALSE(echoed.contains(excluded)) << excluded;
    EXPECT_EQ(messages[static_cast<size_t>(echoed.size()) - 1], 20);
}

TEST(SimDisplay, VehicleIsConsistentAndMoving)
{
    SimOptions options;
    options.latitude = 45.0;
    options.longitude = 7.0;
    options.displayRate = 5;
    SimFixture sim(options);
    // displayRate 5 for 4 s gives about 20 group 1 records. The tolerance of 1 allows for the
    // output at the first step.
    sim.Run(4.0);
    std::vector<std::unique_ptr<CIcd_base>> solutions;
    int satellites = 0;
    for (const auto& r : sim.ScanAll()) {
        if (r.isGroup && r.number == 1)
            solutions.push_back(DecodeRecord(r));
        if (r.isGroup && r.number == 3) {
            auto g3 = DecodeRecord(r);
            satellites = static_cast<int>(Get(*g3, "Number of SV Visible"));
            // Group 3 is 84 bytes plus 20 per visible satellite.
            EXPECT_EQ(g3->Get_size(), 84 + 20 * satellites);
            EXPECT_FALSE(Field(*g3, "HDOP")->IsNotAvailable());
        }
    }
    EXPECT_GE(satellites, 8);
    EXPECT_LE(satellites, 14);
    ASSERT_NEAR(static_cast<double>(solutions.size()), 20.0, 1.0);
    for (const auto& g : solutions) {
        auto real = [&](const char* path) { return Field(*g, path)->GetReal(); };
        EXPECT_NEAR(real("Position/Latitude Component"), 45.0, 0.01);
        EXPECT_NEAR(real("Position/Longitude Component"), 7.0, 0.01);
        const double speed = real("Speed");
        EXPECT_GE(speed, 10.0);
        EXPECT_LE(speed, 20.0);
        const double vn = real("Velocity/North Component"), ve = real("Velocity/East Component");
        // Speed must equal the horizontal velocity magnitude. The track is atan2(ve, vn) in
        // degrees folded into 0–360; for example, vn = 0 and ve = -10 give -90, which becomes 270.
        EXPECT_NEAR(std::hypot(vn, ve), speed, 0.01);
        double track = std::atan2(ve, vn) * 180 / M_PI;
        if (track < 0)
            track += 360;
        EXPECT_NEAR(track, real("Track Angle"), 0.01);
    }
    const double first = Field(*solutions.front(), "Position/Latitude Component")->GetReal();
    const double last = Field(*solutions.back(), "Position/Latitude Component")->GetReal();
    EXPECT_NE(first, last);
}

TEST(SimDisplay, FaultsCorruptSplitAndSilence)
{
    {
        SimOptions options;
        // With a corrupt share of 1.0, every record must fail its checksum.
        options.corruptShare = 1.0;
        SimFixture sim(options);
        sim.Run(1.0);
        const auto records = sim.ScanAll();
        ASSERT_FALSE(records.empty());
        for (const auto& r : records)
            EXPECT_EQ(r.check, r.isGroup ? kGroupChecksum : kMessageChecksum);
    }
    {
        SimOptions options;
        options.split = true;
        SimFixture sim(options);
        sim.Run(1.0);
        // No datagram holds a whole record, yet joined they all decode.
        for (const QByteArray& d : sim.datagrams) {
            SimFixture::Record dummy{};
            // Each datagram is scanned alone. Any group found in it must fail its check, because
            // it holds only part of a record.
            CByte_stream stream(reinterpret_cast<const unsigned char*>(d.constData()),
                                static_cast<size_t>(d.size()));
            CGroup_buffer groups;
            if (groups.Find(stream) == CFind_header::kGroup) {
                stream >> groups;
                EXPECT_NE(groups.Check(), kValidGroup);
            }
        }
        // Joined, all four default groups decode with a non-negative check.
        const auto records = sim.ScanAll();
        EXPECT_EQ(CountGroups(records).size(), 4u);
        for (const auto& r : records)
            EXPECT_GE(r.check, 0);
    }
    {
        SimOptions options;
        // Silent after 2 s: the next 3 s add no datagrams.
        options.silentAfter = 2.0;
        SimFixture sim(options);
        sim.Run(2.0);
        const size_t before = sim.datagrams.size();
        EXPECT_GT(before, 0u);
        sim.Run(3.0);
        EXPECT_EQ(sim.datagrams.size(), before);
    }
}

TEST(SimDisplay, SeveralUnitsSendFromTheirOwnAddresses)
{
    SimOptions options;
    options.count = 3;
    options.quiet = true;
    // A free port offset keeps the test's own listener and the units off ports in use.
    options.portOffset = FreePortOffset();
    QUdpSocket listener;
    ASSERT_TRUE(
        listener.bind(QHostAddress::LocalHost, static_cast<quint16>(options.DisplayPort())));
    ZelSimulator simulator(options);
    ASSERT_EQ(simulator.Start(), "");
    for (int i = 0; i < simulator.UnitCount(); ++i)
        simulator.Unit(i).Advance(0.1);
    std::set<QString> senders;
    // The wait result is not asserted; the set comparison below reports a missing sender.
    WaitUntil([&] {
        while (listener.hasPendingDatagrams()) {
            QHostAddress sender;
            QByteArray bytes(static_cast<qsizetype>(listener.pendingDatagramSize()), '\0');
            listener.readDatagram(bytes.data(), bytes.size(), &sender);
            senders.insert(sender.toString());
        }
        return senders.size() == 3;
    });
    EXPECT_EQ(senders, (std::set<QString>{"127.0.0.1", "127.0.0.2", "127.0.0.3"}));

    // A second simulator on the same ports cannot start.
    ZelSimulator second(options);
    // A second simulator on the same ports fails to start, with an error that names the control
    // port.
    EXPECT_TRUE(second.Start().contains("control port"));
}

TEST(SimDisplay, ReceiverAndImuTypesAndLegacySizesAsAsked)
{
    struct Case {
        int primary, secondary, imu;
        bool legacy;
        // Byte counts of Messages 32, 34 (five ports), 35 and 36.
        std::map<int, int> byteCounts;
    };
    const Case cases[] = {
        {9, 8, 17, false, {{32, 16}, {34, 52}, {35, 24}, {36, 20}}},
        {17, 10, 3, true, {{32, 12}, {34, 48}, {35, 16}, {36, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legacy ? "legacy" : "current");
        SimOptions options;
        options.displayGroups = {3, 4, 11};
        options.primaryGpsType = c.primary;
        options.secondaryGpsType = c.secondary;
        options.imuType = c.imu;
        options.legacySizes = c.legacy;
        SimFixture sim(options);
        sim.Run(1.2);
        std::map<int, int> types, byteCounts;
        for (const auto& r : sim.ScanAll()) {
            EXPECT_EQ(r.check, r.isGroup ? kValidGroup : kValidMessage) << r.number;
            auto record = DecodeRecord(r);
            if (r.isGroup && (r.number == 3 || r.number == 11))
                types[r.number] = static_cast<int>(Get(*record, "GPS Type"));
            if (r.isGroup && r.number == 4)
                types[4] = static_cast<int>(Get(*record, "IMU Type"));
            if (!r.isGroup && c.byteCounts.count(r.number))
                byteCounts[r.number] = r.bytes[6] | r.bytes[7] << 8;
        }
        // The types in groups 3, 11 and 4 follow the primary receiver, secondary receiver and IMU
        // options.
        EXPECT_EQ(types, (std::map<int, int>{{3, c.primary}, {4, c.imu}, {11, c.secondary}}));
        EXPECT_EQ(byteCounts, c.byteCounts);
    }
}
