/*
 * Tests Save_progress: after Start, each Tick advances the bar and reports whether the save is
 * running, succeeded or timed out, while StatusUpdate takes the new and the old status word and
 * returns true when the window is to close at once.
 */
#include "save_progress.h"

#include <gtest/gtest.h>

TEST(SaveProgress, TimesOutAtTheTwentySecondTick)
{
    Save_progress progress;
    progress.Start();
    int ticks = 0;
    while (progress.Tick() == Save_progress::kRunning)
        ++ticks;
    // 21 ticks report running; the 22nd times out with the bar full.
    EXPECT_EQ(ticks + 1, 22);
    EXPECT_EQ(progress.Result(), Save_progress::kTimedOut);
    EXPECT_EQ(progress.Position(), 100);
}

TEST(SaveProgress, EndOfSaveFillsTheBarAndTheNextTickSucceeds)
{
    Save_progress progress;
    progress.Start();
    progress.Tick();
    EXPECT_EQ(progress.Position(), 13);
    EXPECT_FALSE(progress.StatusUpdate(Save_progress::kSaving, 0)); // save starts
    EXPECT_EQ(progress.Tick(), Save_progress::kRunning);
    EXPECT_FALSE(progress.StatusUpdate(0, Save_progress::kSaving)); // save ends
    EXPECT_EQ(progress.Position(), 100);
    EXPECT_EQ(progress.Tick(), Save_progress::kSucceeded);
}

TEST(SaveProgress, FailureBitRisingClosesAtOnce)
{
    Save_progress progress;
    progress.Start();
    EXPECT_TRUE(progress.StatusUpdate(Save_progress::kSaveFailed, 0));
    // Only a rising failure bit counts; a bit already set in the old word returns false.
    EXPECT_FALSE(progress.StatusUpdate(Save_progress::kSaveFailed, Save_progress::kSaveFailed));
}
