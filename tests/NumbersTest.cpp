/*
 * Tables of inputs and exact results pin three conversions: numbers to text, singles to the
 * nearest int, and singles to the whole number at or below. The checks do not stop the test, so
 * one bad row leaves the others to run, and its input is printed with the failure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "screen/Numbers.h"

namespace rymd {
namespace {

TEST(NumberText, BlankBeforeNonNegativeMinusBeforeNegative) {
    // The lowest int is written -2147483647 - 1, because 2147483648 alone does not fit an int and
    // the minus applies only after the literal is read.
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, " 0"},
                 {5, " 5"},
                 {300, " 300"},
                 {-4, "-4"},
                 {-32768, "-32768"},
                 {32767, " 32767"},
                 // the widest, which fill the writer's room exactly
                 {2147483647, " 2147483647"},
                 {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// Negative zero gets the blank, not the minus. A third stops after seven digits, yet the largest
// single is written out with all its 39.
TEST(NumberText, SinglesAreDecimalDigitsWholeOnesWithoutAPoint) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {3.0f, " 3"},
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {-2.0f, "-2"},
        {5.0f, " 5"},
        {2.5f, " 2.5"},
        {-0.25f, "-0.25"},
        {0.1f, " 0.1"},
        {1.0f / 3.0f, " 0.3333333"},
        {123456.7f, " 123456.7"},
        // Beyond what an int holds, and far below one: digits still, never an exponent.
        {1e9f, " 1000000000"},
        {-3e9f, "-3000000000"},
        {3.4028235e38f, " 340282346638528859811704183484516925440"},
        {1e-5f, " 0.00001"},
        {-1.5e-7f, "-0.00000015"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// 41 - 16.5 is 24.5 and goes down to 24, while 41 - 15.5 is 25.5 and goes up to 26. Results are
// held to -32768 to 32767, and NaN gives 0.
TEST(RoundToInt, HalvesGoToTheEvenNeighbour) {
    const struct {
        float value;
        int rounded;
    } cases[] = {{24.5f, 24},         {25.5f, 26},   {-0.5f, 0},      {-1.5f, -2},
                 {0.49f, 0},          {0.51f, 1},    {40.0f, 40},     {41.0f - 16.5f, 24},
                 {41.0f - 15.5f, 26}, {1e9f, 32767}, {-1e9f, -32768}, {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(roundToInt(c.value), c.rounded) << c.value;
}

// Truncation would turn -0.5 into 0, where the floor is -1.
TEST(FloorOf, LargestWholeNumberNotAbove) {
    const struct {
        float value;
        float floor;
    } cases[] = {{1.999f, 1}, {1.0f, 1}, {0.9999f, 0}, {-0.5f, -1}, {639.99994f, 639}};
    for (const auto& c : cases) EXPECT_EQ(floorOf(c.value), c.floor) << c.value;
}

}  // namespace
}  // namespace rymd
