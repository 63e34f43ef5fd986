#include "constellation.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The constellation of a number as the viewer reads it (after the
// auxiliary numbers are mapped back): 0 GPS, 1 GLONASS, 2 SBAS, 3 BeiDou.
int Constellation(int prn, bool aux)
{
    if (aux)
        prn = prn >= 101 ? prn - 25 : prn > 64 ? prn - 13 : prn > 32 ? prn + 87 : prn;
    if (prn >= 1 && prn <= 37)
        return 0;
    if (prn >= 52 && prn <= 75)
        return 1;
    if (prn >= 120 && prn <= 138)
        return 2;
    if (prn >= 76 && prn <= 105)
        return 3;
    return -1;
}

} // namespace

TEST(Constellation, OrderedDistinctNumbersInRangeForEveryCount)
{
    for (bool aux : {false, true})
        for (int count : {0, 1, 3, 8, 12, 15, 60}) {
            const auto satellites = TrackedSatellites(123.4, count, aux);
            if (count > 0) {
                EXPECT_EQ(static_cast<int>(satellites.size()), count);
            }
            std::set<int> numbers;
            int last = 0;
            for (const Satellite& sv : satellites) {
                const int constellation = Constellation(sv.prn, aux);
                // Every number belongs to a constellation, in ZEL's order.
                EXPECT_GE(constellation, last) << "count " << count << " prn " << sv.prn;
                last = constellation;
                EXPECT_TRUE(numbers.insert(sv.prn).second) << "repeated " << sv.prn;
                EXPECT_GE(sv.elevation, 5);
                EXPECT_LE(sv.elevation, 90);
                EXPECT_GE(sv.status, 0);
                EXPECT_LE(sv.status, 13);
            }
        }
    // Signal levels and states move from one record to the next.
    const auto now = TrackedSatellites(100, 12, false);
    const auto later = TrackedSatellites(105.2, 12, false);
    EXPECT_NE(now[0].snrL1, later[0].snrL1);
    EXPECT_NE(now[0].status, later[0].status);
}
