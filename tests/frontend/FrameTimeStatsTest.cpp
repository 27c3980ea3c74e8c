/*
 * Checks the nearest-rank percentiles and the mean of FrameTimeStats for an empty set, for 1 to
 * 100 added in reverse, and for 99 equal samples with one spike.
 */
#include "frontend/FrameTimeStats.h"

#include <gtest/gtest.h>

TEST(FrameTimeStats, PercentilesAreNearestRankOverUnsortedSamples) {
    FrameTimeStats stats;
    EXPECT_EQ(stats.percentile(50), 0);
    for (int i = 100; i >= 1; --i)
        stats.add(i);  // 1..100 ms, added in reverse
    EXPECT_EQ(stats.percentile(50), 50);
    EXPECT_EQ(stats.percentile(95), 95);
    EXPECT_EQ(stats.percentile(99), 99);
    EXPECT_EQ(stats.percentile(100), 100);
    // Rank 0 has no sample, so the smallest one is expected.
    EXPECT_EQ(stats.percentile(0), 1);
    EXPECT_DOUBLE_EQ(stats.mean(), 50.5);
    FrameTimeStats spike;
    for (int i = 0; i < 99; ++i)
        spike.add(10);
    spike.add(500);
    EXPECT_EQ(spike.percentile(99), 10) << "one slow frame in a hundred is past the 99th";
    EXPECT_EQ(spike.percentile(100), 500);
}
