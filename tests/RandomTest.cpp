#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "screen/Numbers.h"
#include "screen/Random.h"

namespace rymd {
namespace {

// How often floorOf(u * odds) = 1 comes up when every step reseeds from a clock that moves on
// only every `stepsPerClockValue` steps, drawing as a player step does.
struct Counts {
    int decay = 0, redSpawn = 0, steps = 0;
};

Counts simulate(int steps, int stepsPerClockValue) {
    MixingRandom random;
    Counts counts;
    float clock = 43200.0f;
    for (int i = 0; i < steps; ++i) {
        if (i % stepsPerClockValue == 0) clock += 1.0f / 64;
        random.reseed(clock);
        if (floorOf(random.next() * 1500) == 1) ++counts.decay;
        random.next();
        if (floorOf(random.next() * 1000) == 1) ++counts.redSpawn;
        ++counts.steps;
    }
    return counts;
}

// Within five standard deviations of the binomial mean: a fault in the folding (draws that
// repeat from step to step) is off by far more, an honest generator fails about once in
// three million runs.
void expectOdds(int hits, int steps, double odds, const char* what) {
    const double p = 1.0 / odds;
    const double mean = steps * p;
    const double sd = std::sqrt(steps * p * (1 - p));
    EXPECT_NEAR(hits, mean, 5 * sd) << what << ": " << hits << " in " << steps;
}

TEST(Random, RareEventsFireAtTheirOddsWhenStepsShareClockValues) {
    for (const int share : {2, 10, 1000, 600000}) {
        const Counts c = simulate(600000, share);
        expectOdds(c.decay, c.steps, 1500, "1 in 1500");
        expectOdds(c.redSpawn, c.steps, 1000, "1 in 1000");
    }
}

TEST(Random, StepsWithTheSameClockValueDrawDifferentNumbers) {
    MixingRandom random;
    std::set<float> firstDraws;
    for (int i = 0; i < 1000; ++i) {
        random.reseed(43200.0);
        firstDraws.insert(random.next());
    }
    EXPECT_GT(firstDraws.size(), 990u);
}

TEST(Random, SameSeedsGiveTheSameDrawsAndDrawsStayBelowOne) {
    MixingRandom a, b;
    for (int i = 0; i < 100000; ++i) {
        a.reseed(i * 0.25);
        b.reseed(i * 0.25);
        const float u = a.next();
        ASSERT_EQ(u, b.next());
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        ASSERT_LT(floorOf(u * 640), 640.0f);
    }
}

}  // namespace
}  // namespace rymd
