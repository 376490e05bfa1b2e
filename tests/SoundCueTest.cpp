/*
 * Plays single moments of the game on a TestGame and compares the cues its scripted platform
 * recorded, each paired with its tick, against a full expected list. An extra, missing, late or
 * misplaced cue therefore fails the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/BonusItems.h"
#include "combat/Hits.h"
#include "combat/Missiles.h"
#include "game/GameLoop.h"
#include "screen/MessageBox.h"
#include "screen/TitlePicture.h"
#include "support/TestGame.h"

// The game announces what a player hears at the moment it happens, and nothing else: each
// moment below gives exactly its cues, in order, in the tick it happens in.
namespace rymd {
namespace {

using test::drawGiving;
using test::TestGame;
using Heard = std::vector<std::pair<int, SoundCue>>;

// Each time the platform waits, this queues a space for the next tick, so a message box closes by
// itself but only after at least one tick. The hook refers to t, which has to stay alive and in
// place while it is set.
void closeEveryBox(TestGame& t) {
    t.platform.onWait = [&t](const Framebuffer&) {
        t.platform.later.push_back({t.platform.ticks + 1, ' '});
    };
}

TEST(SoundCues, AFireKeyCuesOnlyTheLaunchItMakes) {
    TestGame t;
    applyKey(t.game, t.screen, "4");
    applyKey(t.game, t.screen, "4");  // in flight: the key is spent, nothing is heard
    // "4" fires for player 1 and "0" for player 2; "1" fires nothing and must stay silent.
    applyKey(t.game, t.screen, "0");
    applyKey(t.game, t.screen, "1");
    EXPECT_EQ(t.platform.cues,
              (Heard{{0, {Cue::missileLaunched, 1}}, {0, {Cue::missileLaunched, 2}}}));
}

TEST(SoundCues, AMissileIsHeardLeavingOnlyWhenItsFlightEnds) {
    const struct {
        int x, heading;
        bool leaves;
    } cases[] = {{637, 0, true}, {634, 0, false}, {4, 180, true}, {6, 180, false}};
    // The field ends at 0 and 640 inclusive: 637 + 6 = 643 and 4 - 6 = -2 are out, while 634 + 6 =
    // 640 and 6 - 6 = 0 are still in.
    for (const auto& c : cases) {
        TestGame t;
        t.game.ships[2].missileLive = -1;
        // As with ships, the order is heading, y, x: the 100 is y.
        t.game.missiles[2] = {static_cast<std::int16_t>(c.heading), 100,
                              static_cast<std::int16_t>(c.x), 2, 0};
        updateMissile(t.game, t.screen, 2);  // 6 pixels a step
        const Heard expected = c.leaves ? Heard{{0, {Cue::missileLeft, 2}}} : Heard{};
        EXPECT_EQ(t.platform.cues, expected) << c.x;
    }
}

TEST(SoundCues, EachBoxIsHeardAppearingAndCollectedInItsColour) {
    const struct { int item, odds; } kinds[] = {{1, 1000}, {2, 4000}, {3, 2000}};
    for (const auto& k : kinds) {
        TestGame t;
        // The first draw makes the box appear against its odds; the next two place it at about
        // 299.5, 239.5, close to ship 1's start at 300,240.
        t.random.values = {drawGiving(1, k.odds), 299.5f / 640, 239.5f / 480};  // under ship 1
        bonusItemStep(t.game, t.screen, k.item, 1);
        bonusItemStep(t.game, t.screen, k.item, 2);  // not ship 2's to collect
        bonusItemStep(t.game, t.screen, k.item, 1);
        EXPECT_EQ(t.platform.cues,
                  (Heard{{0, {Cue::boxAppeared, k.item}}, {0, {Cue::boxPicked, k.item}}}))
            << k.item;
    }
}

TEST(SoundCues, AShieldIsHeardTakingTheHitInsteadOfTheExplosion) {
    TestGame t;
    // -1 is how the game writes true; a tinted ship has its shield up.
    t.game.ships[1].tinted = -1;
    t.game.ships[2].missileLive = -1;
    // The missile is put exactly on ship 1. The cue names the ship that was hit, though the call
    // is for missile 2.
    t.game.missiles[2].x = t.game.ships[1].x;
    t.game.missiles[2].y = t.game.ships[1].y;
    resolveHit(t.game, t.screen, 2);
    EXPECT_EQ(t.platform.cues, (Heard{{0, {Cue::shieldAbsorbed, 1}}}));
}

// The bang and the box come in the very tick of the hit, before the box waits out any tick;
// the winner is announced between them.
TEST(SoundCues, HitsCollisionsAndTheWinAreHeardBeforeTheirBoxWaits) {
    // The score is player 2's before the hit. With 4, the point from this hit decides the game,
    // which adds the winner's cue.
    const struct {
        const char* what;
        float score;
        bool collision;
        Heard heard;
    } cases[] = {
        {"a hit", 0, false, {{0, {Cue::explosion, 1}}, {0, {Cue::messageBox}}}},
        {"a collision", 0, true, {{0, {Cue::explosion, 2}}, {0, {Cue::messageBox}}}},
        {"the win",
         4,
         false,
         {{0, {Cue::explosion, 1}}, {0, {Cue::winner, 2}}, {0, {Cue::messageBox}}}},
    };
    for (const auto& c : cases) {
        TestGame t;
        closeEveryBox(t);
        t.game.scores[2] = c.score;
        // RunOver can end the call early; it is caught so that the cues up to then are still
        // compared.
        try {
            if (c.collision) {
                // Copying x is enough, as both ships start at y 240.
                t.game.ships[1].x = t.game.ships[2].x;
                checkShipCollision(t.game, t.screen, 2);
            } else {
                t.game.ships[2].missileLive = -1;
                t.game.missiles[2].x = t.game.ships[1].x;
                t.game.missiles[2].y = t.game.ships[1].y;
                resolveHit(t.game, t.screen, 2);
            }
        } catch (const RunOver&) {
        }
        EXPECT_EQ(t.platform.cues, c.heard) << c.what;
        EXPECT_GT(t.platform.ticks, 0) << c.what;  // the box did wait, after its cues
    }
}

TEST(SoundCues, EveryPassOfTheTitleIsHeardInItsOwnTickUntilASpaceEndsThem) {
    // The title has 22 passes, one a tick from tick 0. A space at tick 8 therefore lets ticks 0 to
    // 7 be heard, and one at tick 23 comes after the last pass, at tick 21.
    const struct {
        const char* what;
        std::vector<std::pair<int, char>> keys;
        int passes;
    } cases[] = {
        {"the whole reveal", {{23, ' '}}, 22},
        {"a space after the eighth pass", {{8, ' '}}, 8},
        {"a space already waiting", {{0, ' '}}, 0},
    };
    for (const auto& c : cases) {
        TestGame t;
        // Drops anything recorded while the game was being set up, so the list holds the title's
        // cues alone.
        t.platform.cues.clear();
        for (const auto& [tick, key] : c.keys) {
            if (tick == 0)
                t.platform.type(std::string(1, key));
            else
                t.platform.later.push_back({tick, key});
        }
        showTitle(t.screen);
        Heard expected;
        for (int pass = 0; pass < c.passes; ++pass) {
            // The cue's number counts down as the ticks count up: pass 0 is 22, pass 7 is 15 and
            // the last, pass 21, is 1.
            expected.push_back({pass, {Cue::titlePass, 22 - pass}});
        }
        EXPECT_EQ(t.platform.cues, expected) << c.what;
    }
}

}  // namespace
}  // namespace rymd
