/*
 * Plays showTitle on a test game with scripted keys and compares the screen, cell by cell, with
 * the finished title drawn in characters. The reveal makes 22 passes of one tick each, numbered
 * from 22 down to 1, so the tick count tells how far it came. The keys decide the rest: a space
 * ends the title before, during or after the reveal, and other keys are dropped. The last test
 * looks at the picture's data without showing it.
 */
#include <gtest/gtest.h>

#include "screen/Glyphs.h"
#include "screen/TitlePicture.h"
#include "support/Golden.h"
#include "support/TestGame.h"

namespace rymd {
namespace {

// The text grid as the player sees it, a character a cell: '#' for a red block, '.' for a
// black cell, '?' for anything else (a cell that is not one solid colour, say).
std::vector<std::string> cells(const Framebuffer& picture, int rows) {
    std::vector<std::string> grid;
    for (int row = 1; row <= rows; ++row) {
        std::string line;
        for (int column = 1; column <= 80; ++column) {
            // Grid positions count from 1 and pixels from 0: row 5, column 9 starts at pixel
            // 64,64.
            const int x0 = 8 * (column - 1), y0 = 16 * (row - 1);
            const std::uint8_t colour = picture.at(x0, y0);
            bool solid = true;
            for (int y = y0; y < y0 + 16; ++y) {
                // All 128 pixels are compared with the cell's top left one, so a single stray
                // pixel makes the cell count as mixed.
                for (int x = x0; x < x0 + 8; ++x) solid = solid && picture.at(x, y) == colour;
            }
            // Solidity is tested first; otherwise a mixed cell with a red or black corner would
            // pass for a whole one.
            line += !solid ? '?' : colour == 4 ? '#' : colour == 0 ? '.' : '?';
        }
        grid.push_back(line);
    }
    return grid;
}

// Rows 1 to 22 of the finished title, so row n is at index n - 1. The cut-short reveals are worked
// out from it too.
const std::vector<std::string> fullTitle = {
    "................................................................................",
    "................................................................................",
    "................................................................................",
    "................................................................................",
    "........#######...##....##..##....##..######....................................",
    "........##....##..##....##..###..###..##...##...................................",
    "........##....##...##..##...########..##....##..................................",
    "........#######.....####....##.##.##..##....##..................................",
    "........##.##........##.....##....##..##....##..................................",
    "........##..##.......##.....##....##..##....##..................................",
    "........##...##......##.....##....##..##...##...................................",
    "........##....##.....##.....##....##..######....................................",
    "................................................................................",
    "................................................................................",
    "...######....##....##..########..##........##...................................",
    "...##...##...##....##..##........##........##...................................",
    "...##....##..##....##..##........##........##...................................",
    "...##....##..##....##..######....##........##...................................",
    "...##....##..##....##..##........##........##...................................",
    "...##....##..##....##..##........##........##...................................",
    "...##...##...##....##..##........##........##...................................",
    "...######.....######...########..########..########.............................",
};

TEST(Title, TheFullRevealShowsTheNameAndWaitsForTheSpaceBar) {
    test::TestGame t;
    t.screen.clearScreen();
    // Each key comes with the tick at which it arrives. The passes use up ticks 1 to 22, so 'a'
    // and 'q' each cost one more tick of waiting and the space at 25 ends it.
    t.platform.later = {{23, 'a'}, {24, 'q'}, {25, ' '}};
    showTitle(t.screen);
    EXPECT_EQ(cells(t.picture(), 22), fullTitle);
    EXPECT_EQ(t.platform.ticks, 25);  // 22 passes, then two keys that are not the space
    // Pixel row 352 is where text row 23 starts; from there down the screen must stay black.
    for (int y = 22 * 16; y < Framebuffer::height; ++y) {
        for (int x = 0; x < Framebuffer::width; ++x) ASSERT_EQ(t.picture().at(x, y), 0);
    }
}

TEST(Title, ASpaceAlreadyWaitingSkipsTheReveal) {
    test::TestGame t;
    t.screen.clearScreen();
    // Typed before the title starts, so it is read before the first pass and nothing is drawn.
    t.platform.type(" ");
    showTitle(t.screen);
    EXPECT_EQ(test::litPixels(t.picture()), 0);
    EXPECT_EQ(t.platform.ticks, 0);
}

TEST(Title, AnotherKeyWaitingIsDroppedAndTheRevealRuns) {
    test::TestGame t;
    t.screen.clearScreen();
    t.platform.type("x");
    // The 'x' is used up before the reveal and no further key is scripted, so the closing wait for
    // a space can only end in this exception. By then all 22 passes have been shown.
    EXPECT_THROW(showTitle(t.screen), test::WaitingForever);
    EXPECT_EQ(t.platform.ticks, 22);
    EXPECT_EQ(cells(t.picture(), 22), fullTitle);
}

TEST(Title, ASpaceBetweenPassesEndsTheRevealWhereItStands) {
    for (const int lastPass : {22, 15, 1}) {
        test::TestGame t;
        t.screen.clearScreen();
        // Pass 22 ends at tick 1, pass 15 at tick 8 and pass 1 at tick 22, hence 23 - lastPass.
        t.platform.later = {{23 - lastPass, ' '}};  // read right after pass lastPass
        showTitle(t.screen);
        EXPECT_EQ(t.platform.ticks, 23 - lastPass);
        // Rows below lastPass are already final, while those from 1 to lastPass all repeat row
        // lastPass. Stopped after pass 15, rows 1 to 15 show the top edge of the lower word; after
        // pass 1, row 1 is copied onto itself and the title is complete.
        std::vector<std::string> expected = fullTitle;
        for (int row = 1; row <= lastPass; ++row) {
            // Columns 4 to 58 carry copies of picture row lastPass.
            expected[row - 1].replace(3, 55, fullTitle[lastPass - 1].substr(3, 55));
        }
        EXPECT_EQ(cells(t.picture(), 22), expected) << "ended after pass " << lastPass;
    }
}

TEST(Title, ThePictureIsRedInsideItsFrameAndBlackElsewhere) {
    // Row 0 and column 0 exist in the array although the screen counts from 1, so they are checked
    // to be empty as well. Column 51 is where the lower word's last letter ends.
    const TitlePicture picture = titlePicture();
    for (int row = 0; row <= 30; ++row) {
        for (int column = 0; column <= 80; ++column) {
            const float cell = picture[row][column];
            const bool inside = row >= 5 && row <= 22 && column >= 4 && column <= 51;
            EXPECT_TRUE(cell == 0 || (cell == 4 && inside)) << row << "," << column;
        }
    }
}

}  // namespace
}  // namespace rymd
