#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/KeyCapture.h"

namespace rymd {
namespace {

// The controls screen asks for the eight keys in turn and refuses, saying why, a key taken
// already, one of the window's, or one the game cannot name; each refusal asks again.
TEST(KeyCapture, AsksForEachKeyInTurnAndRefusesWhatCannotBeOne) {
    KeyCapture capture;
    EXPECT_EQ(capture.lines()[2], "Tryck en tangent för Spelare 1 vänster");
    const struct {
        int position;
        std::string asked, refused;
    } steps[] = {
        {4, "Tryck en tangent för Spelare 1 höger", ""},  // a
        {4, "Tryck en tangent för Spelare 1 höger", "a är redan Spelare 1 vänster; välj en annan."},
        {19, "Tryck en tangent för Spelare 1 höger", "p är fönstrets egen tangent; välj en annan."},
        {58, "Tryck en tangent för Spelare 1 höger",  // F1
         "Den tangenten kan spelet inte använda; välj en annan."},
        {7, "Tryck en tangent för Spelare 1 rakt fram", ""},   // d
        {22, "Tryck en tangent för Spelare 1 skjut", ""},      // s
        {26, "Tryck en tangent för Spelare 2 vänster", ""},    // w
        {80, "Tryck en tangent för Spelare 2 höger", ""},      // left
        {79, "Tryck en tangent för Spelare 2 rakt fram", ""},  // right
        {30, "Tryck en tangent för Spelare 2 skjut", ""},      // 1, free now
    };
    for (const auto& step : steps) {
        EXPECT_FALSE(capture.press(step.position));
        const std::vector<std::string> lines = capture.lines();
        EXPECT_EQ(lines[2], step.asked) << step.position;
        EXPECT_EQ(lines[3], step.refused) << step.position;
    }
    EXPECT_TRUE(capture.press(keyPosition::keypad0));
    EXPECT_TRUE(capture.done());
    EXPECT_EQ(capture.bindings().spec(), "1=a,3=d,2=s,4=w,7=left,9=right,8=1,0=kp0");
}

}  // namespace
}  // namespace rymd
