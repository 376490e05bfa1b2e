#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/common/TickPacer.h"

namespace rymd {
namespace {

constexpr std::uint64_t second = 1'000'000;  // the fake counter counts microseconds

// A front end on a fake clock: it waits for the deadline as a window does, but a key that
// comes during a wait for the space bar ends that tick at once. Nothing really sleeps.
struct FakeFrontEnd {
    explicit FakeFrontEnd(int fps) : pacer(second, fps, 0) {}

    // One tick that does `work` microseconds of drawing and then waits; a key at `keyAt`
    // wakes a wait early.
    void tick(std::uint64_t work = 0, std::optional<std::uint64_t> keyAt = std::nullopt) {
        now += work;
        if (now < pacer.deadline())
            now = keyAt && *keyAt < pacer.deadline() ? std::max(now, *keyAt) : pacer.deadline();
        pacer.endTick(now);
        ends.push_back(now);
    }
    // How long the next tick will stand still before it may end.
    std::uint64_t waitAhead() const { return pacer.deadline() > now ? pacer.deadline() - now : 0; }

    TickPacer pacer;
    std::uint64_t now = 0;
    std::vector<std::uint64_t> ends;
};

TEST(TickPacer, TicksOnTimeKeepTheirAbsoluteDeadlinesWithoutDrift) {
    FakeFrontEnd window(60);
    for (int i = 0; i < 600; ++i) window.tick(3'000);  // some drawing every tick
    EXPECT_EQ(window.ends.back(), 600 * window.pacer.period());
}

TEST(TickPacer, KeysThatWakeWaitsEarlyLeaveTheNextTickNoMoreThanAPeriodAway) {
    const struct {
        const char* what;
        int fps;
        int keys;
        std::uint64_t keyEvery;
    } cases[] = {
        {"200 quick keys in a score box at 60 fps", 60, 200, 1'000},
        {"a key held for 10 s at --fps 10, repeating 30 times a second", 10, 300, 33'333},
        {"a burst at 240 fps", 240, 1'000, 500},
    };
    for (const auto& c : cases) {
        FakeFrontEnd window(c.fps);
        for (int k = 1; k <= c.keys; ++k) window.tick(0, window.now + c.keyEvery);
        // The box closes; the next frame's tick waits one period at most, not seconds.
        EXPECT_LE(window.waitAhead(), window.pacer.period()) << c.what;
        window.tick();
        EXPECT_LE(window.ends.back() - window.ends[window.ends.size() - 2], window.pacer.period())
            << c.what;
    }
}

TEST(TickPacer, AMachineThatFallsBehindDoesNotRaceToCatchUp) {
    FakeFrontEnd window(60);
    for (int i = 0; i < 10; ++i) window.tick();
    window.tick(second);  // a one-second stall
    const std::size_t stall = window.ends.size() - 1;
    for (int i = 0; i < 10; ++i) window.tick();
    for (std::size_t i = stall + 1; i < window.ends.size(); ++i) {
        EXPECT_EQ(window.ends[i] - window.ends[i - 1], window.pacer.period()) << i;
    }
}

TEST(TickPacer, SaysHowEachTickEnded) {
    TickPacer pacer(second, 50, 0);  // a period of 20 ms
    EXPECT_EQ(pacer.endTick(20'000), TickPacer::TickEnd::onTime);
    EXPECT_EQ(pacer.deadline(), 40'000u);
    EXPECT_EQ(pacer.endTick(45'000), TickPacer::TickEnd::onTime);  // late, less than a tick
    EXPECT_EQ(pacer.deadline(), 60'000u);
    EXPECT_EQ(pacer.endTick(50'000), TickPacer::TickEnd::early);
    EXPECT_EQ(pacer.deadline(), 70'000u);
    EXPECT_EQ(pacer.endTick(90'000), TickPacer::TickEnd::restarted);  // a whole tick late
    EXPECT_EQ(pacer.deadline(), 110'000u);
}

}  // namespace
}  // namespace rymd
