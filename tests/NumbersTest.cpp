#include <gtest/gtest.h>

#include <cmath>

#include "screen/Numbers.h"

namespace rymd {
namespace {

TEST(NumberText, BlankBeforeNonNegativeMinusBeforeNegative) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, " 0"},  {5, " 5"},          {300, " 300"},
                 {-4, "-4"}, {-32768, "-32768"}, {32767, " 32767"}};
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, WholeSinglesCarryNoPoint) {
    EXPECT_EQ(numberText(3.0f), " 3");
    EXPECT_EQ(numberText(0.0f), " 0");
    EXPECT_EQ(numberText(-2.0f), "-2");
    EXPECT_EQ(numberText(2.5f), " 2.5");
    EXPECT_EQ(numberText(-0.25f), "-0.25");
}

TEST(RoundToInt, HalvesGoToTheEvenNeighbour) {
    const struct {
        float value;
        int rounded;
    } cases[] = {{24.5f, 24},         {25.5f, 26},   {-0.5f, 0},      {-1.5f, -2},
                 {0.49f, 0},          {0.51f, 1},    {40.0f, 40},     {41.0f - 16.5f, 24},
                 {41.0f - 15.5f, 26}, {1e9f, 32767}, {-1e9f, -32768}, {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(roundToInt(c.value), c.rounded) << c.value;
}

TEST(FloorOf, LargestWholeNumberNotAbove) {
    const struct {
        float value;
        float floor;
    } cases[] = {{1.999f, 1}, {1.0f, 1}, {0.9999f, 0}, {-0.5f, -1}, {639.99994f, 639}};
    for (const auto& c : cases) EXPECT_EQ(floorOf(c.value), c.floor) << c.value;
}

}  // namespace
}  // namespace rymd
