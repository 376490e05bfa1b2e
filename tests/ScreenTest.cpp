/*
 * These tests drive a Screen over a scripted platform and random source, then read back its
 * framebuffer, cursor and text colour. The fixture opens the screen before each test, so every
 * test starts from a fresh one. Rows and columns count from 1 and a cell is 8 pixels wide and 16
 * high, so row r, column c starts at x = (c - 1) * 8, y = (r - 1) * 16.
 */
#include <gtest/gtest.h>

#include "screen/Font.h"
#include "screen/Glyphs.h"
#include "support/Golden.h"
#include "support/TestGame.h"

namespace rymd {
namespace {

struct ScreenFixture : ::testing::Test {
    test::ScriptedPlatform platform;
    test::ScriptedRandom random;
    // Must stay below platform and random: members are initialised in the order they are declared,
    // and this one is built from both.
    Screen screen{platform, random};
    ScreenFixture() { screen.openScreen(); }
};

TEST_F(ScreenFixture, APrintedCharacterFillsItsCellGlyphInColourRestBlack) {
    screen.drawCircle(20, 24, 6, 15);  // something to paint over
    screen.setTextColour(14);
    screen.moveCursor(2, 3);
    screen.printText("A");
    const Glyph& a = glyphFor('A');
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 8; ++col) {
            // The top bit of a glyph row is its leftmost pixel: column 0 tests 0x80, column 7
            // tests 0x01.
            const bool ink = a[row] & (0x80 >> col);
            EXPECT_EQ(screen.framebuffer().at(16 + col, 16 + row), ink ? 14 : 0);
        }
    }
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 4);
}

TEST_F(ScreenFixture, TextRowGolden) {
    screen.setTextColour(7);
    screen.moveCursor(12, 24);
    screen.printText("Spelare 1: 3 Spelare 2: 1");
    screen.setTextColour(1);
    screen.moveCursor(13, 1);
    screen.printText("\x86\x84\x94 \x8f\x8e\x99 01234 Grattis!");
    // The first area follows from the cursor: column 24 gives x 184, row 12 gives y 176, and 25
    // characters of 8 pixels give the width 200.
    test::expectGolden(screen.framebuffer(), "text-row", {{184, 176, 200, 16}, {0, 192, 184, 16}});
}

TEST_F(ScreenFixture, BlocksTileWithoutGaps) {
    screen.setTextColour(4);
    screen.moveCursor(1, 1);
    screen.printText(std::string(3, fullBlock));
    screen.moveCursor(2, 1);
    // Braces make a string of these two characters; parentheses would take the first as a repeat
    // count.
    screen.printText(std::string{upperHalfBlock, lowerHalfBlock});
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 16; ++y) EXPECT_EQ(screen.framebuffer().at(x, y), 4);
    }
    for (int y = 16; y < 32; ++y) {
        EXPECT_EQ(screen.framebuffer().at(3, y), y < 24 ? 4 : 0);
        EXPECT_EQ(screen.framebuffer().at(12, y), y < 24 ? 0 : 4);
    }
}

TEST_F(ScreenFixture, TextNeverLeavesTheGridOrScrolls) {
    screen.setTextColour(15);
    screen.moveCursor(1, 79);
    screen.printText("abcdef");  // columns 79 and 80, the rest dropped
    for (int y = 0; y < Framebuffer::height; ++y) {
        for (int x = 0; x < Framebuffer::width; ++x) {
            // Column 79 starts at x = 78 * 8 = 624.
            const bool lastTwoCells = x >= 624 && y < 16;
            if (!lastTwoCells) {
                ASSERT_EQ(screen.framebuffer().at(x, y), 0) << x << "," << y;
            }
        }
    }
    EXPECT_GT(test::litPixels(screen.framebuffer()), 0);
    screen.moveCursor(30, 1);
    screen.printLine("x");
    EXPECT_EQ(screen.cursorRow(), 30);  // a line feed below the last row stays on it
    EXPECT_EQ(screen.cursorColumn(), 1);
    screen.moveCursor(99, -5);
    EXPECT_EQ(screen.cursorRow(), 30);
    EXPECT_EQ(screen.cursorColumn(), 1);
    screen.moveCursor(1, 1);
    // Enough for more than six rows of 80, yet the cursor must still be on row 1.
    screen.printText(std::string(500, 'W'));
    EXPECT_EQ(screen.cursorRow(), 1);
}

TEST_F(ScreenFixture, ClearScreenBlanksEverythingAndHomesTheCursor) {
    screen.moveCursor(5, 5);
    screen.printLine("hej");
    screen.runDraw("C4 BM 1,1 R600");
    screen.clearScreen();
    EXPECT_EQ(test::litPixels(screen.framebuffer()), 0);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ScreenFixture, TextColourAlsoColoursThePenAndCirclesInMinusOne) {
    screen.setTextColour(11);
    screen.runDraw("BM 100,100 R3");
    EXPECT_EQ(screen.framebuffer().at(103, 100), 11);
    screen.runDraw("C2");  // a colour command leaves the text colour alone
    EXPECT_EQ(screen.textColour(), 11);
    // The pen is now 2, so a circle in 11 shows that -1 means the text colour, not the pen's.
    screen.drawCircle(200, 200, 5, -1);
    EXPECT_EQ(screen.framebuffer().at(205, 200), 11);
}

TEST_F(ScreenFixture, KeysComeOutOneAtATimeAsOneCharacterTexts) {
    platform.type("q ");
    EXPECT_EQ(screen.pollKey(), "q");
    EXPECT_EQ(screen.pollKey(), " ");
    EXPECT_EQ(screen.pollKey(), "");
}

}  // namespace
}  // namespace rymd
