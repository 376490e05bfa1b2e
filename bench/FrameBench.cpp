// One game frame, as the loop plays it, against clearing the whole picture once. The frame
// never clears the screen (it erases what moved), so it should cost less than one clear.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "BenchKeys.h"
#include "ReplayPlatform.h"
#include "game/GameLoop.h"
#include "screen/Random.h"
#include "screen/Screen.h"

namespace rymd::bench {
namespace {

void playFrameOfDuel(benchmark::State& state) {
    ReplayPlatform platform(duelKeys());
    MixingRandom random;
    Screen screen(platform, random);
    auto game = std::make_unique<GameState>();
    startUp(*game, screen);
    std::int64_t games = 1;
    for (auto _ : state) {
        try {
            playFrame(*game, screen);
        } catch (const RunOver&) {
            // Scores never reset, so a long enough run sees a winner; play on with a new game,
            // its start-up counted like any frame's work.
            *game = GameState{};
            startUp(*game, screen);
            ++games;
        }
        benchmark::DoNotOptimize(screen.framebuffer().pixels.data());
    }
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(playFrameOfDuel);

void clearFramebuffer(benchmark::State& state) {
    auto fb = std::make_unique<Framebuffer>();
    for (auto _ : state) {
        std::memset(fb->pixels.data(), 0, fb->pixels.size());
        benchmark::DoNotOptimize(fb->pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(clearFramebuffer);

}  // namespace
}  // namespace rymd::bench
