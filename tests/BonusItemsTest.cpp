/*
 * Drives bonusItemStep with scripted random values and checks the item record, the player's
 * upgrades and the pixels on the screen. One call handles one item for one player: an absent item
 * may be placed, a present one is tested against that player's ship. An item placed by one call
 * can therefore be collected by the next at the earliest, which is why several tests make the same
 * call twice. Ship positions come from the start of a bout unless a test moves them.
 */
#include <gtest/gtest.h>

#include "combat/BonusItems.h"
#include "state/Bout.h"
#include "game/GameLoop.h"
#include "support/Golden.h"
#include "support/TestGame.h"

namespace rymd {
namespace {

using test::drawGiving;
using test::TestGame;

// Random values that place an item at (x, y).
void queueSpawnAt(test::ScriptedRandom& random, int odds, int x, int y) {
    // The order of the three values matters: first the roll that decides whether an item appears,
    // then its column, then its row.
    random.values.push_back(drawGiving(1, odds));
    // Half a step is added so that float rounding cannot tip the value into a neighbouring column:
    // for x = 300 it is 299.5 / 640, which scales back to 299.5, and dropping the fraction and
    // adding 1 gives 300.
    random.values.push_back((static_cast<float>(x - 1) + 0.5f) / 640);
    random.values.push_back((static_cast<float>(y - 1) + 0.5f) / 480);
}

TEST(BonusItems, AnItemAppearsInItsColourAndIsCollectedOnlyInALaterBlock) {
    TestGame t;
    queueSpawnAt(t.random, 1000, 300, 240);  // right under ship 1
    bonusItemStep(t.game, t.screen, 1, 1);
    EXPECT_EQ(t.game.items[1].active, -1);
    EXPECT_EQ(t.game.items[1].x, 300);
    EXPECT_EQ(t.game.items[1].y, 240);
    EXPECT_EQ(t.game.missiles[1].speed, 2);
    EXPECT_EQ(t.picture().at(300, 240), 4);
    // The box reaches 5 pixels up and left of the item's position, so this is its opposite corner.
    EXPECT_EQ(t.picture().at(295, 235), 4);

    bonusItemStep(t.game, t.screen, 1, 1);
    EXPECT_EQ(t.game.items[1].active, 0);
    EXPECT_EQ(t.game.missiles[1].speed, 3);
    EXPECT_EQ(test::litPixels(t.picture()), 0);  // erased in black
}

TEST(BonusItems, EachKindDrawsInItsColourAndGivesItsUpgrade) {
    const struct {
        int item, odds;
        std::uint8_t colour;
    } kinds[] = {{1, 1000, 4}, {2, 4000, 2}, {3, 2000, 1}};
    for (const auto& k : kinds) {
        TestGame t;
        // Ship 2 is at (340, 240), so the item lies 5 columns and 4 rows from its nose, within
        // reach for the second call.
        queueSpawnAt(t.random, k.odds, 345, 244);
        bonusItemStep(t.game, t.screen, k.item, 2);
        EXPECT_EQ(t.picture().at(345, 244), k.colour) << k.item;
        bonusItemStep(t.game, t.screen, k.item, 2);
        EXPECT_EQ(t.game.items[k.item].active, 0);
        EXPECT_EQ(t.game.missiles[2].speed, k.item == 1 ? 3 : 2);
        EXPECT_EQ(t.game.missiles[2].homing, k.item == 2 ? 1 : 0);
        EXPECT_EQ(t.game.ships[2].tinted, k.item == 3 ? -1 : 0);
        EXPECT_EQ(t.game.ships[1].tinted, 0);
    }
}

TEST(BonusItems, ThePickUpBoxIsFourteenWideAndNineHighEachWay) {
    // The limits themselves still collect and one pixel more does not. The last case is within
    // reach across but not down, so both distances have to fit.
    const struct {
        int dx, dy;
        bool collected;
    } cases[] = {{14, 9, true},   {-14, -9, true}, {0, 0, true},    {15, 0, false},
                 {-15, 0, false}, {0, 10, false},  {0, -10, false}, {14, 10, false}};
    for (const auto& c : cases) {
        TestGame t;
        t.game.items[2] = {200, 200, -1};
        t.game.ships[1].x = static_cast<std::int16_t>(200 + c.dx);
        t.game.ships[1].y = static_cast<std::int16_t>(200 + c.dy);
        bonusItemStep(t.game, t.screen, 2, 1);
        EXPECT_EQ(t.game.items[2].active, c.collected ? 0 : -1) << c.dx << "," << c.dy;
    }
}

TEST(BonusItems, OnlyTheSteppingPlayersShipCollects) {
    TestGame t;
    t.game.items[3] = {340, 240, -1};  // under ship 2
    bonusItemStep(t.game, t.screen, 3, 1);
    EXPECT_EQ(t.game.items[3].active, -1);
    bonusItemStep(t.game, t.screen, 3, 2);
    EXPECT_EQ(t.game.items[3].active, 0);
    EXPECT_EQ(t.game.ships[2].tinted, -1);
}

TEST(BonusItems, UpgradesDoNotAddUpButTheItemIsStillErased) {
    TestGame t;
    t.game.missiles[1].speed = 6;
    t.game.missiles[1].homing = 1;
    t.game.ships[1].tinted = -1;
    for (int k = 1; k <= 3; ++k) {
        t.game.items[k] = {300, 240, -1};
        // The box is drawn first, since the item was set by hand and a blank picture would prove
        // nothing about erasing.
        t.screen.runDraw("C15 BM 300,240");
        t.screen.runDraw(t.game.itemShape);
        bonusItemStep(t.game, t.screen, k, 1);
        EXPECT_EQ(t.game.items[k].active, 0);
        EXPECT_EQ(test::litPixels(t.picture()), 0);
    }
    EXPECT_EQ(t.game.missiles[1].speed, 6);
    EXPECT_EQ(t.game.missiles[1].homing, 1);
    EXPECT_EQ(t.game.ships[1].tinted, -1);
}

TEST(BonusItems, AnItemAtTheFarCornerIsStillCollectable) {
    TestGame t;
    queueSpawnAt(t.random, 2000, 640, 480);
    bonusItemStep(t.game, t.screen, 3, 1);
    EXPECT_EQ(t.game.items[3].x, 640);
    EXPECT_EQ(t.game.items[3].y, 480);
    EXPECT_EQ(t.picture().at(635, 475), 1);
    // The ship is 10 columns and 5 rows away from the item.
    t.game.ships[1].x = 630;
    t.game.ships[1].y = 475;
    bonusItemStep(t.game, t.screen, 3, 1);
    EXPECT_EQ(t.game.items[3].active, 0);
}

TEST(BonusItems, PresentItemsDrawNothingAndAbsentOnesNeverTestPickUp) {
    TestGame t;
    t.game.items[1] = {300, 240, -1};
    t.random.values = {drawGiving(1, 1000)};
    t.game.ships[1].x = 100;
    bonusItemStep(t.game, t.screen, 1, 1);
    EXPECT_EQ(t.random.draws, 0);

    t.game.items[2] = {100, 240, 0};  // absent, though the ship is on its old spot
    bonusItemStep(t.game, t.screen, 2, 1);
    // One draw is the roll alone; an item that appeared would have drawn its column and row as
    // well.
    EXPECT_EQ(t.random.draws, 1);
    EXPECT_EQ(t.game.missiles[1].homing, 0);
}

TEST(BonusItems, ANewBoutClearsEveryItem) {
    TestGame t;
    for (int k = 1; k <= 3; ++k) t.game.items[k] = {50, 50, -1};
    startBout(t.game, t.screen);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(t.game.items[k].active, 0);
    EXPECT_EQ(t.game.items[1].x, 50);  // the stale position stays, meaning nothing
}

}  // namespace
}  // namespace rymd
