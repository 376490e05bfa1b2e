/*
 * Renders frames of a TestGame and checks single pixels, whole pictures and the poses kept between
 * frames. renderFrame draws on what the screen already shows: it erases ships and missiles at
 * their previous poses, draws the present ones and stores those poses for the next frame. Many
 * tests therefore render twice and look at what the second frame leaves. Pixels are read as (x, y)
 * and give a colour number, 0 being black.
 */
#include <gtest/gtest.h>

#include "screen/DrawPen.h"
#include "game/Renderer.h"
#include "support/Golden.h"
#include "support/TestGame.h"

namespace rymd {
namespace {

using test::TestGame;

// Each region is x, y, width and height: the columns at both edges with the bars and homing
// indicators (624 + 16 = 640), and a box around the two ships.
const std::vector<test::Region> firstFrameRegions = {
    {0, 0, 16, 84}, {624, 0, 16, 84}, {270, 220, 100, 40}};

TEST(Renderer, FirstFrameOfABoutShowsBothShipsAndTheStatus) {
    TestGame t;
    renderFrame(t.game, t.screen);
    // The erase at the zero poses, at (0, 0), leaves nothing on the cleared screen.
    test::expectGolden(t.picture(), "first-frame", firstFrameRegions);
    EXPECT_EQ(t.picture().at(300, 240), 7);  // player 1's nose, light grey
    EXPECT_EQ(t.picture().at(340, 240), 8);  // player 2's nose, dark grey
    // The frame has to leave the pen's angle at 0.
    EXPECT_EQ(t.screen.pen().angle(), 0);
}

TEST(Renderer, RemembersThePosesItDrewEvenOfMissilesNotInFlight) {
    TestGame t;
    // A missile lists its heading, then y, then x, so this one is at x 33, y 17.
    t.game.missiles[2] = {90, 17, 33, 2, 0};
    renderFrame(t.game, t.screen);
    EXPECT_EQ(t.game.prevShipPose[1].heading, 180);
    EXPECT_EQ(t.game.prevShipPose[1].x, 300);
    EXPECT_EQ(t.game.prevShipPose[1].y, 240);
    EXPECT_EQ(t.game.prevMissilePose[2].heading, 90);
    EXPECT_EQ(t.game.prevMissilePose[2].y, 17);
    EXPECT_EQ(t.game.prevMissilePose[2].x, 33);
}

TEST(Renderer, MovedShipsLeaveNoTrace) {
    TestGame t;
    renderFrame(t.game, t.screen);
    t.game.ships[1] = {90, 100, 100, 0, 0, 0};
    t.game.ships[2] = {270, 400, 500, 0, 0, 0};
    renderFrame(t.game, t.screen);
    // A second game draws the same poses on a screen that never showed the ships elsewhere, so any
    // pixel left from the old places makes the pictures differ.
    TestGame fresh;
    fresh.game.ships[1] = t.game.ships[1];
    fresh.game.ships[2] = t.game.ships[2];
    renderFrame(fresh.game, fresh.screen);
    EXPECT_TRUE(t.picture().pixels == fresh.picture().pixels);
}

TEST(Renderer, SpeedBarsLightTheirFirstSpeedMinusTwoCells) {
    for (int speed = 2; speed <= 6; ++speed) {
        TestGame t;
        t.game.missiles[1].speed = static_cast<std::int16_t>(speed);
        // The speeds run against each other, 2 beside 6 and 3 beside 5, so swapped bars would show
        // at every speed but 4.
        t.game.missiles[2].speed = static_cast<std::int16_t>(8 - speed);
        renderFrame(t.game, t.screen);
        for (int cell = 1; cell <= 4; ++cell) {
            const int y = 16 * (cell - 1);
            for (const auto& [x, s] : {std::pair{0, speed}, std::pair{632, 8 - speed}}) {
                // A lit cell has its own number as its colour. Speed 5 lights cells 1 to 3 and
                // leaves cell 4 black; speed 2 lights none and speed 6 all four.
                const int lit = cell <= s - 2 ? cell : 0;
                for (int dy = 0; dy < 16; ++dy) {
                    for (int dx = 0; dx < 8; ++dx) {
                        ASSERT_EQ(t.picture().at(x + dx, y + dy), lit)
                            << "speed " << s << " cell " << cell << " at x " << x;
                    }
                }
            }
        }
    }
}

TEST(Renderer, ABarCellGoesBlackInTheFrameAfterTheSpeedDrops) {
    TestGame t;
    t.game.missiles[1].speed = 6;
    renderFrame(t.game, t.screen);
    // Cells are 16 pixels high, so y 56 lies in cell 4 (48 to 63) and y 40 in cell 3 (32 to 47).
    EXPECT_EQ(t.picture().at(4, 56), 4);
    t.game.missiles[1].speed = 5;
    renderFrame(t.game, t.screen);
    EXPECT_EQ(t.picture().at(4, 56), 0);
    EXPECT_EQ(t.picture().at(4, 40), 3);
}

// Colour 2 is the green and 4 the red. Only player 2's missile is set homing, so the indicators at
// the two edges must differ.
TEST(Renderer, HomingIndicatorsAreGreenWhileHomingElseRed) {
    TestGame t;
    t.game.missiles[2].homing = 1;
    renderFrame(t.game, t.screen);
    // A point of each circle and the end of each plus sign's lower arm.
    EXPECT_EQ(t.picture().at(7, 73), 4);
    EXPECT_EQ(t.picture().at(5, 80), 4);
    EXPECT_EQ(t.picture().at(637, 73), 2);
    EXPECT_EQ(t.picture().at(635, 80), 2);
    t.game.missiles[2].homing = 0;
    renderFrame(t.game, t.screen);
    EXPECT_EQ(t.picture().at(637, 73), 4);
}

TEST(Renderer, ShieldedShipsChangeColourTheirMissilesDoNot) {
    TestGame t;
    for (int p = 1; p <= 2; ++p) {
        t.game.ships[p].tinted = -1;
        t.game.ships[p].missileLive = -1;
        // Placed at x 100 and 200 on y 100, clear of the ships, so each pixel checked belongs to
        // one missile alone.
        t.game.missiles[p] = {0, 100, static_cast<std::int16_t>(100 * p), 2, 0};
    }
    renderFrame(t.game, t.screen);
    EXPECT_EQ(t.picture().at(300, 240), 1);
    EXPECT_EQ(t.picture().at(340, 240), 9);
    EXPECT_EQ(t.picture().at(100, 100), 7);
    EXPECT_EQ(t.picture().at(200, 100), 8);
}

TEST(Renderer, AMissileThatLeftOverTheLeftEdgeIsErasedThere) {
    TestGame t;
    t.game.ships[1].missileLive = -1;
    t.game.missiles[1] = {180, 100, 3, 2, 0};
    renderFrame(t.game, t.screen);
    ASSERT_GT(test::litPixels(t.picture()), 0);
    t.game.missiles[1].x = -3;  // its last step took it past the edge
    t.game.ships[1].missileLive = 0;
    // This frame still erases at the stored x = 3 and only then stores -3, so a second frame is
    // needed to erase from a point off the screen.
    renderFrame(t.game, t.screen);  // erases at x = 3
    renderFrame(t.game, t.screen);  // erases at the absolute point x = -3 from now on
    EXPECT_EQ(t.game.prevMissilePose[1].x, -3);
    for (int y = 90; y < 110; ++y) {
        for (int x = 0; x < 20; ++x) ASSERT_EQ(t.picture().at(x, y), 0) << x << "," << y;
    }
}

TEST(Renderer, AMissileEraseCutsIntoTheShipUnderIt) {
    TestGame t;
    renderFrame(t.game, t.screen);
    // Player 2's missile ended its flight on player 1's path; its black outline is drawn
    // after the ships, so it bites into ship 1 frame after frame.
    t.game.prevMissilePose[2] = {.heading = 180, .y = 240, .x = 300};
    // The missile is not in flight, so only its erasing outline is drawn. With the stored and
    // present poses equal, it falls on the same place in each frame.
    t.game.missiles[2] = {180, 240, 300, 2, 0};
    renderFrame(t.game, t.screen);
    // The same pixel is player 1's nose, colour 7, in an undisturbed first frame.
    EXPECT_EQ(t.picture().at(300, 240), 0);
}

}  // namespace
}  // namespace rymd
