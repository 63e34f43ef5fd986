// --replay: a recorded log served as the unit: its groups on the display
// port and the data ports with their recorded spacing scaled by --speed,
// --from skipping the start, --loop starting again.
#include "sim_fixture.h"

#include "catalogue.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray Record(bool isGroup, int number, double time1 = 0)
{
    std::unique_ptr<CIcd_base> record =
        FindCatalogueEntry(isGroup, static_cast<unsigned short>(number))->make(nullptr, 0);
    if (auto* group = dynamic_cast<CGroup_base*>(record.get()))
        group->Time_1.Set(time1);
    record->Set_checksum();
    return QByteArray(reinterpret_cast<const char*>(record->Get_data_pointer()),
                      record->Get_size());
}

// A drive of `seconds` + 1 Group 1 records tagged 0, 1, ... s, each followed
// by a Group 2; a settings message first.
QString WriteLog(const QTemporaryDir& dir, int seconds)
{
    QByteArray bytes = Record(false, 20);
    for (int t = 0; t <= seconds; ++t)
        bytes += Record(true, 1, t) + Record(true, 2, t);
    const QString path = dir.filePath("drive.bin");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

double Time1(const SimFixture::Record& record)
{
    double t;
    std::memcpy(&t, record.bytes.data() + 8, sizeof t);
    return t;
}

// The time tags of the Group 1 records heard, in order.
std::vector<double> Group1Times(const std::vector<SimFixture::Record>& records)
{
    std::vector<double> times;
    for (const auto& r : records) {
        EXPECT_EQ(r.check, kValidGroup) << r.number;
        if (r.isGroup && r.number == 1)
            times.push_back(Time1(r));
    }
    return times;
}

SimOptions Replay(const QString& path, double speed)
{
    SimOptions options;
    options.replayFile = path;
    options.replaySpeed = speed;
    return options;
}

// Collects display datagrams until `count` Group 1 records came; returns the
// seconds from the first datagram to the one completing them.
double ListenFor(SimFixture& sim, size_t count, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    double first = -1, last = -1;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const size_t before = sim.datagrams.size();
            sim.Collect();
            if (sim.datagrams.size() > before) {
                if (first < 0) {
                    clock.start();
                    first = 0;
                }
                last = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            }
            return Group1Times(sim.ScanAll()).size() >= count;
        },
        timeoutMs));
    return last - first;
}

} // namespace

TEST(SimReplay, ServesTheLogsGroupsInOrderWithTheirSpacingScaledBySpeed)
{
    QTemporaryDir dir;
    SimFixture sim(Replay(WriteLog(dir, 10), 5)); // 10 s of log in about 2 s
    DataClient data(sim, 5602);

    const double span = ListenFor(sim, 11);
    const std::vector<SimFixture::Record> heard = sim.ScanAll();
    EXPECT_EQ(Group1Times(heard), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Group 2 follows each Group 1; the log's settings message is not sent
    // (the unit's clock did not run, so no echo of its own either).
    ASSERT_EQ(heard.size(), 22u);
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_TRUE(heard[i].isGroup);
        EXPECT_EQ(heard[i].number, i % 2 ? 2 : 1);
    }
    EXPECT_GT(span, 1.0) << "10 s at 5x came in " << span << " s";
    EXPECT_LT(span, 15.0);

    // The data port's client hears the same groups from when it was connected.
    ASSERT_TRUE(WaitUntil([&] {
        const auto records = ScanRecords(data.received);
        return !records.empty() && Group1Times(records).back() == 10 && records.back().number == 2;
    }));
    const std::vector<double> onData = Group1Times(ScanRecords(data.received));
    EXPECT_TRUE(std::is_sorted(onData.begin(), onData.end()));
}

TEST(SimReplay, FromSkipsTheStartAfterTheLastGroupsBeforeIt)
{
    QTemporaryDir dir;
    SimOptions options = Replay(WriteLog(dir, 10), 0);
    options.replayFrom = 6;
    SimFixture sim(options);
    ListenFor(sim, 6);
    DrainEvents();
    sim.Collect();
    // Group 1 and Group 2 of second 5 give the picture at 6 s; then 6 on.
    EXPECT_EQ(Group1Times(sim.ScanAll()), (std::vector<double>{5, 6, 7, 8, 9, 10}));
}

TEST(SimReplay, LoopStartsAgainAtTheEndFromWhereItStarted)
{
    struct Case {
        double from;
        std::vector<double> times;
    };
    // Rounds of 0.4 s or less; after --from the picture (second 1) comes first.
    for (const Case& c : {Case{0, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}},
                          Case{2, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}}}) {
        SCOPED_TRACE(c.from);
        QTemporaryDir dir;
        SimOptions options = Replay(WriteLog(dir, 4), 10);
        options.replayLoop = true;
        options.replayFrom = c.from;
        SimFixture sim(options);
        ListenFor(sim, c.times.size());
        std::vector<double> times = Group1Times(sim.ScanAll());
        times.resize(c.times.size());
        EXPECT_EQ(times, c.times);
    }
}
