/*
 * Tests the two halves of ship movement: sectorStep turns a heading into a whole-pixel step, and
 * moveShip adds that step and wraps at the edges. Heading 0 points right and 90 up, where y gets
 * smaller.
 */
#include <gtest/gtest.h>

#include "combat/ShipMovement.h"

namespace rymd {
namespace {

TEST(SectorTable, EveryRowAndItsNearValues) {
    // Mostly pairs on either side of a sector's edge: 9 still gives (3, 0), 10 already (2, -1).
    // Headings just outside the circle, -2, 360 and 363, go straight right.
    const struct {
        int heading, dx, dy;
    } cases[] = {
        {0, 3, 0},    {9, 3, 0},    {10, 2, -1},   {44, 2, -1},   {45, 1, -2},   {79, 1, -2},
        {80, 0, -3},  {99, 0, -3},  {100, -1, -2}, {134, -1, -2}, {135, -2, -1}, {169, -2, -1},
        {170, -3, 0}, {189, -3, 0}, {190, -2, 1},  {224, -2, 1},  {225, -1, 2},  {248, -1, 2},
        {249, -1, 2}, {250, 0, 3},  {270, 0, 3},   {279, 0, 3},   {280, 1, 2},   {314, 1, 2},
        {315, 2, 1},  {338, 2, 1},  {339, 2, 1},   {340, 3, 0},   {360, 3, 0},   {-2, 3, 0},
        {363, 3, 0},
    };
    for (const auto& c : cases) {
        const SectorStep step = sectorStep(c.heading);
        EXPECT_EQ(step.dx, c.dx) << "heading " << c.heading;
        EXPECT_EQ(step.dy, c.dy) << "heading " << c.heading;
    }
}

TEST(MoveShip, StepsAndWrapsToTheOppositeEdgeDroppingTheRest) {
    // Positions run from 0 to 640 and 0 to 480, both ends included. Overshoot is lost: 638 + 3 =
    // 641 becomes 0, not 1. Heading 60 steps (1, -2), so 640,0 goes to 641,-2 and lands on 0,480.
    const struct {
        int heading, x, y, toX, toY;
    } cases[] = {
        {180, 300, 240, 297, 240},                          // the start poses of a bout
        {0, 340, 240, 343, 240},   {0, 638, 100, 0, 100},   // 641 wraps
        {0, 637, 100, 640, 100},                            // 640 stays
        {180, 2, 100, 640, 100},                            // -1 wraps
        {180, 3, 100, 0, 100},     {90, 100, 1, 100, 480},  // -2 wraps
        {270, 100, 478, 100, 0},                            // 481 wraps
        {270, 100, 477, 100, 480}, {60, 640, 0, 0, 480},    // both at once across the corner
        {200, 0, 480, 640, 0},
    };
    for (const auto& c : cases) {
        GameState game;
        // The ship's fields start with heading, then y before x. The casts are needed because
        // braces refuse to narrow an int.
        game.ships[2] = {static_cast<std::int16_t>(c.heading),
                         static_cast<std::int16_t>(c.y),
                         static_cast<std::int16_t>(c.x),
                         0,
                         0,
                         0};
        moveShip(game, 2);
        EXPECT_EQ(game.ships[2].x, c.toX) << c.heading << " from " << c.x << "," << c.y;
        EXPECT_EQ(game.ships[2].y, c.toY) << c.heading << " from " << c.x << "," << c.y;
        EXPECT_EQ(game.ships[2].heading, c.heading);
    }
}

}  // namespace
}  // namespace rymd
