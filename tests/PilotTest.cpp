// The computer pilot: it presses only its own keys, one a tick at most, through the same key
// queue as a person; a game it played replays exactly without it; and in a few fixed
// situations each level makes the choice that level should.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combat/Missiles.h"
#include "combat/ShipMovement.h"
#include "game/GameLoop.h"
#include "pilot/ComputerPilots.h"
#include "pilot/Pilot.h"
#include "platform/common/StateJson.h"
#include "platform/headless/HeadlessRun.h"
#include "support/TestGame.h"

namespace rymd {
namespace {

ComputerPlay seats(std::optional<Level> one, std::optional<Level> two) {
    ComputerPlay play;
    play.seats = {one, two};
    return play;
}

HeadlessLimits limitsOf(double clock, std::int64_t ticks) {
    HeadlessLimits limits;
    limits.clock = clock;
    limits.ticks = ticks;
    return limits;
}

// Spaces now and then: a person who closes the title and the boxes and never steers.
KeyScript spacesEvery(std::int64_t ticks, std::int64_t until) {
    KeyScript keys;
    for (std::int64_t tick = 0; tick < until; tick += ticks) keys.push_back({tick, ' '});
    return keys;
}

struct Seating {
    const char* name;
    ComputerPlay play;
};

const Seating seatings[] = {
    {"easy flies ship 1", seats(Level::easy, std::nullopt)},
    {"normal flies ship 2", seats(std::nullopt, Level::normal)},
    {"hard flies ship 2", seats(std::nullopt, Level::hard)},
    {"a demonstration, hard against easy", seats(Level::hard, Level::easy)},
    {"a demonstration, normal against normal", seats(Level::normal, Level::normal)},
};

TEST(PilotKeys, OnlyItsOwnKeysAtMostOneAPilotATickAndTheSpaceBarOnlyInADemonstration) {
    for (const Seating& seating : seatings) {
        SCOPED_TRACE(seating.name);
        const ComputerPlay& play = seating.play;
        const KeyScript script = play.demonstration() ? KeyScript{} : spacesEvery(97, 20000);
        std::map<std::int64_t, std::vector<char>> joined;
        HeadlessHooks hooks;
        hooks.keyJoined = [&](std::int64_t tick, char key) { joined[tick].push_back(key); };
        const auto outcome = playHeadless(script, limitsOf(51234.5, 20000), hooks, play);

        std::set<char> allowed;
        for (int player = 1; player <= 2; ++player) {
            if (!play.seat(player)) continue;
            const PlayerKeys keys = keysOf(player);
            allowed.insert({keys.counterClockwise, keys.clockwise, keys.straight, keys.fire});
        }
        if (play.demonstration()) allowed.insert(' ');
        std::size_t scriptKeys = 0;
        int pilotKeys = 0;
        std::int64_t lastKeyAt[3] = {-100, -100, -100};
        for (const auto& [tick, keys] : joined) {
            int perPlayer[3] = {0, 0, 0};
            for (const char key : keys) {
                if (scriptKeys < script.size() && script[scriptKeys].tick == tick &&
                    script[scriptKeys].key == key) {
                    ++scriptKeys;  // the person's
                    continue;
                }
                ASSERT_TRUE(allowed.count(key)) << "tick " << tick << " key '" << key << "'";
                ++pilotKeys;
                if (key == ' ') continue;
                const int player = key >= '7' || key == '0' ? 2 : 1;
                ++perPlayer[player];
                // No faster than a person's fingers, at any level.
                EXPECT_GE(tick - lastKeyAt[player], 3) << "tick " << tick;
                lastKeyAt[player] = tick;
            }
            EXPECT_LE(perPlayer[1], 1) << "tick " << tick;
            EXPECT_LE(perPlayer[2], 1) << "tick " << tick;
        }
        EXPECT_GT(pilotKeys, 20) << "the pilot hardly played";
        EXPECT_GT(outcome.game.scores[1] + outcome.game.scores[2], 0) << "nobody ever scored";
    }
}

TEST(PilotKeys, ADemonstrationClosesTheTitleAndEveryBoxAfterTwoSecondsAndAPersonsGameNever) {
    GameState game;
    ComputerPilots demonstration(game, seats(Level::normal, Level::hard), 43200, 50);
    ComputerPilots withPerson(game, seats(std::nullopt, Level::hard), 43200, 50);
    for (int wait = 1; wait <= 250; ++wait) {
        const PilotKeys shown = demonstration.tickBegins(false);
        const PilotKeys person = withPerson.tickBegins(false);
        EXPECT_EQ(person.count, 0) << "tick " << wait << " of a wait";
        const bool spaceDue = wait % 100 == 0;  // two seconds at 50 ticks a second
        ASSERT_EQ(shown.count, spaceDue ? 1 : 0) << "tick " << wait << " of a wait";
        if (spaceDue) {
            EXPECT_EQ(shown.keys[0], ' ');
        }
    }
    // A frame of play starts the count afresh.
    demonstration.tickBegins(true);
    for (int wait = 1; wait < 100; ++wait) EXPECT_EQ(demonstration.tickBegins(false).count, 0);
}

TEST(PilotReplay, AGameThePilotsPlayedReplaysFromItsKeysAloneExactly) {
    for (const Seating& seating : seatings) {
        SCOPED_TRACE(seating.name);
        const KeyScript script =
            seating.play.demonstration() ? KeyScript{} : spacesEvery(89, 30000);
        KeyScript recorded;
        HeadlessHooks hooks;
        hooks.keyJoined = [&](std::int64_t tick, char key) { recorded.push_back({tick, key}); };
        const HeadlessLimits limits = limitsOf(1234.75, 30000);
        const auto played = playHeadless(script, limits, hooks, seating.play);
        const auto replayed = playHeadless(recorded, limits);

        EXPECT_EQ(stateJson(played.summary, played.game),
                  stateJson(replayed.summary, replayed.game));
        EXPECT_TRUE(played.picture->pixels == replayed.picture->pixels);
    }
}

TEST(PilotReplay, TheSameClockPlaysTheSameGameAndAnotherClockAnotherOne) {
    const ComputerPlay play = seats(Level::normal, Level::hard);
    const auto a = playHeadless({}, limitsOf(30000, 8000), {}, play);
    const auto b = playHeadless({}, limitsOf(30000, 8000), {}, play);
    const auto c = playHeadless({}, limitsOf(30000.5, 8000), {}, play);
    EXPECT_EQ(stateJson(a.summary, a.game), stateJson(b.summary, b.game));
    EXPECT_NE(stateJson(a.summary, a.game), stateJson(c.summary, c.game));
}

// ---- Situations: one state, what each level does about it ----

// A game in play: shapes set, both missile speeds 2, nothing in flight, no boxes.
GameState inPlay() {
    GameState game;
    game.missiles[1].speed = 2;
    game.missiles[2].speed = 2;
    return game;
}

Ship ship(int x, int y, int heading, std::int16_t turn = flyStraight) {
    return Ship{static_cast<std::int16_t>(heading),
                static_cast<std::int16_t>(y),
                static_cast<std::int16_t>(x),
                no,
                turn,
                no};
}

// The first key the pilot presses while the situation stands for `frames` frames.
// The frames a level may take to act on something it sees as a bout begins: the moment it
// takes to get going, how late it sees, and its reaction.
int reactionOf(Level level) {
    const Skill skill = skillOf(level);
    return skill.openingDelay + skill.seeLate + skill.thinkEvery + skill.thinkJitter + 1;
}

std::optional<char> firstKey(const GameState& game, int player, Level level, int frames) {
    Pilot pilot(player, level, 43200);
    for (int frame = 0; frame < frames; ++frame) {
        if (const auto key = pilot.decide(game, 1)) return key;
    }
    return std::nullopt;
}

// Player 2 flies up the middle after ship 1, too far ahead for a shot, so it has no reason to
// steer but one: player 1's missile comes from the left along row 240 and strikes ship 2 in
// about twenty frames if it holds its course.
GameState missileComing() {
    GameState game = inPlay();
    game.ships[2] = ship(320, 300, 90);
    game.ships[1] = ship(320, 120, 90);
    game.ships[1].missileLive = yes;
    game.missiles[1] = Missile{0, 240, 200, 2, 0};
    return game;
}

// Whether ship 2, steering as the key says from now on, is struck by the missile: the game's
// own steps, with a shield on ship 2 to show the strike without a score box.
bool struckAfter(GameState game, std::optional<char> key) {
    test::ScriptedPlatform platform;
    MixingRandom random;
    Screen screen(platform, random);
    if (key) applyKey(game, screen, std::string(1, *key));
    game.ships[2].tinted = yes;
    for (int frame = 0; frame < 80 && game.ships[1].missileLive == yes; ++frame) {
        updateMissile(game, screen, 1);
        if (game.ships[2].tinted == no) return true;
        for (int player = 1; player <= 2; ++player) {
            turnShip(game.ships[player]);
            moveShip(game, player);
        }
    }
    return false;
}

TEST(PilotSituations, AMissileOnACollisionCourse) {
    const GameState game = missileComing();
    ASSERT_TRUE(struckAfter(game, std::nullopt)) << "the situation no longer threatens";
    struct Case {
        Level level;
        bool dodges;
    };
    for (const Case& c : {Case{Level::hard, true}, Case{Level::easy, false}}) {
        SCOPED_TRACE(nameOf(c.level));
        // Long enough for every level to see it; the key must still be in time.
        const auto key = firstKey(game, 2, c.level, 12 + reactionOf(c.level));
        if (c.dodges) {
            ASSERT_TRUE(key == '7' || key == '9') << "no turn away";
            EXPECT_FALSE(struckAfter(game, key));
        } else {
            EXPECT_EQ(key, std::nullopt) << "easy got out of the way";
        }
    }
}

TEST(PilotSituations, AnOpponentDeadAheadIsShotAtOnceByEveryLevel) {
    GameState game = inPlay();
    game.ships[1] = ship(200, 240, 0);
    game.ships[2] = ship(280, 240, 0);  // flying away at half a slow missile's speed
    struct Case {
        Level level;
        int within;  // frames: its reaction time
    };
    for (const Case& c : {Case{Level::hard, 1}, Case{Level::normal, 1}, Case{Level::easy, 1}}) {
        SCOPED_TRACE(nameOf(c.level));
        EXPECT_EQ(firstKey(game, 1, c.level, c.within + reactionOf(c.level)), '4');
    }
    // The same shot from behind a shield is no reason to hold fire.
    game.ships[2].tinted = yes;
    EXPECT_EQ(firstKey(game, 1, Level::hard, reactionOf(Level::hard)), '4');
}

TEST(PilotSituations, ABoxNearbyIsFetchedWithinTheLevelsReach) {
    // Ship 1 flies right; the opponent is down and to the right, out of any shot, so the
    // chase alone would turn it clockwise. A green box waits up and to the right.
    GameState game = inPlay();
    game.ships[1] = ship(200, 240, 0);
    game.ships[2] = ship(520, 420, 270);
    struct Case {
        int boxX, boxY;
        Level level;
        bool fetches;
    };
    for (const Case& c : {Case{280, 180, Level::hard, true}, Case{280, 180, Level::normal, true},
                          Case{280, 180, Level::easy, true}, Case{420, 60, Level::hard, true},
                          Case{420, 60, Level::normal, true}, Case{420, 60, Level::easy, false}}) {
        SCOPED_TRACE(std::string(nameOf(c.level)) + " box at " + std::to_string(c.boxX) + "," +
                     std::to_string(c.boxY));
        game.items[2] =
            BonusItem{static_cast<std::int16_t>(c.boxX), static_cast<std::int16_t>(c.boxY), yes};
        EXPECT_EQ(firstKey(game, 1, c.level, 13 + reactionOf(c.level)), c.fetches ? '1' : '3');
    }
}

TEST(PilotSituations, TheOtherShipHeadOnIsAvoided) {
    // Head on, twelve frames apart, no missile anywhere: any level turns off.
    GameState game = inPlay();
    game.ships[1] = ship(200, 240, 0);
    game.ships[2] = ship(272, 240, 180);
    for (const Level level : {Level::hard, Level::normal, Level::easy}) {
        SCOPED_TRACE(nameOf(level));
        const auto key = firstKey(game, 1, level, 8 + reactionOf(level));
        EXPECT_TRUE(key == '1' || key == '3') << "it flew straight on";
    }
}

// Two ships flying side by side, the other never steering: a pilot that only ever sees a
// chance a few frames ahead once waited for it for a whole game. Whatever it sees, within 20
// seconds with its missile free it lets one go.
TEST(PilotSituations, ASideBySideStandOffEndsInAShotAtEveryLevel) {
    GameState game = inPlay();
    game.ships[1] = ship(300, 200, 90);
    game.ships[2] = ship(340, 200, 90);
    for (const Level level : {Level::easy, Level::normal, Level::hard, Level::adaptive}) {
        SCOPED_TRACE(nameOf(level));
        Pilot pilot(2, level, 43200);
        int firedAt = -1;
        for (int frame = 0; frame < 20 * 60 + 60 && firedAt < 0; ++frame) {
            if (pilot.decide(game, 2) == '0') firedAt = frame;
        }
        EXPECT_GE(firedAt, 0) << "never fired";
    }
}

// The auto level after each point: it judges its opponent by how near their shots come and
// leans the way the points go, always between easy and hard.
TEST(PilotAuto, MovesAfterEachPointTowardsWhatKeepsTheScoreClose) {
    struct Opponent {
        const char* name;
        int apart;  // pixels their shots pass by; 0: they never fire
        int shotsAPoint;
        std::vector<int> scorers;  // who scores each point in turn
        Level endsAt;
    };
    const Opponent opponents[] = {
        {"wild shots, every point lost", 150, 2, {1, 1, 1}, Level::easy},
        {"never a shot, every point lost", 0, 0, {1, 1, 1}, Level::easy},
        {"wild shots, points shared", 150, 3, {1, 2, 1, 2}, Level::easy},
        {"grazing shots, every point won", 6, 1, {2, 2, 2}, Level::hard},
        {"grazing shots, points shared", 6, 2, {1, 2, 1, 2}, Level::hard},
        {"grazing shots, every point lost: a lead softens it", 6, 1, {1, 1, 1, 1}, Level::normal},
    };
    for (const Opponent& opponent : opponents) {
        SCOPED_TRACE(opponent.name);
        Pilot pilot(1, Level::adaptive, 43200);
        GameState game = inPlay();
        game.ships[1] = ship(320, 240, 0);
        game.ships[2] = ship(100, 100, 0);
        pilot.decide(game, 1);
        EXPECT_EQ(pilot.strengthNow(), "auto: normal");
        for (const int scorer : opponent.scorers) {
            for (int shot = 0; shot < opponent.shotsAPoint && opponent.apart > 0; ++shot) {
                game.ships[2].missileLive = yes;
                game.missiles[2].x = static_cast<std::int16_t>(320 + opponent.apart);
                game.missiles[2].y = 240;
                pilot.decide(game, 1);
                game.ships[2].missileLive = no;
                pilot.decide(game, 1);
            }
            game.scores[scorer] += 1;
            pilot.decide(game, 1);
            EXPECT_GE(pilot.strength(), 0.0f);
            EXPECT_LE(pilot.strength(), 1.0f);
        }
        EXPECT_EQ(levelNear(pilot.strength()), opponent.endsAt) << pilot.strength();
        EXPECT_EQ(pilot.strengthNow(), std::string("auto: ") + nameOf(opponent.endsAt));
    }
}

}  // namespace
}  // namespace rymd
