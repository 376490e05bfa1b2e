// Plays headless games between two sides and prints how they went:
//   rymd_tournament ONE TWO [--games N] [--clock SECONDS] [--minutes M] [--fps N] [--jobs J]
// ONE flies ship 1 and TWO ship 2: easy, normal, hard, random or keys:FILE. Game i starts at
// its own clock, so every game is different and every figure can be played again exactly.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "TournamentSides.h"
#include "platform/headless/HeadlessRun.h"

namespace {

using namespace rymd;

struct Settings {
    Side one, two;
    int games = 200;
    double clock = 43200;
    double minutes = 20;
    int fps = defaultFps;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool list = false;  // a line a game
};

struct GameResult {
    int winner = 0;  // 0: no winner within the time
    std::int64_t ticks = 0;
    std::int64_t frames = 0;
    float scores[2] = {0, 0};
};

// Far apart and off any round number, so no two games share their clock's bits.
double clockOfGame(double base, int game) {
    return std::fmod(base + 431.7 * game, secondsPerDay);
}

GameResult playOne(const Settings& settings, int game) {
    HeadlessLimits limits;
    limits.fps = settings.fps;
    limits.clock = clockOfGame(settings.clock, game);
    limits.ticks = static_cast<std::int64_t>(settings.minutes * 60 * settings.fps);

    ComputerPlay computer;
    KeyScript keys;
    const Side* sides[] = {&settings.one, &settings.two};
    for (int player = 1; player <= 2; ++player) {
        const Side& side = *sides[player - 1];
        if (side.kind == Side::Kind::pilot) {
            computer.seats[static_cast<std::size_t>(player - 1)] = side.level;
            continue;
        }
        const KeyScript own =
            sideKeys(side, player, limits.ticks, static_cast<std::uint64_t>(game));
        KeyScript merged;
        std::merge(keys.begin(), keys.end(), own.begin(), own.end(), std::back_inserter(merged),
                   [](const ScriptKey& a, const ScriptKey& b) { return a.tick < b.tick; });
        keys = std::move(merged);
    }
    const HeadlessOutcome outcome = playHeadless(keys, limits, {}, computer);
    GameResult result;
    result.ticks = outcome.summary.tick;
    result.frames = outcome.summary.frames;
    result.scores[0] = outcome.game.scores[1];
    result.scores[1] = outcome.game.scores[2];
    if (outcome.summary.end == RunEnd::terminated) {
        if (result.scores[0] == 5) result.winner = 1;
        if (result.scores[1] == 5) result.winner = 2;
    }
    return result;
}

int usage(const char* message) {
    std::fprintf(stderr,
                 "rymd_tournament: %s\nusage: rymd_tournament ONE TWO [--games N] "
                 "[--clock SECONDS] [--minutes M] [--fps N] [--jobs J] [--list]\n"
                 "  a side is easy, normal, hard, random or keys:FILE\n",
                 message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Settings settings;
    std::vector<std::string> sides;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--list") {
            settings.list = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            sides.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) return usage(("no value for " + arg).c_str());
        const std::string value = args[++i];
        try {
            if (arg == "--games") {
                settings.games = std::stoi(value);
            } else if (arg == "--clock") {
                settings.clock = std::stod(value);
            } else if (arg == "--minutes") {
                settings.minutes = std::stod(value);
            } else if (arg == "--fps") {
                settings.fps = std::stoi(value);
            } else if (arg == "--jobs") {
                settings.jobs = static_cast<unsigned>(std::max(1, std::stoi(value)));
            } else {
                return usage(("unknown option " + arg).c_str());
            }
        } catch (const std::exception&) {
            return usage(("bad value for " + arg).c_str());
        }
    }
    if (sides.size() != 2) return usage("two sides are needed");
    if (settings.games < 1 || settings.fps < lowestFps || settings.fps > highestFps ||
        settings.minutes <= 0) {
        return usage("games, minutes or fps out of range");
    }
    for (int s = 0; s < 2; ++s) {
        auto side = sideNamed(sides[static_cast<std::size_t>(s)]);
        if (const auto* error = std::get_if<std::string>(&side)) return usage(error->c_str());
        (s == 0 ? settings.one : settings.two) = std::get<Side>(std::move(side));
    }

    std::vector<GameResult> results(static_cast<std::size_t>(settings.games));
    std::atomic<int> next{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned j = 0;
         j < std::min<unsigned>(settings.jobs, static_cast<unsigned>(settings.games)); ++j) {
        workers.emplace_back([&] {
            for (int game = next++; game < settings.games; game = next++) {
                results[static_cast<std::size_t>(game)] = playOne(settings, game);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (settings.list) {
        for (int game = 0; game < settings.games; ++game) {
            const GameResult& r = results[static_cast<std::size_t>(game)];
            std::printf("game %d clock %.1f: %g to %g after %lld ticks\n", game,
                        clockOfGame(settings.clock, game), r.scores[0], r.scores[1],
                        static_cast<long long>(r.ticks));
        }
    }
    int wins[3] = {0, 0, 0};
    std::int64_t ticks = 0, frames = 0, longest = 0, finishedTicks = 0;
    for (const GameResult& r : results) {
        ++wins[r.winner];
        ticks += r.ticks;
        frames += r.frames;
        longest = std::max(longest, r.ticks);
        if (r.winner) finishedTicks += r.ticks;
    }
    const int finished = wins[1] + wins[2];
    std::printf("%s (ship 1) against %s (ship 2): %d games from clock %.1f, at most %.0f minutes\n",
                settings.one.name.c_str(), settings.two.name.c_str(), settings.games,
                settings.clock, settings.minutes);
    std::printf("  %s wins %d (%.1f %%), %s wins %d (%.1f %%), no winner %d\n",
                settings.one.name.c_str(), wins[1], 100.0 * wins[1] / settings.games,
                settings.two.name.c_str(), wins[2], 100.0 * wins[2] / settings.games, wins[0]);
    std::printf(
        "  mean game %.0f ticks (%.0f s of game time), won games %.0f ticks, longest %lld\n",
        static_cast<double>(ticks) / settings.games,
        static_cast<double>(ticks) / settings.games / settings.fps,
        finished ? static_cast<double>(finishedTicks) / finished : 0.0,
        static_cast<long long>(longest));
    std::printf("  %lld frames in %.2f s on %u threads: %.0f frames a second (%.0f a thread)\n",
                static_cast<long long>(frames), seconds,
                std::min<unsigned>(settings.jobs, settings.games), frames / seconds,
                frames / seconds / std::min<unsigned>(settings.jobs, settings.games));
    return 0;
}
