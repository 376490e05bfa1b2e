// The computer pilot's cost: what it takes to decide one frame's key, over every frame of
// whole games it played. The games are played once, each frame's state kept; the benchmark
// hands the kept states to fresh pilots in order, so they make exactly the decisions they made
// in the game, and only the deciding is timed. Goal: under 20 us a decision on average.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <vector>

#include "TournamentSides.h"
#include "pilot/ComputerPilots.h"
#include "platform/common/PlayToEnd.h"
#include "platform/headless/HeadlessPlatform.h"
#include "screen/Random.h"
#include "screen/Screen.h"

namespace rymd::bench {
namespace {

constexpr int gamesKept = 4;  // from different clocks, so the figure is not one game's

// Every state a pilot looked at in one game, in order.
std::vector<GameState> framesOf(const ComputerPlay& play, double clock, const KeyScript& keys) {
    std::vector<GameState> frames;
    GameState game;
    ComputerPilots pilots(game, play, clock, defaultFps);
    HeadlessLimits limits;
    limits.clock = clock;
    limits.ticks = 20 * 60 * defaultFps;
    const HeadlessPlatform* seen = nullptr;
    std::int64_t framesBefore = 0;
    HeadlessHooks hooks;
    hooks.tickEnded = [&](std::int64_t, const Framebuffer&) {
        if (seen->frames() != framesBefore) frames.push_back(game);
        framesBefore = seen->frames();
    };
    HeadlessPlatform platform(keys, limits, hooks, &pilots);
    seen = &platform;
    MixingRandom random;
    Screen screen(platform, random);
    playToEnd(game, screen, platform.ledger());
    return frames;
}

// The pilots of a seating decide each kept frame as ComputerPilots has them do.
void decideFrames(benchmark::State& state, const ComputerPlay& play, bool randomTwo) {
    std::vector<std::vector<GameState>> games;
    for (int g = 0; g < gamesKept; ++g) {
        const double clock = std::fmod(20000.0 + 4321.5 * g, secondsPerDay);
        Side random;
        const KeyScript keys =
            randomTwo ? sideKeys(random, 2, 20 * 60 * defaultFps, static_cast<unsigned>(g))
                      : KeyScript{};
        games.push_back(framesOf(play, clock, keys));
    }
    std::int64_t decisions = 0;
    for (auto _ : state) {
        for (std::size_t g = 0; g < games.size(); ++g) {
            state.PauseTiming();
            const double clock =
                std::fmod(20000.0 + 4321.5 * static_cast<double>(g), secondsPerDay);
            std::optional<Pilot> pilots[2];
            for (int p = 1; p <= 2; ++p) {
                if (const auto& level = play.seat(p)) pilots[p - 1].emplace(p, *level, clock);
            }
            state.ResumeTiming();
            for (const GameState& frame : games[g]) {
                int pressed = 0;
                for (auto& pilot : pilots) {
                    if (!pilot) continue;
                    const auto key = pilot->decide(frame, pressed + 1);
                    benchmark::DoNotOptimize(key);
                    if (key) ++pressed;
                    ++decisions;
                }
            }
        }
    }
    // Seconds per million decisions: microseconds a decision.
    state.counters["us/decision"] =
        benchmark::Counter(static_cast<double>(decisions) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

ComputerPlay seating(std::optional<Level> one, std::optional<Level> two) {
    ComputerPlay play;
    play.seats = {one, two};
    return play;
}

void pilotHardAgainstHard(benchmark::State& state) {
    decideFrames(state, seating(Level::hard, Level::hard), false);
}
BENCHMARK(pilotHardAgainstHard)->Unit(benchmark::kMillisecond);

void pilotHardAgainstRandom(benchmark::State& state) {
    decideFrames(state, seating(Level::hard, std::nullopt), true);
}
BENCHMARK(pilotHardAgainstRandom)->Unit(benchmark::kMillisecond);

void pilotNormalAgainstEasy(benchmark::State& state) {
    decideFrames(state, seating(Level::normal, Level::easy), false);
}
BENCHMARK(pilotNormalAgainstEasy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rymd::bench
