/*
 * Checks how lines are centred, how a message is fitted to its row, and how the box waits for a
 * space. Keys typed beforehand are already waiting when the box opens, while those in `later`
 * arrive at their ticks, so a test decides what the box meets. Without a later space the wait ends
 * in test::WaitingForever.
 */
#include <gtest/gtest.h>

#include "screen/Glyphs.h"
#include "screen/MessageBox.h"
#include "support/Golden.h"
#include "support/TestGame.h"

namespace rymd {
namespace {

using test::TestGame;

TEST(PrintCentered, StartsAtFortyOneLessHalfTheLengthHalvesToEven) {
    // The rounding comes after the subtraction: 41 - 16.5 is 24.5 and goes to 24, but 41 - 15.5 is
    // 25.5 and goes to 26.
    const struct {
        std::size_t length;
        int column;
    } cases[] = {{33, 24}, {32, 25}, {31, 26}, {25, 28}, {24, 29},
                 {80, 1},  {0, 41},  {1, 40},  {100, 1}};  // too long to centre: held to column 1,
                                                           // never off the screen
    for (const auto& c : cases) {
        TestGame t;
        printCentered(t.screen, 12, std::string(c.length, 'x'));
        // The cursor stops just past the text, at 81 when the row is full.
        EXPECT_EQ(t.screen.cursorColumn(), std::min<int>(c.column + c.length, 81)) << c.length;
        EXPECT_EQ(t.screen.cursorRow(), 12);
        if (c.length > 0) {
            // Cells are 8 by 16 pixels and counted from 1, so column 24 of row 12 is looked at in
            // pixel 187,184, inside the first x.
            EXPECT_NE(t.picture().at(8 * (c.column - 1) + 3, 16 * 11 + 8), 0) << c.length;
        }
    }
}

TEST(MessageRow, CutOrFilledToTwentyNineCharacters) {
    const std::string block(1, fullBlock);
    EXPECT_EQ(messageRow(""), block + std::string(31, ' ') + block);
    EXPECT_EQ(messageRow("Spelare 1: 3 Spelare 2: 1"),
              block + " Spelare 1: 3 Spelare 2: 1     " + block);
    // Forty characters are cut to 29, leaving nine of the b's.
    EXPECT_EQ(messageRow(std::string(20, 'a') + std::string(20, 'b')),
              block + " " + std::string(20, 'a') + std::string(9, 'b') + " " + block);
    EXPECT_EQ(messageRow(std::string(40, 'x')).size(), 33u);
}

TEST(MessageBox, FramedInBlueOverRowsElevenToThirteen) {
    TestGame t;
    t.platform.later = {{1, ' '}};
    // Compared during the wait, while the box is up: x 184 is column 24, and 264 by 48 pixels are
    // 33 columns by 3 rows.
    t.platform.onWait = [](const Framebuffer& picture) {
        test::expectGolden(picture, "message-box-winner", {{184, 160, 264, 48}});
    };
    showMessageBox(t.screen, "Spelare 2 vann. Grattis!");
    EXPECT_EQ(t.screen.textColour(), 7);
}

TEST(MessageBox, LongMessagesKeepTheFrameInColumnFiftySix) {
    TestGame t;
    t.platform.later = {{1, ' '}};
    showMessageBox(t.screen, std::string(40, 'W'));
    for (int y = 160; y < 208; ++y) {
        EXPECT_EQ(t.picture().at(447, y), 1) << y;  // the right edge, last pixel column 56
        EXPECT_EQ(t.picture().at(448, y), 0) << y;
    }
}

TEST(MessageBox, KeysAlreadyWaitingAreThrownAwayAndOnlyALaterSpaceCloses) {
    TestGame t;
    t.platform.type(" q 7 ");
    t.platform.later = {{1, 'q'}, {2, 'x'}, {3, ' '}, {4, '4'}};
    showMessageBox(t.screen, "");
    EXPECT_EQ(t.platform.ticks, 3);  // closed by the space of tick 3, nothing earlier
    // The q and x were taken and dropped; the 4 was due only after the box had closed.
    EXPECT_TRUE(t.platform.keys.empty());
}

TEST(MessageBox, WaitsWithoutEndForASpace) {
    TestGame t;
    t.platform.type("   ");
    EXPECT_THROW(showMessageBox(t.screen, "x"), test::WaitingForever);
    EXPECT_EQ(t.platform.waits, 1);
}

}  // namespace
}  // namespace rymd
