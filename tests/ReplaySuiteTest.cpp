#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/PictureHash.h"
#include "support/ReplayRun.h"

// Recorded games played through headless, exactly as the program plays them, and held against
// the expectation beside each recording: the end state and the picture at ticks all through the
// game. Together the recordings reach every rule of the game (docs/recordings.md says which
// recording reaches which), so a change that alters what any of them shows, even by a pixel
// that the state never sees, is caught here. A recording added to tests/replays is a test.
namespace rymd::test {
namespace {

namespace fs = std::filesystem;

const fs::path folder = RYMD_REPLAYS_DIR;

std::string recordingPath(const std::string& name) {
    return (folder / (name + ".rec")).string();
}

std::vector<std::string> recordingsInSuite() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".rec") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<ReplayRun> played(const std::string& name, std::optional<std::int64_t> ticks = {}) {
    auto run = playReplay(recordingPath(name), ticks);
    if (const auto* error = std::get_if<std::string>(&run)) {
        ADD_FAILURE() << *error;
        return std::nullopt;
    }
    return std::get<ReplayRun>(std::move(run));
}

class ReplaySuite : public testing::TestWithParam<std::string> {};

TEST_P(ReplaySuite, PlaysAsItsExpectationSays) {
    const std::string& name = GetParam();
    const auto run = played(name);
    ASSERT_TRUE(run);
    const auto text = fileText(folder / (name + ".expect"));
    ASSERT_TRUE(text) << "tests/replays/" << name << ".expect is missing: "
                      << "scripts/update-replays.sh " << name << " writes it";
    const auto expected = parseExpectation(*text);
    if (const auto* error = std::get_if<std::string>(&expected)) {
        FAIL() << "tests/replays/" << name << ".expect, " << *error;
    }
    const std::string report =
        replayDifferences(std::get<ReplayExpectation>(expected), run->seen,
                          replayCommands(recordingPath(name), RYMD_GAME_PROGRAM, RYMD_SOURCE_DIR));
    if (!report.empty()) {
        ADD_FAILURE() << name << ".rec no longer plays as " << name << ".expect says:\n"
                      << report << "  if the change is meant, scripts/update-replays.sh " << name
                      << " writes the expectation afresh";
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, ReplaySuite, testing::ValuesIn(recordingsInSuite()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// A recording renamed or removed without its expectation, or a key script dropped in without a
// header, would otherwise be skipped without a word.
TEST(ReplayFolder, HoldsRecordingsAndTheirExpectationsOnly) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path& path = entry.path();
        if (path.extension() == ".expect") {
            EXPECT_TRUE(fs::exists(fs::path(path).replace_extension(".rec")))
                << path.filename() << " has no recording";
        } else {
            EXPECT_EQ(path.extension(), ".rec") << path.filename() << " is neither";
        }
    }
}

// A failing case names the command that shows the picture it found wrong; that command must
// show the very picture the suite checked.
TEST(ReplayFolder, ACheckedPictureIsTheOneARunCutAtItsTickEndsOn) {
    const auto whole = played("title-interrupted");
    ASSERT_TRUE(whole);
    ASSERT_GE(whole->seen.pictures.size(), 10u);
    for (const CheckedPicture& checked : whole->seen.pictures) {
        const auto cut = played("title-interrupted", checked.tick);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->outcome.summary.tick, checked.tick);
        EXPECT_EQ(pictureHash(*cut->outcome.picture), checked.hash) << "tick " << checked.tick;
    }
}

// How each game ends, written out: regenerating an expectation cannot quietly turn a win into
// a loss or a game that runs its course into one that stops early.
TEST(ReplayGames, EndAsTheyWerePlayed) {
    struct Case {
        const char* name;
        const char* end;
        float score1, score2;
    };
    const Case cases[] = {
        {"collision", "ticks", 0, 0},
        {"decay", "ticks", 1, 0},
        {"drained-keys", "terminated", 0, 5},  // though a space and a q waited at every box
        {"duel", "ticks", 1, 1},
        {"edge-collisions", "ticks", 0, 0},
        {"homing", "ticks", 2, 2},
        {"scoring-hit", "ticks", 1, 0},
        {"shield", "ticks", 0, 2},
        {"speed", "ticks", 0, 0},
        {"title-interrupted", "terminated", 0, 0},  // by q; the Q before it ends nothing
        {"won-five-to-one", "terminated", 5, 1},
    };
    for (const Case& c : cases) {
        const auto run = played(c.name);
        ASSERT_TRUE(run);
        EXPECT_STREQ(runEndText(run->outcome.summary.end), c.end) << c.name;
        EXPECT_EQ(run->outcome.game.scores[1], c.score1) << c.name;
        EXPECT_EQ(run->outcome.game.scores[2], c.score2) << c.name;
    }
}

// The cues of real games, at the ticks the recordings' comments name for what happens there.
TEST(ReplayGames, AreHeardWhereTheirMomentsHappen) {
    const struct {
        const char* name;
        std::int64_t tick;
        SoundCue cue;
        bool heard;
    } cases[] = {
        {"scoring-hit", 86, {Cue::missileLaunched, 1}, true},
        {"scoring-hit", 94, {Cue::explosion, 2}, true},
        {"scoring-hit", 94, {Cue::messageBox}, true},
        {"title-interrupted", 9, {Cue::titlePass, 13}, true},  // the tenth pass, the last
        {"title-interrupted", 10, {Cue::titlePass, 12}, false},
        {"title-interrupted", 61, {Cue::missileLeft, 2}, true},
        {"title-interrupted", 62, {Cue::missileLeft, 1}, true},
        {"title-interrupted", 177, {Cue::missileLeft, 1}, true},
        {"shield", 159, {Cue::boxPicked, 3}, true},
        {"shield", 254, {Cue::boxPicked, 2}, true},
        {"shield", 264, {Cue::shieldAbsorbed, 1}, true},
        {"shield", 264, {Cue::explosion, 1}, false},  // absorbed silently: no bang, no box
        {"shield", 264, {Cue::messageBox}, false},
        {"shield", 477, {Cue::explosion, 1}, true},  // a collision found in player 1's step
        {"shield", 822, {Cue::boxPicked, 3}, true},  // a second shield, wasted, still heard
        {"homing", 192, {Cue::boxPicked, 1}, true},
        {"homing", 971, {Cue::missileLeft, 2}, true},
        {"won-five-to-one", 572, {Cue::winner, 1}, true},
        {"won-five-to-one", 572, {Cue::winner, 2}, false},
    };
    for (const auto& c : cases) {
        const auto run = played(c.name);
        ASSERT_TRUE(run);
        const bool heard = std::find(run->heard.begin(), run->heard.end(),
                                     std::pair{c.tick, c.cue}) != run->heard.end();
        EXPECT_EQ(heard, c.heard) << c.name << " at tick " << c.tick << ", cue "
                                  << static_cast<int>(c.cue.what) << "/" << c.cue.which;
    }
}

// The suite's sound line is the hash of the very file --wav writes, so its command shows what
// the suite heard.
TEST(ReplayFolder, TheSoundLineIsTheFileThatWavWrites) {
    const auto run = played("won-five-to-one");
    ASSERT_TRUE(run);
    std::string folder = (fs::temp_directory_path() / "rymd-wav-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    HeadlessOptions options;
    options.script = recordingPath("won-five-to-one");
    options.wav = folder + "/game.wav";
    std::ostringstream errors;
    EXPECT_EQ(runHeadless(options, errors), 0) << errors.str();
    const auto bytes = fileText(*options.wav);
    fs::remove_all(folder);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytesHash(*bytes), run->seen.sound);
}

TEST(ReplayGames, AScoringHitStartsTheNextBout) {
    const auto run = played("scoring-hit");
    ASSERT_TRUE(run);
    const GameState& game = run->outcome.game;
    EXPECT_EQ(game.ships[1].heading, 180);  // back at the start of a bout, flying apart
    EXPECT_EQ(game.ships[2].heading, 0);
    EXPECT_EQ(game.ships[1].missileLive, 0);
}

TEST(ReplayGames, TheStepThatFindsACollisionStillMovesItsShip) {
    const auto run = played("collision");
    ASSERT_TRUE(run);
    const GameState& game = run->outcome.game;
    // Player 2's step found the collision, so ship 2 has taken one step more than ship 1.
    EXPECT_EQ(300 - game.ships[1].x, 15);
    EXPECT_EQ(game.ships[2].x - 340, 18);
}

}  // namespace
}  // namespace rymd::test
