/*
 * Tests LogIndex, which reads a binary log in the background and lists each whole, checked record
 * with its offset, size, id, kind and a time on a rising axis. LogBuilder joins record images and
 * garbage and remembers where each record lands, so its records list is the expected index.
 * OpenComplete opens a file and polls until the index has read all of it. The tests cover skipped
 * bytes, files growing while open, times taken from tags or from file order, TimeAxis rollovers,
 * and StateBefore, the last record of each kind before an entry.
 */
#include "log_files.h"
#include "log_index.h"

#include "test_support.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using zel::replay::LogEntry;
using zel::replay::LogIndex;
using zel::replay::TimeAxis;
using namespace log_files;

namespace {

// A record put into a fixture and where it landed.
struct Placed {
    // offset is the record's byte position in the file, bytes its length, id its group or message
    // number, and message is false for a group.
    uint64_t offset;
    int bytes;
    int id;
    bool message;
};

// Builds a log from records and garbage, remembering each record's place.
struct LogBuilder {
    QByteArray bytes;
    std::vector<Placed> records;

    // Takes the current end of the bytes as the record's offset before appending, and returns
    // itself so calls chain.
    LogBuilder& Add(const QByteArray& record, int id, bool message = false)
    {
        records.push_back(
            {static_cast<uint64_t>(bytes.size()), static_cast<int>(record.size()), id, message});
        bytes += record;
        return *this;
    }
    LogBuilder& Group(int number, double time)
    {
        return Add(log_files::Group(number, time), number);
    }
    LogBuilder& Message(int number) { return Add(log_files::Message(number), number, true); }
    // Garbage adds no entry to records, so the index must skip these bytes.
    LogBuilder& Garbage(const QByteArray& junk)
    {
        bytes += junk;
        return *this;
    }
};

// Opens a file and waits until the index has read all of it.
void OpenComplete(LogIndex& index, const QString& path)
{
    QString error;
    // ASSERT inside this void helper ends only the helper. The failure is recorded, but the
    // calling test goes on.
    ASSERT_TRUE(index.Open(path, &error)) << error.toStdString();
    ASSERT_TRUE(WaitUntil([&] { return index.Complete(); }));
}

void ExpectEntries(const LogIndex& index, const std::vector<Placed>& expected)
{
    // A count mismatch stops here, because the entries below would otherwise be paired with the
    // wrong records.
    ASSERT_EQ(index.Count(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const LogEntry e = index.At(i);
        EXPECT_EQ(e.offset, expected[i].offset) << "entry " << i;
        EXPECT_EQ(static_cast<int>(e.bytes), expected[i].bytes) << "entry " << i;
        EXPECT_EQ(e.id, expected[i].id) << "entry " << i;
        EXPECT_EQ(e.message, expected[i].message) << "entry " << i;
        // Every entry must carry a time, even in files without time tags.
        EXPECT_FALSE(std::isnan(e.time)) << "entry " << i;
    }
}

// Garbage that holds the start of a mark and a whole false one.
const char kJunkBytes[] = "xx$GR\x01\x02$GRP\xff\xff\x10\x00junk";
// sizeof counts the literal's closing zero, so one byte is taken off. Giving the length explicitly
// keeps any embedded zero bytes in the array.
const QByteArray kJunk(kJunkBytes, sizeof kJunkBytes - 1);

} // namespace

TEST(LogIndex, IndexesEveryRecordWithItsPlaceKindAndTime)
{
    QTemporaryDir dir;
    LogBuilder log;
    log.Message(20).Group(1, 100.0).Group(2, 100.0).Message(50).Group(1, 100.5).Group(10, 100.6);
    const QString path = Write(dir, "drive.bin", log.bytes);

    LogIndex index;
    QSignalSpy finished(&index, &LogIndex::Finished);
    OpenComplete(index, path);
    ExpectEntries(index, log.records);
    EXPECT_EQ(index.Path(), path);
    EXPECT_EQ(index.FileSize(), static_cast<uint64_t>(log.bytes.size()));
    EXPECT_EQ(index.BytesIndexed(), index.FileSize());
    EXPECT_EQ(index.BadBytes(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return finished.count() == 1; }));

    // The message before the first tag takes its time; later ones the time
    // reached; Group 10 does not move the axis once Group 1 has been met.
    const std::vector<double> times = {100.0, 100.0, 100.0, 100.0, 100.5, 100.5};
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_DOUBLE_EQ(index.At(i).time, times[i]) << "entry " << i;
    EXPECT_DOUBLE_EQ(index.StartTime(), 100.0);
    EXPECT_DOUBLE_EQ(index.EndTime(), 100.5);
    // FindTime gives the first entry whose time is at least the one asked for. 100.2 and 100.5
    // both give 4, the first entry at 100.5; 99.0 gives 0, and 101.0 gives Count(), 6.
    EXPECT_EQ(index.FindTime(99.0), 0u);
    EXPECT_EQ(index.FindTime(100.2), 4u);
    EXPECT_EQ(index.FindTime(100.5), 4u);
    EXPECT_EQ(index.FindTime(101.0), 6u);

    QByteArray bytes;
    // Read returns an entry's stored bytes, which must equal the slice LogBuilder placed there.
    ASSERT_TRUE(index.Read(index.At(4), bytes));
    EXPECT_EQ(bytes,
              log.bytes.mid(static_cast<qsizetype>(log.records[4].offset), log.records[4].bytes));
}

TEST(LogIndex, KeepsOnlyWholeCheckedRecordsAndCountsWhatItSkips)
{
    const QByteArray g1 = Group(1, 5.0);
    QByteArray badChecksum = Group(2, 5.0);
    // Flipping one bit of a byte near the end leaves a group whose check fails, so the index must
    // count it whole as bad bytes.
    badChecksum[badChecksum.size() - 4] =
        static_cast<char>(badChecksum[badChecksum.size() - 4] ^ 1);

    struct Case {
        const char* name;
        LogBuilder log;
        uint64_t bad;
    };
    std::vector<Case> cases;
    {
        LogBuilder log;
        log.Group(1, 1.0).Group(2, 1.0).Group(1, 1.1);
        // Only the first 40 bytes of a fourth group are written. They count as bad bytes because
        // no whole record follows them.
        const QByteArray cut = Group(1, 1.2).left(40);
        log.Garbage(cut);
        cases.push_back({"cut mid-record", log, static_cast<uint64_t>(cut.size())});
    }
    {
        LogBuilder log;
        log.Garbage(kJunk).Group(1, 1.0).Garbage(kJunk).Garbage(badChecksum).Group(1, 1.1);
        log.Garbage("tail");
        // The bad bytes are both junk runs, the whole damaged group and the 4-byte "tail". The two
        // good groups between them must still be found.
        cases.push_back({"garbage between records", log,
                         static_cast<uint64_t>(2 * kJunk.size() + badChecksum.size() + 4)});
    }
    {
        // A false mark whose record would run past the end of the file.
        const QByteArray falseMark("$GRP\x01\x00\x00\x04", 8);
        LogBuilder log;
        log.Group(1, 1.0).Garbage(falseMark).Group(1, 1.1).Group(2, 1.1);
        // Only the 8 bytes of the false mark count as bad. The index must resume right after them
        // and find both groups behind it.
        cases.push_back({"records behind a false mark at the end", log, 8});
    }
    // An empty file gives no entries and no bad bytes.
    cases.push_back({"empty file", LogBuilder{}, 0});
    {
        LogBuilder log;
        // 200 runs of junk: every byte is bad, and none of them forms a record.
        for (int i = 0; i < 200; ++i)
            log.Garbage(kJunk);
        cases.push_back({"pure garbage", log, static_cast<uint64_t>(log.bytes.size())});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        LogIndex index;
        OpenComplete(index, Write(dir, "log.bin", c.log.bytes));
        ExpectEntries(index, c.log.records);
        EXPECT_EQ(index.BadBytes(), c.bad);
        EXPECT_EQ(index.FileSize(), static_cast<uint64_t>(c.log.bytes.size()));
    }
}

TEST(LogIndex, ARecordWrittenInPiecesIsIndexedOnceWhole)
{
    QTemporaryDir dir;
    const QByteArray first = Group(1, 1.0);
    const QByteArray second = Group(1, 2.0);
    const QString path = Write(dir, "growing.bin", first + second.left(30));

    LogIndex index;
    QSignalSpy grew(&index, &LogIndex::Grew);
    OpenComplete(index, path);
    EXPECT_EQ(index.Count(), 1u);
    EXPECT_EQ(index.BadBytes(), 30u); // cut off, as far as is known

    Append(path, second.mid(30, 20));
    // Refresh asks the index to look again at once. After 50 of its bytes the second group is
    // still incomplete, so the count must stay at 1.
    index.Refresh();
    // first.size() + 50 is the file size once bytes 30 to 49 of second have been appended.
    ASSERT_TRUE(WaitUntil([&] { return index.FileSize() == uint64_t(first.size() + 50); }));
    ASSERT_TRUE(WaitUntil([&] { return index.Complete(); }));
    EXPECT_EQ(index.Count(), 1u);

    // The rest arrives; the index's own timer finds it.
    Append(path, second.mid(50) + Group(2, 2.0));
    // Both new groups are now whole, giving 3 entries, and the bytes that earlier counted as bad
    // no longer do.
    ASSERT_TRUE(WaitUntil([&] { return index.Count() == 3 && index.Complete(); }));
    EXPECT_EQ(index.At(1).offset, static_cast<uint64_t>(first.size()));
    EXPECT_DOUBLE_EQ(index.EndTime(), 2.0);
    EXPECT_EQ(index.BadBytes(), 0u);
    EXPECT_GE(grew.count(), 2);
}

TEST(LogIndex, OpenFailsWithAClearErrorForWhatIsNoFile)
{
    QTemporaryDir dir;
    const QString unreadable = Write(dir, "secret.bin", Group(1, 1.0));
    // Removing every permission makes the file unreadable for an ordinary user. The probe open
    // below shows whether the test has root rights, and in that case the unreadable path is left
    // out.
    QFile::setPermissions(unreadable, QFileDevice::Permissions{});
    const bool root = QFile(unreadable).open(QIODevice::ReadOnly); // root reads anyway
    // A missing file and a folder must both be refused, each with an error text that names the
    // path.
    std::vector<QString> paths = {dir.filePath("missing.bin"), dir.path()};
    if (!root)
        paths.push_back(unreadable);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        LogIndex index;
        QString error;
        EXPECT_FALSE(index.Open(path, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(index.Count(), 0u);
    }
}

TEST(LogIndex, TimeAxisRollsOverWeeksAndDaysAndNeverGoesBack)
{
    struct Case {
        const char* name;
        double period;
        std::vector<double> tags, times;
    };
    // The periods come from TimeAxis's own constants, so the cases stay in step with them.
    const double week = TimeAxis::kWeek, day = TimeAxis::kDay;
    // A tag that falls from near the period's end to near its start adds a whole period, so week -
    // 0.5 then 0.0 gives week. A small step back, such as 100 then 99, keeps the time already
    // reached.
    const Case cases[] = {
        {"steady", week, {10, 11, 12.5}, {10, 11, 12.5}},
        {"week rollover",
         week,
         {week - 1, week - 0.5, 0.0, 1.0},
         {week - 1, week - 0.5, week, week + 1}},
        {"small jump back keeps the time reached",
         week,
         {100, 99, 99.5, 101},
         {100, 100, 100, 101}},
        {"day rollover of UTC tags", day, {day - 1, 0.5, 2}, {day - 1, day + 0.5, day + 2}},
        {"two rollovers", day, {day - 1, 0, day - 1, 0}, {day - 1, day, 2 * day - 1, 2 * day}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeAxis axis;
        for (size_t i = 0; i < c.tags.size(); ++i)
            EXPECT_DOUBLE_EQ(axis.Take(c.tags[i], c.period), c.times[i]) << "tag " << i;
    }
    // WrapPeriod maps Time 1 Type 2 (UTC) to a day and 1 (GPS) to a week.
    EXPECT_EQ(TimeAxis::WrapPeriod(2), day);
    EXPECT_EQ(TimeAxis::WrapPeriod(1), week);
}

TEST(LogIndex, TimesComeFromTheRecordsOrElseFromTheFileOrder)
{
    struct Case {
        const char* name;
        LogBuilder log;
        std::vector<double> times;
    };
    std::vector<Case> cases;
    {
        LogBuilder log;
        log.Message(20).Group(2, NAN).Message(50).Group(1, NAN);
        // Each entry's time is its position times 0.01, so the fourth entry gets 0.03.
        cases.push_back({"no time tags: 100 a second in file order", log, {0, 0.01, 0.02, 0.03}});
    }
    {
        LogBuilder log;
        // Until Group 1 appears, Groups 2 and 3 set the time (50, 51). After that only Group 1
        // does, so Group 2's tag of 60 is ignored and the entry keeps 52.
        log.Group(2, 50.0).Group(3, 51.0).Group(1, 52.0).Group(2, 60.0).Group(1, 53.0);
        cases.push_back({"any group until Group 1 appears", log, {50, 51, 52, 52, 53}});
    }
    {
        // UTC seconds of the day across midnight.
        LogBuilder log;
        // Time 1 Type 2 makes these UTC tags that wrap by the day, so 0.0 after 86399.5 becomes
        // 86400.0.
        log.Add(Group(1, 86399.5, 2), 1).Add(Group(1, 0.0, 2), 1).Add(Group(1, 0.5, 2), 1);
        cases.push_back({"UTC tags across midnight", log, {86399.5, 86400.0, 86400.5}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        LogIndex index;
        OpenComplete(index, Write(dir, "log.bin", c.log.bytes));
        ASSERT_EQ(index.Count(), c.times.size());
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_DOUBLE_EQ(index.At(i).time, c.times[i]) << "entry " << i;
    }
}

TEST(LogIndex, StateBeforeIsTheLastRecordOfEachKindBeforeTheEntry)
{
    // Long enough to cross the index's checkpoints; a message now and then,
    // Group 3 only in the first part.
    QTemporaryDir dir;
    LogBuilder log;
    const QByteArray g1 = Group(1, 1.0), g2 = Group(2, 1.0), g3 = Group(3, 1.0);
    const QByteArray m20 = Message(20), m50 = Message(50);
    // Message 20 comes at i % 5000 == 7, message 50 at i % 9000 == 1, Group 3 at every third i
    // below 17000, and otherwise Groups 1 and 2 alternate, for 40000 records in all.
    for (int i = 0; i < 40000; ++i) {
        if (i % 5000 == 7)
            log.Add(m20, 20, true);
        else if (i % 9000 == 1)
            log.Add(m50, 50, true);
        else if (i < 17000 && i % 3 == 2)
            log.Add(g3, 3);
        else
            log.Add(i % 2 ? g1 : g2, i % 2 ? 1 : 2);
    }
    LogIndex index;
    OpenComplete(index, Write(dir, "long.bin", log.bytes));
    ASSERT_EQ(index.Count(), log.records.size());

    // Works out the answer directly: for each kind and id pair, the last position before at,
    // returned in ascending order.
    auto expected = [&](size_t at) {
        std::map<std::pair<bool, int>, size_t> last;
        for (size_t j = 0; j < at; ++j)
            last[{log.records[j].message, log.records[j].id}] = j;
        std::vector<size_t> out;
        for (const auto& [key, j] : last)
            out.push_back(j);
        std::sort(out.begin(), out.end());
        return out;
    };
    // The positions include 0, values next to 16384 and 32768, the last entry, the count itself
    // and 50000 past the end. For the expected side, 50000 is clamped to 40000.
    for (size_t at : {size_t{0}, size_t{1}, size_t{8}, size_t{16383}, size_t{16384}, size_t{16385},
                      size_t{20000}, size_t{32768}, size_t{39999}, size_t{40000}, size_t{50000}})
        EXPECT_EQ(index.StateBefore(at), expected(std::min<size_t>(at, 40000))) << "at " << at;
}

TEST(LogIndex, AGrowingFileIsIndexedAsTheSameFileInOneGo)
{
    // A settings message whose data hold a whole, checked group: while the
    // file ends inside the message, the group is all there is to find; once
    // the message is whole, the index holds the message and not the group.
    const QByteArray inner = Group(1, 50.0);
    const QByteArray outer = Holding(false, 99, QByteArray(4, 'd') + inner + QByteArray(10, 'd'));
    // The cut holds the 8-byte header, 4 'd' bytes, the whole inner group and 2 more bytes, so the
    // file ends just after the inner group while still inside outer.
    const int cutAfterInner = 8 + 4 + static_cast<int>(inner.size()) + 2;
    // A false mark claiming more than follows, with the same group behind it.
    const QByteArray falseMark("$MSG\x63\x00\x00\x04", 8);

    struct Case {
        const char* name;
        LogBuilder log;                   // its records: what the index must hold
        std::vector<qsizetype> cutsAfter; // sizes the file has in turn, after the first record
    };
    std::vector<Case> cases;
    {
        LogBuilder log;
        log.Group(1, 10.0).Add(outer, 99, true).Group(1, 11.0);
        cases.push_back({"record turns out whole", log, {cutAfterInner}});
    }
    {
        LogBuilder log;
        log.Group(1, 10.0).Add(outer, 99, true).Group(1, 11.0);
        cases.push_back({"grows inside the record more than once",
                         log,
                         {cutAfterInner, cutAfterInner + 3, outer.size() - 1}});
    }
    {
        // The group's time was given back to the untimed message before it.
        LogBuilder log;
        log.Message(20).Add(outer, 99, true);
        cases.push_back({"times before the first tag", log, {cutAfterInner}});
    }
    {
        LogBuilder log;
        // The group after the false mark is followed by 1100 bytes of 'x' before the next group.
        // The cut again ends the file just after the inner group.
        log.Group(1, 10.0).Garbage(falseMark).Add(inner, 1).Garbage(QByteArray(1100, 'x'));
        log.Group(1, 11.0);
        cases.push_back({"false mark", log, {8 + static_cast<int>(inner.size()) + 2}});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        LogIndex whole;
        OpenComplete(whole, Write(dir, "whole.bin", c.log.bytes));
        ExpectEntries(whole, c.log.records);

        // The growing file starts with only the first record, and each cut is measured from the
        // end of that record.
        const auto firstEnd = static_cast<qsizetype>(c.log.records[0].bytes);
        const QString path = Write(dir, "growing.bin", c.log.bytes.left(firstEnd));
        LogIndex index;
        QSignalSpy withdrawn(&index, &LogIndex::Withdrawn);
        OpenComplete(index, path);
        std::vector<qsizetype> sizes;
        for (qsizetype cut : c.cutsAfter)
            sizes.push_back(firstEnd + cut);
        sizes.push_back(c.log.bytes.size());
        qsizetype written = firstEnd;
        // Appends up to each size in turn, calls Refresh, and waits until the index has read
        // exactly that size before taking the next step.
        for (qsizetype size : sizes) {
            Append(path, c.log.bytes.mid(written, size - written));
            written = size;
            index.Refresh();
            ASSERT_TRUE(WaitUntil([&] {
                return index.Complete() && index.FileSize() == static_cast<uint64_t>(size);
            })) << "size "
                << size;
        }
        ExpectEntries(index, c.log.records);
        // The index that grew must end with the same entries, times, bad-byte count and state as
        // the one that read the whole file in one go.
        for (size_t i = 0; i < c.log.records.size(); ++i)
            EXPECT_EQ(index.At(i).time, whole.At(i).time) << "entry " << i;
        EXPECT_EQ(index.BadBytes(), whole.BadBytes());
        EXPECT_EQ(index.StateBefore(index.Count()), whole.StateBefore(whole.Count()));
        // Readers learnt where the index changed: after the first record.
        ASSERT_TRUE(WaitUntil([&] { return withdrawn.count() >= 1; }));
        // Every Withdrawn signal must carry 1 as its first argument, the position just after the
        // first record.
        for (const QList<QVariant>& signal : withdrawn)
            EXPECT_EQ(signal[0].toULongLong(), 1u);
    }
}
