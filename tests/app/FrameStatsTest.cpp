/*
 * Checks the frame-time figures: durations go in as seconds, in whatever order, and come out in
 * milliseconds as percentiles, a maximum and a line of summary. By the nearest-rank rule a
 * percentile is one of the frames added, not a blend of two.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

namespace {
FrameStats Of(std::initializer_list<double> seconds) {
    FrameStats stats;
    for (double s : seconds) stats.Add(s);
    return stats;
}
}  // namespace

TEST(FrameStatsTest, PercentilesAreNearestRankOverTheSortedFrames) {
    // A hundred frames lasting 1 to 100 ms, in no order: rank n is n ms.
    FrameStats ramp;
    for (int i = 100; i >= 1; --i) ramp.Add(i / 1000.0);
    struct Case {
        double percent, ms;
    };
    // Percent 0 would be rank 0, which does not exist, so it gives the shortest frame.
    for (const Case& c : {Case{50, 50}, Case{95, 95}, Case{99, 99}, Case{100, 100}, Case{0, 1}, Case{0.5, 1}})
        EXPECT_NEAR(ramp.PercentileMs(c.percent), c.ms, 1e-9) << "p" << c.percent;
    EXPECT_NEAR(ramp.MaxMs(), 100, 1e-9);
}

TEST(FrameStatsTest, OneSlowFrameInAHundredShowsInTheTailNotTheMiddle) {
    FrameStats stats;
    for (int i = 0; i < 99; ++i) stats.Add(0.008);
    stats.Add(0.040);
    EXPECT_NEAR(stats.PercentileMs(50), 8, 1e-9);
    EXPECT_NEAR(stats.PercentileMs(99), 8, 1e-9) << "one frame in a hundred is above p99";
    EXPECT_NEAR(stats.MaxMs(), 40, 1e-9);
    // The rank is rounded up: 99% of 100 frames is rank 99, still 8 ms, but 99% of 101 is 99.99,
    // so rank 100, the first 40 ms frame.
    stats.Add(0.040);
    EXPECT_NEAR(stats.PercentileMs(99), 40, 1e-9) << "two in 101 reach into p99";
}

TEST(FrameStatsTest, NoFramesGiveZerosAndTheSummaryNamesEveryFigure) {
    EXPECT_EQ(FrameStats().PercentileMs(99), 0);
    EXPECT_EQ(FrameStats().MaxMs(), 0);
    EXPECT_EQ(Of({0.0081, 0.012, 0.0152}).Summary(),
              "frames 3  p50 12.0 ms  p95 15.2 ms  p99 15.2 ms  max 15.2 ms");
}
