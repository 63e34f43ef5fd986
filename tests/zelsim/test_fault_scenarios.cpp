// The FDIR fault scenarios: chosen by --fault, and the walk raises and
// clears every bit of the five FDIR words once a round.
#include "fault_scenarios.h"
#include "sim_options.h"
#include "status_groups.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

TEST(FaultScenarios, ChosenByFaultOption)
{
    for (const char* name : {"fdir-walk", "gnss-gap"}) {
        QString error;
        bool help = false;
        const auto options = ParseSimArguments({"--fault", name}, &error, &help);
        ASSERT_TRUE(options) << error.toStdString();
        EXPECT_EQ(options->faultScenario, name);
        EXPECT_NE(FaultScenarioNamed(options->faultScenario), FaultScenario::None);
    }
    QString error;
    bool help = false;
    EXPECT_FALSE(ParseSimArguments({"--fault", "fdir-walk=2"}, &error, &help));
    EXPECT_EQ(FaultScenarioNamed(QString()), FaultScenario::None);
}

TEST(FaultScenarios, WalkRaisesAndClearsEveryBitOnce)
{
    // Group 10 sampled once a second, as the simulator sends it.
    std::set<std::pair<int, int>> raised;
    int cleared = 0;
    CGroup10 group;
    for (int second = 0; second < 2 * FdirWalkSteps(); ++second) {
        group.General_status_B.Set(0);
        ApplyFaultScenario(FaultScenario::FdirWalk, second + 0.5, group);
        EXPECT_EQ(group.General_status_B.Get(), 1u << 8) << "installation parameters valid";
        const unsigned long words[] = {
            group.FDIR_level_1_status.Get(), group.FDIR_level_2_status.Get(),
            group.FDIR_level_3_status.Get(), group.FDIR_level_4_status.Get(),
            group.FDIR_level_5_status.Get()};
        int set = 0;
        for (int level = 0; level < 5; ++level)
            for (int bit = 0; bit < 32; ++bit)
                if ((words[level] >> bit) & 1u) {
                    raised.insert({level + 1, bit});
                    ++set;
                }
        EXPECT_LE(set, 1) << "one bit at a time, second " << second;
        cleared += set == 0;
    }
    EXPECT_EQ(raised.size(), 32u + 4 * 16u);
    EXPECT_EQ(cleared, FdirWalkSteps()) << "each raise followed by a clear";
}
