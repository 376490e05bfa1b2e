#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "screen/DrawPen.h"
#include "screen/Numbers.h"

// placePenText and turnPenText write into one buffer rather than joining numberText strings, for
// speed; the texts must still be the game's number texts to the character, or placements would
// read differently from the strings the game once built.
namespace rymd {
namespace {

std::string builtFromNumberTexts(int x, int y) {
    if (x >= 0) return "BM" + numberText(x) + "," + numberText(y);
    return "BM 0," + numberText(y) + " BM" + numberText(x) + ",+0";
}

TEST(PlacePenText, WritesTheGamesNumberTexts) {
    const int values[] = {0,     1,       9,  10, 99,  240,  479,    639,    640,
                          12345, INT_MAX, -1, -9, -10, -640, -32768, INT_MIN};
    for (const int x : values) {
        for (const int y : values) {
            EXPECT_EQ(placePenText(x, y), builtFromNumberTexts(x, y)) << x << ", " << y;
        }
    }
}

TEST(PlacePenText, TurnTextsAreTaAndTheNumberText) {
    for (const int degrees :
         {0, 2, 9, 10, 90, 180, 358, 360, 361, -1, -90, -360, INT_MAX, INT_MIN}) {
        EXPECT_EQ(turnPenText(degrees), "Ta" + numberText(degrees)) << degrees;
    }
}

}  // namespace
}  // namespace rymd
