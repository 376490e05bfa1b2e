#include <gtest/gtest.h>

#include "game/GameLoop.h"
#include "support/TestGame.h"

namespace rymd {
namespace {

using test::drawGiving;
using test::TestGame;

TEST(KeyTable, EachKeyActsOnItsOwnPlayerWhicheverStepReadsIt) {
    const struct {
        char key;
        int ship;
        std::int16_t turn;
    } cases[] = {{'1', 1, 1}, {'3', 1, 2}, {'7', 2, 1}, {'9', 2, 2}};
    for (const auto& c : cases) {
        for (const int stepper : {1, 2}) {
            TestGame t;
            t.platform.type(std::string(1, c.key));
            playerStep(t.game, t.screen, stepper);
            EXPECT_EQ(t.game.ships[c.ship].turn, c.turn) << c.key << " read by " << stepper;
            // With ships numbered 1 and 2, 3 - ship is the other one, which must not react.
            EXPECT_EQ(t.game.ships[3 - c.ship].turn, 0) << c.key;
            EXPECT_EQ(t.game.polledKey, std::string(1, c.key));
        }
    }
}

TEST(KeyTable, StraightKeysEndTheTurn) {
    TestGame t;
    t.game.ships[1].turn = 1;
    t.game.ships[2].turn = 2;
    t.platform.type("28");
    // A step reads one key, so two keys take two steps; both are player 1's, though the 8 steers
    // ship 2.
    playerStep(t.game, t.screen, 1);
    playerStep(t.game, t.screen, 1);
    EXPECT_EQ(t.game.ships[1].turn, 0);
    EXPECT_EQ(t.game.ships[2].turn, 0);
}

TEST(KeyTable, PlayerTwosSteeringReadInPlayerOnesStepTurnsInTheSameFrame) {
    TestGame t;
    t.platform.type("7");
    playFrame(t.game, t.screen);
    EXPECT_EQ(t.game.ships[2].heading, 2);  // turned in its own step of this frame
    EXPECT_EQ(t.game.ships[1].heading, 180);

    TestGame u;
    // The x uses up player 1's read. The 1 then sets turn after ship 1 has had its step, so its
    // heading stays 180 until the next frame makes it 182.
    u.platform.type("x1");  // player 2's step reads the 1: player 1 turns next frame
    playFrame(u.game, u.screen);
    EXPECT_EQ(u.game.ships[1].heading, 180);
    EXPECT_EQ(u.game.ships[1].turn, 1);
    playFrame(u.game, u.screen);
    EXPECT_EQ(u.game.ships[1].heading, 182);
}

TEST(KeyTable, OnlyALowerCaseQEndsTheGame) {
    TestGame t;
    t.platform.type("Q");
    // Were Q to end the game, RunOver would escape here and fail the test. The step also empties
    // the queue, so the next one reads q.
    playerStep(t.game, t.screen, 1);
    t.platform.type("q");
    EXPECT_THROW(playerStep(t.game, t.screen, 2), RunOver);
}

TEST(KeyTable, OtherKeysAndNoKeyChangeNothing) {
    TestGame t;
    t.game.ships[1].turn = 1;
    t.platform.type("5 aQ");
    // Four steps use up the four keys and the last two find none, which is why polledKey ends up
    // empty.
    for (int i = 0; i < 6; ++i) playerStep(t.game, t.screen, 2);
    EXPECT_EQ(t.game.ships[1].turn, 1);
    EXPECT_EQ(t.game.ships[2].turn, 0);
    EXPECT_EQ(t.game.ships[1].missileLive, 0);
    EXPECT_EQ(t.game.ships[2].missileLive, 0);
    EXPECT_EQ(t.game.polledKey, "");
}

TEST(FireKeys, LaunchAtOnceAndAreSwallowedWhileInFlight) {
    TestGame t;
    t.platform.type("0");  // player 2's fire, read in player 1's step
    playerStep(t.game, t.screen, 1);
    EXPECT_EQ(t.game.ships[2].missileLive, -1);
    EXPECT_EQ(t.game.missiles[2].x, 340);
    EXPECT_EQ(t.game.missiles[2].heading, 0);
    playerStep(t.game, t.screen, 2);  // its first flight step in the same frame
    EXPECT_EQ(t.game.missiles[2].x, 346);

    t.platform.type("0");  // in flight: consumed, nothing happens
    // A second launch would put x back to 340. Missile 2 does not fly in player 1's step, so 346
    // shows that nothing happened.
    playerStep(t.game, t.screen, 1);
    EXPECT_EQ(t.game.missiles[2].x, 346);
    EXPECT_TRUE(t.platform.keys.empty());
}

TEST(Turning, BothZeroAndThreeSixtyAreVisited) {
    Ship ship{};
    ship.heading = 356;
    ship.turn = 1;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        turnShip(ship);
        seen.push_back(ship.heading);
    }
    // 0 and 360 are separate headings, so passing north costs one extra step in either direction.
    EXPECT_EQ(seen, (std::vector<int>{358, 360, 0, 2}));
    ship.turn = 2;
    seen.clear();
    for (int i = 0; i < 5; ++i) {
        turnShip(ship);
        seen.push_back(ship.heading);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 360, 358, 356, 354}));
}

TEST(Turning, AShipKeepsItsSteeringWithoutKeys) {
    TestGame t;
    t.game.ships[1].turn = 2;
    for (int i = 0; i < 100; ++i) playerStep(t.game, t.screen, 1);
    // From 180, 90 steps reach 0, the 91st gives 360 and the last 9 take off 18, leaving 342.
    EXPECT_EQ(t.game.ships[1].heading, 342);  // 0 and 360 take a step each on the way
}

TEST(Decay, RollsTwiceAStepWithOneAsTheComparedValue) {
    TestGame t;
    t.game.missiles[1].homing = 1;
    t.game.missiles[1].speed = 4;
    // The first draw decides homing and the second speed; 0 and 2 are the neighbours of the value
    // that counts.
    t.random.values = {drawGiving(0, 1500), drawGiving(2, 1500)};
    playerStep(t.game, t.screen, 1);
    EXPECT_EQ(t.game.missiles[1].homing, 1);  // 0 and 2 are not 1
    EXPECT_EQ(t.game.missiles[1].speed, 4);

    t.random.values = {drawGiving(1, 1500), drawGiving(1, 1500)};
    playerStep(t.game, t.screen, 1);
    EXPECT_EQ(t.game.missiles[1].homing, 0);
    EXPECT_EQ(t.game.missiles[1].speed, 3);
    EXPECT_EQ(t.game.missiles[2].speed, 2);  // only the stepping player's missile

    t.game.missiles[1].speed = 2;
    t.random.values = {drawGiving(1, 1500), drawGiving(1, 1500)};
    playerStep(t.game, t.screen, 1);
    EXPECT_EQ(t.game.missiles[1].speed, 2);  // the floor holds
}

TEST(Decay, TheStepReseedsFromTheClockBeforeItsDrawsInAFixedOrder) {
    TestGame t;
    t.platform.clock = 1000.25;
    // homing, speed, red spawn (hit) and its position, green spawn (miss), blue spawn (hit)
    // and its position.
    t.random.values = {0.5f,  0.5f, drawGiving(1, 1000), 0.25f, 0.5f, 0.0f, drawGiving(1, 2000),
                       0.75f, 0.75f};
    playerStep(t.game, t.screen, 2);
    ASSERT_EQ(t.random.seeds.size(), 1u);
    EXPECT_EQ(t.random.seeds[0], static_cast<double>(1000.25f));
    EXPECT_EQ(t.random.draws, 9);
    EXPECT_EQ(t.game.items[1].active, -1);
    // The draws scale to the 640 by 480 screen and count from 1: 0.25 * 640 + 1 = 161 and 0.5 *
    // 480 + 1 = 241.
    EXPECT_EQ(t.game.items[1].x, 161);
    EXPECT_EQ(t.game.items[1].y, 241);
    EXPECT_EQ(t.game.items[2].active, 0);
    EXPECT_EQ(t.game.items[3].active, -1);
    EXPECT_EQ(t.game.items[3].x, 481);
    EXPECT_EQ(t.game.items[3].y, 361);
}

TEST(StartUp, TheFirstBoutStartsWithSpeedTwoAndNothingElse) {
    test::ScriptedPlatform platform;
    test::ScriptedRandom random;
    Screen screen(platform, random);
    GameState game;
    platform.type(" ");  // skips the title
    startUp(game, screen);
    EXPECT_EQ(game.shipShape, "H7 D5 H10 D25 E10 D5 E7");
    EXPECT_EQ(game.missileShape, "F1 G1 E1 L7 H1 F1 G1");
    EXPECT_EQ(game.itemShape, "BM-5,-5 R5 D5 L5 U5 BM-1,-1 M+7,+7 BU7 M-7,+7");
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(game.missiles[p].speed, 2);
        EXPECT_EQ(game.missiles[p].homing, 0);
        EXPECT_EQ(game.ships[p].y, 240);
        EXPECT_EQ(game.ships[p].turn, 0);
        EXPECT_EQ(game.scores[p], 0.0f);
    }
    EXPECT_EQ(game.ships[1].x, 300);
    EXPECT_EQ(game.ships[1].heading, 180);
    EXPECT_EQ(game.ships[2].x, 340);
    EXPECT_EQ(game.ships[2].heading, 0);
    // The space is queued before startUp runs, so the title ends without waiting a single tick.
    EXPECT_EQ(platform.ticks, 0);
}

}  // namespace
}  // namespace rymd
