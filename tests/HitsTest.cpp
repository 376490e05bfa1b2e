/*
 * Missile hits and ship collisions are staged by placing ships and missiles by hand, then resolved
 * by calling one game step directly. A scoring hit or a collision opens a box that waits for a
 * key, so each test has to supply a space, either from onWait or queued beforehand. The checks
 * then read scores, poses and shields from the game and pixels from the picture. Players are
 * numbered 1 and 2, and those numbers index the ships, missiles and scores.
 */
#include <gtest/gtest.h>

#include "combat/Hits.h"
#include "combat/Missiles.h"
#include "game/GameLoop.h"
#include "support/Golden.h"
#include "support/TestGame.h"

namespace rymd {
namespace {

using test::TestGame;

// A game whose boxes are closed by a space typed a tick after each box appears, with the
// box's text read off the screen while it waits.
struct Bouts : ::testing::Test {
    TestGame t;
    // Texts are stored in the order the waits occur, so an empty list means that no box asked for
    // a key.
    std::vector<std::string> boxes;

    // The text has to be read during the wait, because the new bout clears the picture. The space
    // is queued one tick ahead of the current one; without it the wait would have no key to end
    // it.
    Bouts() {
        t.platform.onWait = [this](const Framebuffer&) {
            boxes.push_back(boxText());
            t.platform.later.push_back({t.platform.ticks + 1, ' '});
        };
    }

    // The message field of the box, read back cell by cell through the font.
    std::string boxText() const;

    // Places the shooter's missile at an offset from the opponent and marks it live with -1.
    // Heading, speed and homing keep their values, so a test that needs others must set them
    // itself.
    void aimMissile(int shooter, int dx, int dy) {
        const Ship& target = t.game.ships[opponentOf(shooter)];
        t.game.ships[shooter].missileLive = -1;
        t.game.missiles[shooter].x = static_cast<std::int16_t>(target.x + dx);
        t.game.missiles[shooter].y = static_cast<std::int16_t>(target.y + dy);
    }
};

std::string Bouts::boxText() const {
    // Compare each cell of row 12, columns 26 to 54, with the glyphs in the box colour.
    std::string text;
    // Cells are 8 by 16 pixels and counted from 1, so row 12 covers y 176 to 191 and column 26
    // covers x 200 to 207. A cell that matches no glyph adds nothing, which makes the text shorter
    // instead of leaving a gap.
    for (int column = 26; column <= 54; ++column) {
        for (int c = 32; c < 127; ++c) {
            // A new game for each candidate gives an empty picture, so the glyph is compared
            // without remains of the one before.
            TestGame probe;
            probe.screen.setTextColour(1);
            probe.screen.moveCursor(12, column);
            probe.screen.printText(std::string(1, static_cast<char>(c)));
            bool same = true;
            for (int y = 176; y < 192 && same; ++y) {
                for (int x = 8 * (column - 1); x < 8 * column && same; ++x) {
                    same = probe.picture().at(x, y) == t.picture().at(x, y);
                }
            }
            // Space is tried first, so a blank cell is settled at once. Trailing blanks are
            // stripped after the loop, while leading ones would stay in the result.
            if (same) {
                text += static_cast<char>(c);
                break;
            }
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST_F(Bouts, HitBoxReachesNinePixelsOnEachAxis) {
    // Both axes must be within 9 pixels: (9, 9) hits, but (9, 10) misses although x alone would
    // pass.
    const struct {
        int dx, dy;
        bool hits;
    } cases[] = {{-9, -9, true}, {9, 9, true},   {9, -9, true},   {0, 0, true},  {-10, 0, false},
                 {10, 0, false}, {0, 10, false}, {0, -10, false}, {9, 10, false}};
    for (const auto& c : cases) {
        TestGame fresh;
        // These fresh games do not use the fixture's onWait, so the space that closes a score box
        // is queued before the hit.
        fresh.platform.later = {{1, ' '}};
        fresh.game.ships[2] = {0, 100, 500, 0, 0, 0};
        fresh.game.ships[1].missileLive = -1;
        fresh.game.missiles[1].x = static_cast<std::int16_t>(500 + c.dx);
        fresh.game.missiles[1].y = static_cast<std::int16_t>(100 + c.dy);
        resolveHit(fresh.game, fresh.screen, 1);
        EXPECT_EQ(fresh.game.scores[1], c.hits ? 1.0f : 0.0f) << c.dx << "," << c.dy;
    }
}

TEST_F(Bouts, AScoringHitExplodesAroundTheShipShowsTheScoresAndStartsABout) {
    t.game.ships[2] = {44, 200, 500, 0, 1, 0};
    t.game.missiles[1].speed = 5;
    t.game.missiles[1].homing = 1;
    aimMissile(1, 4, -4);
    // This replaces the fixture's handler, because the explosion is visible just while the box is
    // open. It must therefore also record the text and queue the space itself.
    t.platform.onWait = [this](const Framebuffer& picture) {
        boxes.push_back(boxText());
        EXPECT_EQ(picture.at(550, 200), 4);  // circle of radius 50 around the ship
        EXPECT_EQ(picture.at(500, 151), 4);  // radius 49 above it
        // The first rectangle surrounds the box and its message field; the second is a 120-pixel
        // square centred on the ship at (500, 200).
        test::expectGolden(picture, "score-box", {{184, 160, 264, 48}, {440, 140, 120, 120}});
        t.platform.later.push_back({t.platform.ticks + 1, ' '});
    };
    resolveHit(t.game, t.screen, 1);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Spelare 1: 1 Spelare 2: 0"}));
    EXPECT_EQ(t.game.scores[1], 1.0f);
    EXPECT_EQ(t.game.ships[2].x, 340);  // the next bout has begun
    EXPECT_EQ(t.game.ships[1].missileLive, 0);
    EXPECT_EQ(test::litPixels(t.picture()), 0);
    EXPECT_EQ(t.game.missiles[1].speed, 5);  // upgrades carry over
    EXPECT_EQ(t.game.missiles[1].homing, 1);
}

TEST_F(Bouts, AShieldAbsorbsExactlyOneHit) {
    // A value of -1 in tinted means the shield is up. The hit uses up both shield and missile,
    // with no point, no box and no explosion left on the picture.
    t.game.ships[2].tinted = -1;
    aimMissile(1, 0, 0);
    resolveHit(t.game, t.screen, 1);
    EXPECT_EQ(t.game.ships[2].tinted, 0);
    EXPECT_EQ(t.game.ships[1].missileLive, 0);
    EXPECT_EQ(t.game.scores[1], 0.0f);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(test::litPixels(t.picture()), 0);

    // The absorbed hit set missileLive back to 0, so the missile has to be armed again before it
    // can score.
    aimMissile(1, 0, 0);
    resolveHit(t.game, t.screen, 1);
    EXPECT_EQ(t.game.scores[1], 1.0f);
}

TEST_F(Bouts, AShieldOutlivesABoutEndedByAHit) {
    // The shield belongs to the shooter, who wins the bout and keeps it. A collision, by contrast,
    // takes the shields of both ships.
    t.game.ships[1].tinted = -1;
    aimMissile(1, 0, 0);
    resolveHit(t.game, t.screen, 1);
    EXPECT_EQ(t.game.ships[1].tinted, -1);
}

TEST_F(Bouts, TheFifthPointShowsTheWinnerAndEndsTheGame) {
    t.game.scores[1] = 3;
    t.game.scores[2] = 4;
    aimMissile(2, -9, 9);
    // The point is added and the winner's box closed before RunOver is thrown, so the score of 5
    // can still be checked afterwards. The winner's text takes the place of the usual score box.
    EXPECT_THROW(resolveHit(t.game, t.screen, 2), RunOver);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Spelare 2 vann. Grattis!"}));
    EXPECT_EQ(t.game.scores[2], 5.0f);
}

TEST_F(Bouts, WhenBothMissilesHitInOneFrameOnlyPlayerOneScores) {
    aimMissile(1, 0, 0);
    aimMissile(2, 0, 0);
    t.game.missiles[1].heading = 90;
    t.game.missiles[2].heading = 90;
    // The missiles move before they are tested, so they start 6 pixels off and are still within
    // the 9-pixel reach after the frame. Player 1's hit is resolved first and starts a new bout,
    // so player 2's no longer counts.
    t.game.missiles[1].y = static_cast<std::int16_t>(t.game.missiles[1].y + 6);
    t.game.missiles[2].y = static_cast<std::int16_t>(t.game.missiles[2].y + 6);
    playFrame(t.game, t.screen);
    EXPECT_EQ(t.game.scores[1], 1.0f);
    EXPECT_EQ(t.game.scores[2], 0.0f);
}

TEST_F(Bouts, AMissileJustPastTheEdgeStillHits) {
    // The missile ends at x = 643, 3 pixels from the ship at 640. The hit must be tested before a
    // missile beyond the edge is dropped, or this one would be lost.
    t.game.ships[2] = {0, 100, 640, 0, 0, 0};
    t.game.ships[1].missileLive = -1;
    t.game.missiles[1] = {0, 100, 637, 2, 0};
    updateMissile(t.game, t.screen, 1);  // to x = 643, past the edge
    EXPECT_EQ(t.game.scores[1], 1.0f);
}

TEST_F(Bouts, ShipsCollideWithinFourteenPixelsOnBothAxes) {
    const struct {
        int dx, dy;
        bool collide;
    } cases[] = {{14, 14, true},  {-14, -14, true}, {0, 0, true},    {15, 0, false},
                 {-15, 0, false}, {0, 15, false},   {0, -15, false}, {14, 15, false}};
    for (const auto& c : cases) {
        TestGame fresh;
        fresh.platform.later = {{1, ' '}};
        fresh.game.ships[1] = {90, 300, 200, 0, 0, 0};
        fresh.game.ships[2] = {
            90, static_cast<std::int16_t>(300 + c.dy), static_cast<std::int16_t>(200 + c.dx), 0, 0,
            0};
        checkShipCollision(fresh.game, fresh.screen, 1);
        // Ship 1 is placed at x = 200 and a new bout puts it at 300, so its position tells whether
        // a collision was found.
        EXPECT_EQ(fresh.game.ships[1].x == 300, c.collide) << c.dx << "," << c.dy;
    }
}

TEST_F(Bouts, ACollisionCostsBothShieldsButNoPointAndExplodesOnTheStepper) {
    // The score and missile speed differ from their starting values, so a collision that reset the
    // whole game instead of the bout would be noticed.
    t.game.scores[1] = 2;
    t.game.missiles[2].speed = 6;
    t.game.ships[1] = {0, 100, 100, 0, 0, -1};
    t.game.ships[2] = {0, 110, 110, 0, 0, -1};
    t.platform.onWait = [this](const Framebuffer& picture) {
        boxes.push_back(boxText());
        EXPECT_EQ(picture.at(160, 110), 4);  // centred on ship 2, whose step found it
        // This point lies 50 pixels left of ship 1 and would be lit if the explosion were centred
        // there.
        EXPECT_EQ(picture.at(50, 100), 0);
        t.platform.later.push_back({t.platform.ticks + 1, ' '});
    };
    checkShipCollision(t.game, t.screen, 2);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Spelare 1: 2 Spelare 2: 0"}));
    EXPECT_EQ(t.game.ships[1].tinted, 0);
    EXPECT_EQ(t.game.ships[2].tinted, 0);
    EXPECT_EQ(t.game.scores[1], 2.0f);
    EXPECT_EQ(t.game.missiles[2].speed, 6);
    EXPECT_EQ(t.game.ships[2].x, 340);
}

TEST_F(Bouts, TheSteppingShipLeavesItsFreshPoseRightAfterACollision) {
    t.game.ships[1] = {90, 100, 100, 0, 0, 0};
    t.game.ships[2] = {90, 105, 105, 0, 0, 0};
    // The collision starts a new bout in the middle of the step, and the step then carries on with
    // the new pose. Ship 1 moves from 300 to 297, while ship 2 stays at its start.
    playerStep(t.game, t.screen, 1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(t.game.ships[1].x, 297);
    EXPECT_EQ(t.game.ships[2].x, 340);
}

TEST(Texts, ScoreAndWinnerTexts) {
    GameState game;
    game.scores[1] = 3;
    game.scores[2] = 1;
    EXPECT_EQ(scoreText(game), "Spelare 1: 3 Spelare 2: 1");
    // Scores are floating-point values but are written without decimals, which keeps the text at
    // 25 characters, within the 29 columns that boxText() reads.
    EXPECT_EQ(scoreText(game).size(), 25u);
    EXPECT_EQ(winnerText(2), "Spelare 2 vann. Grattis!");
    EXPECT_EQ(winnerText(2).size(), 24u);
}

}  // namespace
}  // namespace rymd
