#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/headless/HeadlessRun.h"

namespace rymd {
namespace {

// Plays tests/scripts/<name>.txt headless, with "# frames N" in the script as --frames N,
// and compares the end state with tests/scripts/<name>.json (RYMD_UPDATE_GOLDEN=1 writes it).
HeadlessOutcome play(const std::string& name) {
    const std::string base = std::string(RYMD_SCRIPTS_DIR) + "/" + name;
    auto loaded = loadRecording(base + ".txt");
    EXPECT_TRUE(std::holds_alternative<Recording>(loaded)) << base;
    HeadlessLimits limits;
    std::ifstream text(base + ".txt");
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("# frames ", 0) == 0) limits.frames = std::stoll(line.substr(9));
    }
    HeadlessOutcome outcome = playHeadless(
        std::holds_alternative<Recording>(loaded) ? std::get<Recording>(loaded).keys : KeyScript{},
        limits);
    const std::string state = stateJson(outcome.summary, outcome.game);
    const char* update = std::getenv("RYMD_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(base + ".json") << state;
    } else {
        std::ifstream in(base + ".json");
        std::stringstream expected;
        expected << in.rdbuf();
        EXPECT_EQ(expected.str(), state) << "end state of " << name;
    }
    return outcome;
}

TEST(EndToEnd, AScoringHitAndTheNextBout) {
    const auto o = play("scoring-hit");
    EXPECT_EQ(o.summary.end, "frames");
    EXPECT_EQ(o.game.scores[1], 1.0f);
    EXPECT_EQ(o.game.scores[2], 0.0f);
    EXPECT_EQ(o.game.ships[1].heading, 180);  // back at the start of a bout, flying apart
    EXPECT_EQ(o.game.ships[2].heading, 0);
    EXPECT_EQ(o.game.ships[1].missileLive, 0);
}

TEST(EndToEnd, ACollisionCostsNoPoint) {
    const auto o = play("collision");
    EXPECT_EQ(o.summary.end, "frames");
    EXPECT_EQ(o.game.scores[1], 0.0f);
    EXPECT_EQ(o.game.scores[2], 0.0f);
    // Player 2's step found the collision, so ship 2 has taken one step more than ship 1.
    EXPECT_EQ(300 - o.game.ships[1].x, 15);
    EXPECT_EQ(o.game.ships[2].x - 340, 18);
}

TEST(EndToEnd, AGameWonFiveToOne) {
    const auto o = play("won-five-to-one");
    EXPECT_EQ(o.summary.end, "terminated");
    EXPECT_EQ(o.game.scores[1], 5.0f);
    EXPECT_EQ(o.game.scores[2], 1.0f);
}

}  // namespace
}  // namespace rymd
