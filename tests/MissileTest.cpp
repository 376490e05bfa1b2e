#include <gtest/gtest.h>

#include "combat/Missiles.h"
#include "combat/ShipMovement.h"
#include "support/TestGame.h"

namespace rymd {
namespace {

using test::TestGame;

// Player 1's missile in flight at the given pose, player 2's ship far out of reach.
struct Flight : ::testing::Test {
    TestGame t;
    Missile& m = t.game.missiles[1];
    Ship& target = t.game.ships[2];

    void fly(int heading, int x, int y, int speed, int homing = 0) {
        t.game.ships[1].missileLive = -1;
        m = {static_cast<std::int16_t>(heading), static_cast<std::int16_t>(y),
             static_cast<std::int16_t>(x), static_cast<std::int16_t>(speed),
             static_cast<std::int16_t>(homing)};
        target.x = 600;
        target.y = 20;
    }
};

TEST_F(Flight, MovesByTheSectorTableTimesItsSpeed) {
    const struct {
        int heading, speed, toX, toY;
    } cases[] = {
        {9, 2, 306, 240},   {340, 3, 309, 240}, {10, 2, 304, 238},  {339, 2, 304, 242},
        {360, 6, 318, 240}, {90, 2, 300, 234},  {250, 4, 300, 252}, {180, 5, 285, 240},
    };
    for (const auto& c : cases) {
        fly(c.heading, 300, 240, c.speed);
        updateMissile(t.game, t.screen, 1);
        EXPECT_EQ(m.x, c.toX) << c.heading << " at speed " << c.speed;
        EXPECT_EQ(m.y, c.toY) << c.heading << " at speed " << c.speed;
        EXPECT_EQ(t.game.ships[1].missileLive, -1);
    }
}

TEST_F(Flight, EndsOnlyStrictlyBeyondAnEdgeAndKeepsItsPose) {
    const struct {
        int heading, x, y, toX, toY;
        bool live;
    } cases[] = {
        {0, 634, 300, 640, 300, true},   {0, 635, 300, 641, 300, false},
        {90, 100, 5, 100, -1, false},    {90, 100, 6, 100, 0, true},
        {270, 100, 474, 100, 480, true}, {270, 100, 475, 100, 481, false},
        {180, 5, 300, -1, 300, false},
    };
    for (const auto& c : cases) {
        fly(c.heading, c.x, c.y, 2);
        updateMissile(t.game, t.screen, 1);
        EXPECT_EQ(t.game.ships[1].missileLive, c.live ? -1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(m.x, c.toX);
        EXPECT_EQ(m.y, c.toY);
        EXPECT_EQ(m.heading, c.heading);
    }
}

TEST(Bearing, ByQuadrantAndNoneWhenLevelOrStraightAbove) {
    EXPECT_NEAR(*bearingTo(200, 100, 100, 101), 180.573f, 0.001f);  // left, one pixel lower
    EXPECT_NEAR(*bearingTo(0, 100, 100, 0), 45.0f, 0.001f);
    EXPECT_NEAR(*bearingTo(100, 100, 0, 0), 135.0f, 0.001f);
    EXPECT_NEAR(*bearingTo(100, 0, 0, 100), 225.0f, 0.001f);
    EXPECT_NEAR(*bearingTo(0, 0, 100, 100), 315.0f, 0.001f);
    EXPECT_FALSE(bearingTo(10, 50, 300, 50));
    EXPECT_FALSE(bearingTo(10, 50, 10, 300));
    EXPECT_FALSE(bearingTo(10, 50, 10, 50));
}

TEST_F(Flight, HomingTurnsUnevenlyWithoutChoosingTheShortWay) {
    const struct {
        int heading, speed;
        int targetDx, targetUp;  // from the missile's position after its move
        int toHeading;
    } cases[] = {
        {100, 2, 50, 50, 97},    // bearing below: down by speed + 1
        {100, 2, -50, 50, 101},  // bearing 135 above: up by speed - 1
        {359, 6, 115, -1, 0},    // bearing 359.5: 364 is brought back to 0
        {2, 6, 57, 1, 360},      // bearing 1.005: -5 is brought back to 360
        {355, 2, 100, 18, 352},  // bearing about 10: the long way, clockwise
        {5, 2, 100, -9, 6},      // bearing about 355: the long way, counter-clockwise
        {100, 2, 0, 50, 100},    // straight above: no bearing, no turn
        {100, 2, 50, 0, 100},    // level: no turn
    };
    for (const auto& c : cases) {
        fly(c.heading, 300, 240, c.speed, 1);
        const SectorStep step = sectorStep(c.heading);
        const int afterX = 300 + step.dx * c.speed, afterY = 240 + step.dy * c.speed;
        target.x = static_cast<std::int16_t>(afterX + c.targetDx);
        target.y = static_cast<std::int16_t>(afterY - c.targetUp);
        updateMissile(t.game, t.screen, 1);
        EXPECT_EQ(m.heading, c.toHeading) << "from " << c.heading << " at speed " << c.speed;
        EXPECT_EQ(m.x, afterX);  // the move used the heading from before the turn
    }
}

TEST_F(Flight, AtTheBearingItSwingsAboutIt) {
    fly(136, 300, 240, 3, 1);
    std::vector<int> headings;
    for (int i = 0; i < 4; ++i) {
        // Keep the target at bearing 135 from wherever the missile is now.
        const SectorStep step = sectorStep(m.heading);
        target.x = static_cast<std::int16_t>(m.x + step.dx * 3 - 100);
        target.y = static_cast<std::int16_t>(m.y + step.dy * 3 - 100);
        updateMissile(t.game, t.screen, 1);
        headings.push_back(m.heading);
    }
    EXPECT_EQ(headings, (std::vector<int>{132, 134, 136, 132}));
}

TEST(Launch, CopiesTheShipsPoseAndKeepsTheUpgrades) {
    GameState game;
    game.ships[2] = {94, 17, 623, 0, 1, 0};
    game.missiles[2] = {0, 0, 0, 5, 1};
    launchMissile(game, 2);
    EXPECT_EQ(game.ships[2].missileLive, -1);
    EXPECT_EQ(game.missiles[2].heading, 94);
    EXPECT_EQ(game.missiles[2].y, 17);
    EXPECT_EQ(game.missiles[2].x, 623);
    EXPECT_EQ(game.missiles[2].speed, 5);
    EXPECT_EQ(game.missiles[2].homing, 1);
}

}  // namespace
}  // namespace rymd
