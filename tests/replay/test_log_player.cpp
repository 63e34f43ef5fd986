/*
 * Tests LogPlayer playing a LogIndex built over a log file written to a temporary folder. Opened
 * writes the bytes and opens the index, and Heard records each signal the player emits. Each test
 * drives Play, Pause, Seek or SetFollow, then runs the event loop with WaitUntil until Ended or a
 * record count shows up. SetSpeed(0) is set in every test but the empty-log one, so records come
 * out as fast as the loop runs. The growing-log tests append to the file and call Refresh so the
 * index, and through it a following player, sees the new bytes.
 */
#include "log_files.h"
#include "log_player.h"

#include "test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zel::replay::LogEntry;
using zel::replay::LogIndex;
using zel::replay::LogPlayer;
using namespace log_files;

namespace {

// What a player delivered.
struct Heard {
    // Payloads and their index entries are pushed together, so records[i] and entries[i] always
    // describe the same delivery.
    std::vector<QByteArray> records;
    std::vector<LogEntry> entries;
    // One vector of record bytes for each SeekState emission, so its size counts the seeks that
    // were made.
    std::vector<std::vector<QByteArray>> seekStates;
    std::vector<double> positions;
    // Counts Ended emissions; the tests compare it with 1 to see that play ended exactly once.
    int ended = 0;

    // The functors are connected without a context object, so they run directly inside the
    // emitting call and see deliveries in emission order.
    explicit Heard(LogPlayer& player)
    {
        QObject::connect(&player, &LogPlayer::Record,
                         [this](const QByteArray& b, const LogEntry& e) {
                             records.push_back(b);
                             entries.push_back(e);
                         });
        QObject::connect(&player, &LogPlayer::SeekState,
                         [this](const std::vector<QByteArray>& r) { seekStates.push_back(r); });
        QObject::connect(&player, &LogPlayer::Position,
                         [this](double t) { positions.push_back(t); });
        QObject::connect(&player, &LogPlayer::Ended, [this] { ++ended; });
    }
};

// The folder is declared before the index, so it outlives the index that reads from it.
struct Opened {
    QTemporaryDir dir;
    LogIndex index;
    explicit Opened(const QByteArray& bytes)
    {
        QString error;
        // EXPECT rather than ASSERT because a constructor cannot return from the test; a failed
        // open reports the index's error text.
        EXPECT_TRUE(index.Open(Write(dir, "log.bin", bytes), &error)) << error.toStdString();
    }
};

// Group 1 at 200 Hz with a settings message first and Group 2 once a second.
QByteArray Drive(int records, double start = 1000.0)
{
    // With records = 1000 this gives 1000 Group 1 records from start to start + 4.995. A Group 2
    // follows each of i = 0, 200, 400, 600 and 800 with the same time, for 1006 records in all.
    QByteArray bytes = Message(20);
    for (int i = 0; i < records; ++i) {
        bytes += Group(1, start + i * 0.005);
        if (i % 200 == 0)
            bytes += Group(2, start + i * 0.005);
    }
    return bytes;
}

} // namespace

TEST(LogPlayer, AsFastAsPossiblePlaysEveryWholeRecordInOrderThenEnds)
{
    // Garbage and a cut record at the end: only whole records come out.
    const QByteArray drive = Drive(3000);
    // The five noise bytes before the drive and the 50-byte start of a Group 1 after it must both
    // be skipped, because the joined records have to equal the drive exactly.
    Opened log(QByteArray("noise") + drive + Group(1, 2000.0).left(50));
    LogPlayer player(&log.index);
    Heard heard(player);
    player.SetSpeed(0);
    player.Play(); // before the index is complete: it starts with what there is
    ASSERT_TRUE(WaitUntil([&] { return heard.ended == 1; }));
    EXPECT_FALSE(player.Playing());

    // Every indexed entry is delivered once and in index order, so the offset of the i-th record
    // matches entry i.
    ASSERT_EQ(heard.records.size(), log.index.Count());
    QByteArray all;
    for (size_t i = 0; i < heard.records.size(); ++i) {
        all += heard.records[i];
        EXPECT_EQ(heard.entries[i].offset, log.index.At(i).offset);
    }
    EXPECT_EQ(all, drive);
    // Positions never go backwards, and the last one, like CurrentTime, equals the index's end
    // time.
    EXPECT_TRUE(std::is_sorted(heard.positions.begin(), heard.positions.end()));
    EXPECT_DOUBLE_EQ(player.CurrentTime(), log.index.EndTime());
    EXPECT_DOUBLE_EQ(heard.positions.back(), log.index.EndTime());
}

TEST(LogPlayer, ALogWithoutRecordsEndsAtOnce)
{
    // An empty file and 3000 bytes of '$' each give an index with no record, so Play goes straight
    // to Ended.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(3000, '$')}) {
        Opened log(bytes);
        LogPlayer player(&log.index);
        Heard heard(player);
        player.Play();
        ASSERT_TRUE(WaitUntil([&] { return heard.ended == 1; }));
        EXPECT_TRUE(heard.records.empty());
        EXPECT_FALSE(player.Playing());
    }
}

TEST(LogPlayer, SeekDeliversTheStateThenPlaysOnFromTheSeekTime)
{
    Opened log(Drive(1000)); // 1000.000 .. 1004.995
    // The wait lets FindTime and StateBefore below see every record.
    ASSERT_TRUE(WaitUntil([&] { return log.index.Complete(); }));
    LogPlayer player(&log.index);
    Heard heard(player);
    player.SetSpeed(0);

    struct Case {
        double time;
        size_t stateSize; // Message 20, Group 1, Group 2 once they have come
    };
    // Forwards, backwards, to the start, past the end.
    for (const Case& c : {Case{1003.0, 3}, Case{1001.0, 3}, Case{990.0, 0}, Case{1010.0, 3}}) {
        SCOPED_TRACE(c.time);
        // Only the fields this loop checks are reset; positions keep growing across cases.
        heard.records.clear();
        heard.entries.clear();
        heard.seekStates.clear();
        heard.ended = 0;
        player.Seek(c.time);
        ASSERT_EQ(heard.seekStates.size(), 1u);
        // at is where play should resume; the expected state comes from the index's own
        // StateBefore(at) and is compared byte for byte in the same order.
        const size_t at = log.index.FindTime(c.time);
        const std::vector<size_t> state = log.index.StateBefore(at);
        ASSERT_EQ(heard.seekStates[0].size(), c.stateSize);
        for (size_t i = 0; i < state.size(); ++i) {
            QByteArray expected;
            ASSERT_TRUE(log.index.Read(log.index.At(state[i]), expected));
            EXPECT_EQ(heard.seekStates[0][i], expected);
        }
        if (c.stateSize) {
            // The test requires the record just before the seek point to be part of the state.
            EXPECT_EQ(state.back(), at - 1);
        }
        player.Play();
        ASSERT_TRUE(WaitUntil([&] { return heard.ended == 1; }));
        // Play after a seek delivers exactly the entries from at to the end, and the first of them
        // is at or after the seek time.
        ASSERT_EQ(heard.entries.size(), log.index.Count() - at);
        if (!heard.entries.empty()) {
            EXPECT_GE(heard.entries.front().time, c.time);
            EXPECT_EQ(heard.entries.front().offset, log.index.At(at).offset);
        }
    }
}

TEST(LogPlayer, PausedPlayerDeliversNothingAndGoesOnWhereItStopped)
{
    Opened log(Drive(2000));
    ASSERT_TRUE(WaitUntil([&] { return log.index.Complete(); }));
    LogPlayer player(&log.index);
    Heard heard(player);
    player.SetSpeed(0);
    // Pause from inside the delivery, as a receiver may.
    QObject::connect(&player, &LogPlayer::Record, &player, [&] {
        if (heard.records.size() == 500)
            player.Pause();
    });
    player.Play();
    ASSERT_TRUE(WaitUntil([&] { return !player.Playing(); }));
    const size_t stoppedAt = heard.records.size();
    EXPECT_EQ(stoppedAt, 500u);
    // Anything still queued is flushed here, and the count must not move while the player is
    // paused.
    DrainEvents();
    EXPECT_EQ(heard.records.size(), stoppedAt);
    // NextEntry is the first entry not yet delivered, so after 500 records it is 500.
    EXPECT_EQ(player.NextEntry(), stoppedAt);

    // Resuming must deliver the rest with no gap and no repeat, which the loop below checks entry
    // by entry against the index.
    player.Play();
    ASSERT_TRUE(WaitUntil([&] { return heard.ended == 1; }));
    ASSERT_EQ(heard.records.size(), log.index.Count());
    for (size_t i = 0; i < heard.entries.size(); ++i)
        ASSERT_EQ(heard.entries[i].offset, log.index.At(i).offset) << "entry " << i;
}

TEST(LogPlayer, PlaysWhatAGrowingLogGains)
{
    QTemporaryDir dir;
    // One whole Group 1 plus the first 20 bytes of the next, as if the writer were in the middle
    // of a record.
    const QString path = Write(dir, "growing.bin", Group(1, 10.0) + Group(1, 10.01).left(20));
    LogIndex index;
    QString error;
    ASSERT_TRUE(index.Open(path, &error));
    LogPlayer player(&index);
    Heard heard(player);
    player.SetSpeed(0);
    // Without following, the end of the file as it is ends the play.
    player.Play();
    ASSERT_TRUE(WaitUntil([&] { return heard.ended == 1; }));
    // Only the whole record plays, because the cut one is not indexed yet.
    ASSERT_EQ(heard.records.size(), 1u);

    // Following, the player waits at the end for the record being written.
    player.SetFollow(true);
    player.Play();
    // The rest of the cut record plus one more gives two new whole records, and Refresh lets the
    // index see them.
    Append(path, Group(1, 10.01).mid(20) + Group(1, 10.02));
    index.Refresh();
    ASSERT_TRUE(WaitUntil([&] { return heard.records.size() == 3; }));
    EXPECT_DOUBLE_EQ(heard.entries.back().time, 10.02);
    EXPECT_TRUE(player.Playing());
    // A following player does not end at the end of the file, so Ended keeps its earlier count and
    // Playing stays true.
    EXPECT_EQ(heard.ended, 1);
}

TEST(LogPlayer, ASeekPastWhatIsIndexedIsMadeOnceTheIndexGetsThere)
{
    QTemporaryDir dir;
    QByteArray first, rest;
    for (int i = 0; i < 5; ++i)
        first += Group(1, 10.0 + i * 0.1);
    for (int i = 5; i < 10; ++i)
        rest += Group(1, 10.0 + i * 0.1);
    const QString path = Write(dir, "growing.bin", first);
    LogIndex index;
    QString error;
    ASSERT_TRUE(index.Open(path, &error));
    ASSERT_TRUE(WaitUntil([&] { return index.Complete(); }));
    LogPlayer player(&index);
    Heard heard(player);
    player.SetSpeed(0);
    player.SetFollow(true); // as while the index is still being built

    // 10.75 lies beyond the last indexed time of 10.4. While following, the player holds the seek:
    // it reports the time but emits no state and no records until the index gets there.
    player.Seek(10.75);
    player.Play();
    DrainEvents();
    EXPECT_TRUE(heard.seekStates.empty());
    EXPECT_TRUE(heard.records.empty());
    EXPECT_DOUBLE_EQ(player.CurrentTime(), 10.75);

    Append(path, rest);
    index.Refresh();
    ASSERT_TRUE(WaitUntil([&] { return heard.records.size() == 2; }));
    ASSERT_EQ(heard.seekStates.size(), 1u);
    ASSERT_EQ(heard.seekStates[0].size(), 1u);
    // Once the seek is made, the state is the last Group 1 before 10.75, the one at 10.7, and play
    // goes on with 10.8 and 10.9.
    EXPECT_EQ(heard.seekStates[0][0], Group(1, 10.7));
    ASSERT_EQ(heard.entries.size(), 2u);
    EXPECT_DOUBLE_EQ(heard.entries[0].time, 10.8);
}

TEST(LogPlayer, AFollowingPlayerGoesBackToARecordThatTurnsOutWhole)
{
    // While the file ends inside a message whose data hold a whole group,
    // the group is indexed and played; once the message is whole, the index
    // holds the message instead and the player goes on from it.
    QTemporaryDir dir;
    const QByteArray inner = Group(1, 10.5);
    const QByteArray outer = Holding(false, 99, QByteArray(4, 'd') + inner + QByteArray(10, 'd'));
    // cut lies past the end of inner but short of the end of outer, so for now the index sees
    // inner as a whole record inside the unfinished message.
    const qsizetype cut = 8 + 4 + inner.size() + 2;
    const QByteArray first = Group(1, 10.0), last = Group(1, 11.0);
    const QString path = Write(dir, "growing.bin", first + outer.left(cut));
    LogIndex index;
    QString error;
    ASSERT_TRUE(index.Open(path, &error));
    LogPlayer player(&index);
    Heard heard(player);
    player.SetSpeed(0);
    player.SetFollow(true);
    player.Play();
    ASSERT_TRUE(WaitUntil([&] { return heard.records.size() == 2; }));
    // Before the message is whole, the player has played first and then inner.
    EXPECT_EQ(heard.records[1], inner);

    // Completing outer and adding last makes the index hold outer where inner was.
    Append(path, outer.mid(cut) + last);
    index.Refresh();
    ASSERT_TRUE(WaitUntil([&] { return heard.records.size() == 4; }));
    EXPECT_EQ(heard.records[2], outer);
    EXPECT_EQ(heard.records[3], last);
    // The player goes back to outer's offset, right after first, instead of going on from where
    // inner ended.
    EXPECT_EQ(heard.entries[2].offset, static_cast<uint64_t>(first.size()));
    ASSERT_EQ(index.Count(), 3u);
    // All three entries have been played, and draining brings no more records, so inner is not
    // played a second time.
    EXPECT_EQ(player.NextEntry(), 3u);
    EXPECT_TRUE(player.Playing());
    DrainEvents();
    EXPECT_EQ(heard.records.size(), 4u);
}
