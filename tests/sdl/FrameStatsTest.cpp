#include <gtest/gtest.h>

#include "platform/sdl/FrameStats.h"

namespace rymd {
namespace {

constexpr double ms = 1e-3;

TEST(FrameStats, NothingRecordedReadsAsZero) {
    const FrameStats stats;
    EXPECT_EQ(stats.intervals(), 0);
    EXPECT_EQ(stats.meanSeconds(), 0.0);
    EXPECT_EQ(stats.percentileSeconds(99), 0.0);
    EXPECT_EQ(stats.longestSeconds(), 0.0);
}

// One hitch in a hundred frames: the 99th percentile must not see it, the longest must.
TEST(FrameStats, PercentileSeesTheBulkAndLongestTheHitch) {
    FrameStats stats;
    for (int i = 0; i < 99; ++i) stats.recordInterval(16.625 * ms);
    stats.recordInterval(41.0 * ms);
    EXPECT_EQ(stats.intervals(), 100);
    EXPECT_NEAR(stats.meanSeconds(), (99 * 16.625 + 41.0) / 100 * ms, 1e-9);
    EXPECT_NEAR(stats.percentileSeconds(99), 16.65 * ms, 1e-9);  // the bin's upper edge
    EXPECT_NEAR(stats.percentileSeconds(100), 41.0 * ms, 1e-9);
    EXPECT_NEAR(stats.longestSeconds(), 41.0 * ms, 1e-12);
}

TEST(FrameStats, TwoHitchesInAHundredReachTheNinetyNinthPercentile) {
    FrameStats stats;
    for (int i = 0; i < 98; ++i) stats.recordInterval(16.625 * ms);
    stats.recordInterval(30.0 * ms);
    stats.recordInterval(41.0 * ms);
    // Within one bin above the 99th sample, and never the worse hitch.
    EXPECT_GE(stats.percentileSeconds(99), 30.0 * ms);
    EXPECT_LE(stats.percentileSeconds(99), 30.0 * ms + FrameStats::binSeconds);
}

TEST(FrameStats, IntervalsBeyondTheHistogramStayExactAtTheTop) {
    FrameStats stats;
    stats.recordInterval(16.6 * ms);
    stats.recordInterval(2.5);  // the window was dragged for two and a half seconds
    EXPECT_NEAR(stats.longestSeconds(), 2.5, 1e-12);
    EXPECT_NEAR(stats.percentileSeconds(99), 2.5, 1e-12);
    EXPECT_NEAR(stats.meanSeconds(), (2.5 + 16.6 * ms) / 2, 1e-12);
}

TEST(FrameStats, SummaryNamesEveryFigure) {
    FrameStats stats;
    stats.recordInterval(16.0 * ms);
    stats.recordInterval(17.5 * ms);
    stats.recordLate(false);
    stats.recordLate(true);
    EXPECT_EQ(stats.lateTicks(), 2);
    EXPECT_EQ(stats.restarts(), 1);
    EXPECT_EQ(stats.summary(3),
              "rymdduell: 3 frames, frame interval mean 16.750 ms, 99th percentile 17.50 ms, "
              "longest 17.50 ms; 2 ticks late (1 restarted)");
}

}  // namespace
}  // namespace rymd
