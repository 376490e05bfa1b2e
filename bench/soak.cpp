// The soak test: games played for a given number of frames with random keys, the space bar
// among them so that boxes close, games end and new ones start, with the game's invariants
// checked after every player step. Prints its pace and its memory at the start, every tenth
// of the way and at the end, which must stay flat however long it runs.
//   rymd_soak FRAMES [SEED]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "GameInvariants.h"
#include "game/GameLoop.h"
#include "platform/common/TickClock.h"
#include "screen/Random.h"
#include "game/Renderer.h"
#include "screen/Screen.h"

namespace rymd::bench {
namespace {

// SplitMix64: the keys' chance, kept apart from the game's own.
class KeyChance {
  public:
    explicit KeyChance(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

  private:
    std::uint64_t state_;
};

// A player at random: a key at about one poll in eight, mostly the game's own keys and the
// space bar, now and then any other printable character, and q rarely enough that most games
// are won rather than quit.
class RandomKeysPlatform final : public Platform {
  public:
    explicit RandomKeysPlatform(std::uint64_t seed) : chance_(seed) {}

    std::optional<char> pollKey() override {
        const std::uint64_t roll = chance_.next();
        if (roll % 8 != 0) return std::nullopt;
        const std::uint64_t pick = (roll >> 8) % 100'000;
        if (pick == 0) return 'q';
        if (pick < 2'000) return static_cast<char>(' ' + (roll >> 32) % 95);
        static constexpr char gameKeys[] = {'1', '3', '2', '7', '9', '8', '4', '0', ' '};
        return gameKeys[(roll >> 32) % sizeof gameKeys];
    }
    double secondsSinceMidnight() override {
        return rymd::clockAt(rymd::defaultClock, rymd::defaultFps, ticks);
    }
    void showFrame(const Framebuffer&) override { ++ticks; }
    void waitTick(const Framebuffer&) override { ++ticks; }

    std::int64_t ticks = 0;

  private:
    KeyChance chance_;
};

// Resident and peak memory in kB, from the kernel's own account of this process.
struct Memory {
    long resident = -1, peak = -1;
};

Memory memoryNow() {
    Memory m;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) m.resident = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) m.peak = std::atol(line.c_str() + 6);
    }
    return m;
}

void report(const char* when, std::int64_t frames, std::int64_t games, double seconds) {
    const Memory m = memoryNow();
    std::printf(
        "%-6s frames %11lld  games %7lld  %8.1f s  %9.0f frames/s  rss %ld kB  peak %ld kB\n", when,
        static_cast<long long>(frames), static_cast<long long>(games), seconds,
        seconds > 0 ? static_cast<double>(frames) / seconds : 0.0, m.resident, m.peak);
    std::fflush(stdout);
}

}  // namespace
}  // namespace rymd::bench

int main(int argc, char** argv) {
    using namespace rymd;
    using namespace rymd::bench;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: rymd_soak FRAMES [SEED]\n");
        return 2;
    }
    const std::int64_t frames = std::strtoll(argv[1], nullptr, 10);
    const std::uint64_t seed = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1;

    RandomKeysPlatform platform(seed);
    MixingRandom random;
    Screen screen(platform, random);
    auto game = std::make_unique<GameState>();
    std::int64_t played = 0, games = 1;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    auto check = [&](const char* when) {
        if (const auto broken = brokenInvariant(*game)) {
            std::fprintf(stderr, "seed %llu, frame %lld, game %lld, %s: %s\n",
                         static_cast<unsigned long long>(seed), static_cast<long long>(played),
                         static_cast<long long>(games), when, broken->c_str());
            std::exit(1);
        }
    };

    startUp(*game, screen);
    report("start", played, games, elapsed());
    const std::int64_t tenth = frames >= 10 ? frames / 10 : 1;
    while (played < frames) {
        try {
            // playFrame, with a look at the game after each player's step.
            screen.beginFrame();
            renderFrame(*game, screen);
            screen.showFrame();
            ++played;
            playerStep(*game, screen, 1);
            check("after player 1's step");
            playerStep(*game, screen, 2);
            check("after player 2's step");
        } catch (const RunOver&) {
            check("at the end of a game");
            *game = GameState{};
            startUp(*game, screen);
            ++games;
        }
        if (played % tenth == 0 && played < frames) report("", played, games, elapsed());
    }
    report("end", played, games, elapsed());
    std::printf("seed %llu: %lld frames, %lld games, %lld ticks, every invariant held\n",
                static_cast<unsigned long long>(seed), static_cast<long long>(played),
                static_cast<long long>(games), static_cast<long long>(platform.ticks));
    return 0;
}
