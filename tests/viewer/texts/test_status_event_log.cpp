/*
 * Tests CStatus_event_log, which remembers the status words of the last record and, for each new
 * record, returns string ids for the changes. Lines turns those ids into texts through LoadStr and
 * drops ids that have no text. The constructor flag selects System mode, which adds entries, and
 * Reset clears the remembered words and any held drop.
 */
#include "status_event_log.h"
#include "string_table.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// n must be 0 to 31.
constexpr std::uint32_t Bit(int n)
{
    return std::uint32_t{1} << n;
}

// Indexes into Words in this order.
enum Word { A, B, C, F1, F2, F3, F4, F5 };

// The lines the log adds for these words, oldest first; ids without a text
// add none.
QStringList Lines(CStatus_event_log& log, const CStatus_event_log::Words& words)
{
    QStringList lines;
    for (unsigned id : log.Update(words))
        if (const QString text = LoadStr(id); !text.isEmpty())
            lines << text;
    return lines;
}

CStatus_event_log::Words Only(Word word, std::uint32_t value)
{
    CStatus_event_log::Words words{};
    words[word] = value;
    return words;
}

TEST(StatusEventLog, FirstRecordLogsEverySetBitInWordAndTableOrder)
{
    CStatus_event_log log(false);
    // A fresh log remembers all-zero words, so each set bit of the first record is a change.
    EXPECT_EQ(Lines(log, Only(A, Bit(7))), QStringList{"Full navigation set"});

    log.Reset();
    CStatus_event_log::Words words{};
    words[A] = Bit(7) | Bit(0);
    words[B] = Bit(13);
    words[F5] = Bit(7);
    // Texts come word by word, A before B before F5, and within a word in table order, which puts
    // A's bit 0 before its bit 7.
    EXPECT_EQ(Lines(log, words),
              (QStringList{"Coarse levelling active", "Full navigation set",
                           "Primary GNSS solution in use", "Bad GNSS lever arm error"}));
    EXPECT_EQ(Lines(log, words), QStringList{}); // nothing changed
}

TEST(StatusEventLog, ChangesWithoutTextLogNothing)
{
    CStatus_event_log log(false);
    EXPECT_EQ(Lines(log, Only(A, Bit(3))), QStringList{"Fine align active"});
    EXPECT_EQ(Lines(log, Only(A, 0)), QStringList{});
    // FDIR Level 3 is tracked without a table; untabled bits likewise.
    EXPECT_EQ(Lines(log, Only(F3, 0xFFFF)), QStringList{});
    // The word is still remembered though it logged nothing.
    EXPECT_EQ(log.Remembered()[F3], 0xFFFFu);
    EXPECT_EQ(Lines(log, Only(A, Bit(9) | Bit(16))), QStringList{});
}

TEST(StatusEventLog, PrimaryModesLogTheNewModeAndTheEndOfData)
{
    CStatus_event_log log(false);
    // Bit 18 alone is C/A, bit 19 is Differential, 19 with 31 is P-Code; moving to bit 31 alone
    // logs nothing, and clearing all three logs the end of data.
    EXPECT_EQ(Lines(log, Only(B, Bit(18))), QStringList{"Primary GNSS mode: C/A"});
    EXPECT_EQ(Lines(log, Only(B, Bit(19))), QStringList{"Primary GNSS mode: Differential"});
    EXPECT_EQ(Lines(log, Only(B, Bit(19) | Bit(31))), QStringList{"Primary GNSS mode: P-Code"});
    EXPECT_EQ(Lines(log, Only(B, Bit(31))), QStringList{});
    EXPECT_EQ(Lines(log, Only(B, 0)), QStringList{"No Primary GNSS Data"});
}

TEST(StatusEventLog, DahsSolutionDropIsHeldForFiveRecords)
{
    CStatus_event_log log(false);
    EXPECT_EQ(Lines(log, Only(B, Bit(9))), QStringList{"DAHS solution in use"});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Lines(log, Only(B, 0)), QStringList{}) << i;
    // Bit 9 back within five records: the drop is forgotten and nothing logs.
    EXPECT_EQ(Lines(log, Only(B, Bit(9))), QStringList{});

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Lines(log, Only(B, 0)), QStringList{}) << i;
    // The sixth record in a row without bit 9 logs the drop.
    EXPECT_EQ(Lines(log, Only(B, 0)), QStringList{"DAHS solution NOT in use"});
    EXPECT_EQ(Lines(log, Only(B, 0)), QStringList{});
    // Other bits of B still go through while bit 9 is held.
    EXPECT_EQ(Lines(log, Only(B, Bit(9))), QStringList{"DAHS solution in use"});
    // Bit 9 drops here too and is held, while bit 10 rising logs at once.
    EXPECT_EQ(Lines(log, Only(B, Bit(10))), QStringList{"DAHS solution Ok"});
}

TEST(StatusEventLog, SystemModeLogsEphemerisDataMissing)
{
    CStatus_event_log standard(false);
    CStatus_event_log system(true);
    const auto words = Only(F1, Bit(12) | Bit(13) | Bit(16));
    // Bit 13 of F1 logs only in System mode, between bits 12 and 16 in table order.
    EXPECT_EQ(Lines(standard, words), (QStringList{"GNSS excess resets", "GNSS SNR worse"}));
    EXPECT_EQ(
        Lines(system, words),
        (QStringList{"GNSS excess resets", "Ephemeris data missing detected", "GNSS SNR worse"}));
    EXPECT_EQ(Lines(system, Only(F1, 0)),
              (QStringList{"GNSS excess resets cleared", "Ephemeris data missing cleared",
                           "GNSS SNR worse cleared"}));
}

TEST(StatusEventLog, ResetForgetsTheWordsAndTheHold)
{
    CStatus_event_log log(false);
    Lines(log, Only(B, Bit(9)));
    Lines(log, Only(B, 0));
    // One zero record has started the hold; after Reset, bit 9 logs as new.
    log.Reset();
    EXPECT_EQ(log.Remembered(), CStatus_event_log::Words{});
    EXPECT_EQ(Lines(log, Only(B, Bit(9))), QStringList{"DAHS solution in use"});
}

} // namespace
