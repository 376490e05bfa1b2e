// Plays headless games between two sides and prints how they went:
//   rymd_tournament ONE TWO [--games N] [--clock SECONDS] [--minutes M] [--fps N] [--jobs J]
//                   [--both-ways] [--list] [--openings]
// ONE flies ship 1 and TWO ship 2 (with --both-ways, every other game the other way round): a
// level (easy, normal, hard, auto), a modelled person (beginner, good), random or keys:FILE.
// Game i starts at its own clock, so every game is different and every figure can be played
// again exactly. Besides the score it measures what a person would notice: bouts that open
// with the very keys of an earlier one, long stretches where nothing happens, a ship turning
// round and round, and how often shots hit.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TournamentSides.h"
#include "platform/common/PlayToEnd.h"
#include "platform/headless/HeadlessPlatform.h"
#include "screen/Random.h"
#include "screen/Screen.h"

namespace {

using namespace rymd;

struct Settings {
    Side one, two;
    int games = 200;
    double clock = 43200;
    double minutes = 20;
    int fps = defaultFps;
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is kept.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool bothWays = false;
    bool list = false;      // a line a game
    bool openings = false;  // a line a bout and ship: its opening keys
};

// A bout's first second and a half of one ship's keys: each key's tick from the bout's start
// and its meaning (0 to 3: counter-clockwise, clockwise, straight, fire).
using Opening = std::vector<std::pair<int, int>>;

// What one ship did in one game.
struct SeatStats {
    // Counts of played frames, without the first frame of each bout, which only sets the starting
    // point for comparisons.
    std::int64_t frames = 0, turning = 0, circling = 0;  // circling: in turns past a full circle
    int shots = 0, hits = 0;
    // One entry a bout in the order played; the last one is still being filled while its bout is
    // young. A ship that presses nothing leaves an empty entry, which counts as an opening like
    // the others.
    std::vector<Opening> openings;
};

// The arrays here count ships from 0, so seats[0] is ship 1, while the game's own arrays are read
// from index 1.
struct GameResult {
    int winner = 0;  // the ship; 0: no winner within the time
    std::int64_t ticks = 0;
    std::int64_t frames = 0;
    float scores[2] = {0, 0};
    SeatStats seats[2];
    std::int64_t longestLull = 0;  // frames of play without a shot, a hit or a box taken
    int lulls = 0;                 // stretches of 30 s of that
};

// Games lie 431.7 s apart and wrap at the end of the day: from 43200, game 1 starts at 43631.7. In
// a day of 86,400 s, game 201 lands 371.7 s past the base, between games 0 and 1, so a long
// tournament still gets fresh clocks.
double clockOfGame(double base, int game) {
    return std::fmod(base + 431.7 * game, secondsPerDay);
}

// Side ONE flies ship 1 in this game, or ship 2.
bool oneFliesFirst(const Settings& settings, int game) {
    // Even games keep the order given and odd ones swap it, so with an odd number of games ONE
    // flies ship 1 once more than TWO.
    return !settings.bothWays || game % 2 == 0;
}

// Returns -1 for a key that does not belong to this ship, which lets the caller try each key
// against both ships in turn.
int keyMeaning(char key, const PlayerKeys& keys) {
    if (key == keys.counterClockwise) return 0;
    if (key == keys.clockwise) return 1;
    if (key == keys.straight) return 2;
    if (key == keys.fire) return 3;
    return -1;
}

// Plays one game from start to end on the calling thread. All it changes is local, and settings
// are only read, so several games can run at once. The result depends on the settings and the game
// number, not on which worker picks the game up.
GameResult playOne(const Settings& settings, int game) {
    HeadlessLimits limits;
    limits.fps = settings.fps;
    limits.clock = clockOfGame(settings.clock, game);
    // The time limit is game time, not wall time: 20 minutes at 60 fps is 72,000 ticks.
    limits.ticks = static_cast<std::int64_t>(settings.minutes * 60 * settings.fps);

    const bool straight = oneFliesFirst(settings, game);
    const Side* sides[] = {straight ? &settings.one : &settings.two,
                           straight ? &settings.two : &settings.one};
    KeyScript keys;
    std::array<std::unique_ptr<ShipPlayer>, 2> players;
    for (int player = 1; player <= 2; ++player) {
        const Side& side = *sides[player - 1];
        const auto seed = static_cast<std::uint64_t>(game) * 7919u + 13u;
        players[static_cast<std::size_t>(player - 1)] =
            sidePlayer(side, player, limits.clock, seed);
        // A side with a player decides its keys as the game goes; one without gets its whole
        // script written in advance. The empty place in players stays null.
        if (players[static_cast<std::size_t>(player - 1)]) continue;
        const KeyScript own =
            sideKeys(side, player, limits.ticks, static_cast<std::uint64_t>(game));
        // Both scripts must already be in tick order for the merge. On equal ticks the keys merged
        // earlier, those of ship 1, stay in front, so the order is the same each time the game is
        // played.
        KeyScript merged;
        std::merge(keys.begin(), keys.end(), own.begin(), own.end(), std::back_inserter(merged),
                   [](const ScriptKey& a, const ScriptKey& b) { return a.tick < b.tick; });
        keys = std::move(merged);
    }

    GameResult result;
    // The pilots and the hooks below refer to this state, so it is declared before them and
    // outlives them.
    GameState state;
    ComputerPilots pilots(state, std::move(players), settings.fps);
    const HeadlessPlatform* platform = nullptr;
    // Whole ticks, rounded down: 90 at 60 fps, 37 at 25.
    const int openingTicks = settings.fps * 3 / 2;
    const std::int64_t lullFrames = 30LL * settings.fps;
    constexpr std::int64_t waiting = -1000000;  // boutStart while a title or a box stands
    std::int64_t framesBefore = 0, boutStart = waiting, lull = 0;
    std::int64_t run[2] = {0, 0};
    std::int16_t runWay[2] = {flyStraight, flyStraight};
    GameState before;
    float scoresBefore[2] = {0, 0};
    // Closes a ship's run of frames turning one way. At two degrees a frame, 180 frames are
    // exactly a circle and do not count; 181 make 362 degrees, and then the whole run is added,
    // not just the part past the circle.
    auto endRun = [&](int s) {
        if (run[s] * 2 > 360) result.seats[s].circling += run[s];
        run[s] = 0;
    };
    HeadlessHooks hooks;
    hooks.keyJoined = [&](std::int64_t tick, char key) {
        // While waiting, boutStart is so far below zero that the difference exceeds any opening's
        // length, so this one test also drops keys pressed at a title or a box.
        if (tick - boutStart >= openingTicks) return;
        for (int p = 1; p <= 2; ++p) {
            const int meaning = keyMeaning(key, keysOf(p));
            if (meaning < 0) continue;
            auto& openings = result.seats[p - 1].openings;
            if (!openings.empty())
                openings.back().emplace_back(static_cast<int>(tick - boutStart), meaning);
        }
    };
    hooks.tickEnded = [&](std::int64_t tick, const Framebuffer&) {
        // Scores are compared before the early returns below, so a point that appears on a tick
        // without a frame, or on a bout's first frame, is still booked. A rise counts as one hit
        // however large it is.
        for (int p = 1; p <= 2; ++p) {
            if (state.scores[p] > scoresBefore[p - 1]) ++result.seats[p - 1].hits;
            scoresBefore[p - 1] = state.scores[p];
        }
        // The platform's frame count tells a tick that showed a frame of play from one that merely
        // waited.
        const bool played = platform->frames() != framesBefore;
        framesBefore = platform->frames();
        // One tick without a frame ends the bout. The next frame then opens a new one, with a new
        // opening and a fresh lull.
        if (!played) {
            boutStart = waiting;
            return;
        }
        if (boutStart == waiting) {
            boutStart = tick + 1;  // the keys the pilots press after this first frame
            for (auto& seat : result.seats) seat.openings.emplace_back();
            lull = 0;
            // A turn must not carry over from one bout to the next, or two half circles could add
            // up to a full one.
            for (int s = 0; s < 2; ++s) endRun(s);
            before = state;
            return;
        }
        bool happened = false;
        for (int p = 1; p <= 2; ++p) {
            SeatStats& seat = result.seats[p - 1];
            const Ship& ship = state.ships[p];
            ++seat.frames;
            if (ship.turn != flyStraight) ++seat.turning;
            // Changing from one way to the other, or to straight, closes the old run before this
            // frame is counted in the new one.
            if (ship.turn != runWay[p - 1]) {
                endRun(p - 1);
                runWay[p - 1] = ship.turn;
            }
            if (ship.turn != flyStraight) ++run[p - 1];
            // A shot is seen as a missile that was not live on the previous frame and is now, so a
            // missile in flight counts once.
            if (ship.missileLive == yes && before.ships[p].missileLive == no) {
                ++seat.shots;
                happened = true;
            }
        }
        for (int item = 1; item <= 3; ++item) {
            if (state.items[item].active == no && before.items[item].active == yes) happened = true;
        }
        lull = happened ? 0 : lull + 1;
        // Testing for equality counts a stretch once, when it reaches 30 s: a lull of 70 s adds
        // one, not two. The longest is tracked separately.
        if (lull == lullFrames) ++result.lulls;
        result.longestLull = std::max(result.longestLull, lull);
        before = state;
    };
    // The hooks need the platform and the platform takes the hooks, so the pointer they read is
    // filled in here, before playToEnd can cause a tick.
    HeadlessPlatform headless(keys, limits, hooks, &pilots);
    platform = &headless;
    MixingRandom random;
    Screen screen(headless, random);
    const RunEnd end = playToEnd(state, screen, headless.ledger());
    // A ship still turning when the game stops has an open run, which would otherwise be missing
    // from circling.
    for (int s = 0; s < 2; ++s) endRun(s);
    if (settings.openings) {
        for (int s = 0; s < 2; ++s) {
            // Each pair prints as tick:meaning, so "0:1 4:3" is clockwise at the bout's start and
            // fire four ticks later.
            for (const Opening& o : result.seats[s].openings) {
                std::printf("game %d ship %d:", game, s + 1);
                for (auto [t, k] : o) std::printf(" %d:%d", t, k);
                std::printf("\n");
            }
        }
    }
    result.ticks = headless.tick();
    result.frames = headless.frames();
    result.scores[0] = state.scores[1];
    result.scores[1] = state.scores[2];
    // A game cut off by the limit keeps winner 0 even if one ship leads; otherwise the ship with
    // exactly 5 points has won.
    if (end == RunEnd::terminated) {
        if (result.scores[0] == 5) result.winner = 1;
        if (result.scores[1] == 5) result.winner = 2;
    }
    return result;
}

// Wilson's 95 % interval for k of n, in per cent.
std::pair<double, double> interval(int k, int n) {
    // n must not be 0. Unlike the plain share plus or minus an error, this stays useful at the
    // ends: 0 wins of 200 gives 0 to about 1.9 %, and 100 of 200 about 43.1 to 56.9 %.
    const double z = 1.96, p = static_cast<double>(k) / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / (1 + z * z / n);
    return {100 * std::max(0.0, centre - half), 100 * std::min(1.0, centre + half)};
}

int usage(const char* message) {
    std::fprintf(stderr,
                 "rymd_tournament: %s\nusage: rymd_tournament ONE TWO [--games N] "
                 "[--clock SECONDS] [--minutes M] [--fps N] [--jobs J] [--both-ways] [--list]\n"
                 "  [--openings]\n"
                 "  a side is easy, normal, hard, auto, beginner, good, random or keys:FILE\n",
                 message);
    return 2;
}

// One side's figures over every game, whichever ship it flew.
struct SideFigures {
    // repeats compares a bout only with earlier ones of the same game, repeatsAcross with all that
    // went before it in the tournament, that game's included.
    int wins = 0, shots = 0, hits = 0, bouts = 0, repeats = 0, repeatsAcross = 0;
    std::int64_t frames = 0, turning = 0, circling = 0;
};

// The win share is of all games, unfinished ones too. Shots, frames and bouts may be 0, so their
// shares fall back to 0 rather than divide by it.
void printSide(const std::string& name, const SideFigures& f, int games) {
    const auto [low, high] = interval(f.wins, games);
    std::printf(
        "  %-9s wins %4d (%5.1f %%, 95 %% %4.1f to %4.1f) | hits %d of %d shots (%.1f %%) | "
        "turning %.1f %% of frames, past a full circle %.2f %% | openings repeating one of the "
        "game %d of %d (%.1f %%), of any game %.1f %%\n",
        name.c_str(), f.wins, 100.0 * f.wins / games, low, high, f.hits, f.shots,
        f.shots ? 100.0 * f.hits / f.shots : 0.0,
        f.frames ? 100.0 * static_cast<double>(f.turning) / static_cast<double>(f.frames) : 0.0,
        f.frames ? 100.0 * static_cast<double>(f.circling) / static_cast<double>(f.frames) : 0.0,
        f.repeats, f.bouts, f.bouts ? 100.0 * f.repeats / f.bouts : 0.0,
        f.bouts ? 100.0 * f.repeatsAcross / f.bouts : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Settings settings;
    std::vector<std::string> sides;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // These three take no value; the options handled further down consume the next argument as
        // well.
        if (arg == "--list" || arg == "--both-ways" || arg == "--openings") {
            (arg == "--list"       ? settings.list
             : arg == "--openings" ? settings.openings
                                   : settings.bothWays) = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            sides.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) return usage(("no value for " + arg).c_str());
        const std::string value = args[++i];
        // stoi and stod throw on text that is no number or does not fit, and that becomes a usage
        // message here.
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
    // At least one game is required because later figures divide by the number of games.
    if (settings.games < 1 || settings.fps < lowestFps || settings.fps > highestFps ||
        settings.minutes <= 0) {
        return usage("games, minutes or fps out of range");
    }
    // Sides are resolved before a worker starts, so a bad name or an unreadable recording stops
    // the run early, and recordings are loaded once and shared.
    for (int s = 0; s < 2; ++s) {
        auto side = sideNamed(sides[static_cast<std::size_t>(s)]);
        if (const auto* error = std::get_if<std::string>(&side)) return usage(error->c_str());
        (s == 0 ? settings.one : settings.two) = std::get<Side>(std::move(side));
    }

    // Sized in full up front: each worker writes only the slots of the games it drew, so no lock
    // is needed and the vector never moves.
    std::vector<GameResult> results(static_cast<std::size_t>(settings.games));
    std::atomic<int> next{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned j = 0;
         j < std::min<unsigned>(settings.jobs, static_cast<unsigned>(settings.games)); ++j) {
        workers.emplace_back([&] {
            // The atomic counter hands out each game once. Long and short games even out, as a
            // worker draws its next game when it is done; one that draws a number past the last
            // game stops.
            for (int game = next++; game < settings.games; game = next++) {
                results[static_cast<std::size_t>(game)] = playOne(settings, game);
            }
        });
    }
    // The results may be read only after all workers have joined.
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
    SideFigures figures[2];
    std::set<std::pair<int, Opening>> seen[2];  // each side's openings so far, by ship
    int shipWins[3] = {0, 0, 0};
    std::int64_t ticks = 0, frames = 0, longest = 0, longestLull = 0;
    int lulls = 0;
    // Adding up in game order, not in the order games finished, keeps the repeat counts the same
    // for any number of jobs.
    for (int game = 0; game < settings.games; ++game) {
        const GameResult& r = results[static_cast<std::size_t>(game)];
        ++shipWins[r.winner];
        ticks += r.ticks;
        frames += r.frames;
        longest = std::max(longest, r.ticks);
        longestLull = std::max(longestLull, r.longestLull);
        lulls += r.lulls;
        const bool straight = oneFliesFirst(settings, game);
        for (int ship = 1; ship <= 2; ++ship) {
            // Maps a ship back to the side that flew it: in a swapped game ship 1 gives false for
            // the comparison and so side 1, which is TWO, and ship 2 gives side 0.
            const int side = (ship == 1) == straight ? 0 : 1;
            SideFigures& f = figures[side];
            const SeatStats& seat = r.seats[ship - 1];
            if (r.winner == ship) ++f.wins;
            f.shots += seat.shots;
            f.hits += seat.hits;
            f.frames += seat.frames;
            f.turning += seat.turning;
            f.circling += seat.circling;
            for (std::size_t b = 0; b < seat.openings.size(); ++b) {
                const Opening& opening = seat.openings[b];
                ++f.bouts;
                if (std::find(seat.openings.begin(), seat.openings.begin() + static_cast<long>(b),
                              opening) != seat.openings.begin() + static_cast<long>(b)) {
                    ++f.repeats;
                }
                // The ship is part of the key, so the same opening flown on the other ship is not
                // a repeat. If a game's three bouts open alike and nothing matched before, both
                // counters rise by 2.
                if (!seen[side].insert({ship, opening}).second) ++f.repeatsAcross;
            }
        }
    }
    std::printf("%s against %s: %d games%s from clock %.1f, at most %.0f minutes\n",
                settings.one.name.c_str(), settings.two.name.c_str(), settings.games,
                settings.bothWays ? ", each side on each ship in turn" : " (ONE on ship 1)",
                settings.clock, settings.minutes);
    printSide(settings.one.name, figures[0], settings.games);
    printSide(settings.two.name, figures[1], settings.games);
    const int finished = shipWins[1] + shipWins[2];
    // With no finished game the interval is taken for 0 of 1, which avoids dividing by zero.
    const auto [low, high] = interval(shipWins[1], std::max(1, finished));
    std::printf(
        "  ship 1 wins %d of %d finished games (%.1f %%, 95 %% %.1f to %.1f), no winner %d\n",
        shipWins[1], finished, finished ? 100.0 * shipWins[1] / finished : 0.0, low, high,
        shipWins[0]);
    std::printf("  stretches of 30 s without a shot, a hit or a box taken: %d; longest %.1f s\n",
                lulls, static_cast<double>(longestLull) / settings.fps);
    // Ticks are game time, while the frame rate is over wall time for all workers together.
    std::printf(
        "  mean game %.0f ticks (%.0f s of game time), longest %lld; %.0f frames a second on %u "
        "threads\n",
        static_cast<double>(ticks) / settings.games,
        static_cast<double>(ticks) / settings.games / settings.fps, static_cast<long long>(longest),
        frames / seconds, std::min<unsigned>(settings.jobs, settings.games));
    return 0;
}
