/*
 * Key scripts written as text are parsed, replayed through a run without a display, and checked by
 * how the run ended and what state it left. The usual path goes from script() to playHeadless()
 * with limits(), whose outcome holds a summary, the final game and the last picture; stateJson()
 * turns the first two into text. Frames and ticks are counted separately, because ticks also pass
 * while the game waits for a key.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/common/Recording.h"
#include "platform/headless/HeadlessRun.h"

namespace rymd {
namespace {

// A script that fails to parse marks the test as failed but still returns an empty list of keys,
// so the caller runs on. An empty script is a valid run of its own, so later mismatches in the
// same test may just follow from this first failure.
KeyScript script(const std::string& text) {
    std::istringstream in(text);
    auto parsed = parseRecording(in);
    EXPECT_TRUE(std::holds_alternative<Recording>(parsed)) << text;
    return std::holds_alternative<Recording>(parsed) ? std::get<Recording>(parsed).keys
                                                     : KeyScript{};
}

// Passing nullopt for frames lifts the frame cap. The default tick cap is far beyond what these
// scripts need, so it does not end a run that was meant to stop for another reason.
HeadlessLimits limits(std::optional<std::int64_t> frames, std::int64_t ticks = 10'000'000) {
    HeadlessLimits l;
    l.frames = frames;
    l.ticks = ticks;
    return l;
}

TEST(KeyScriptParser, ReadsTicksAndKeysSkippingCommentsAndBlankLines) {
    // The input mixes leading and trailing blanks, a carriage return, a tab as separator and two
    // keys on the same tick, which keep their order. A # opens a comment at the start of a line,
    // but after a tick it is an ordinary key.
    const KeyScript keys = script("# a game\n\n0 space\n  3 q  \r\n3 Q\n10\t#\n12 4\n");
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].tick, 0);
    EXPECT_EQ(keys[0].key, ' ');
    EXPECT_EQ(keys[1].key, 'q');
    EXPECT_EQ(keys[2].key, 'Q');
    EXPECT_EQ(keys[3].key, '#');
    EXPECT_EQ(keys[3].tick, 10);
    EXPECT_EQ(keys[4].key, '4');
}

TEST(KeyScriptParser, NamesTheFirstBadLine) {
    const struct {
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {"0 space\nx 4\n", 2, "not a whole number"},
        {"-1 4\n", 1, "not a whole number"},
        {"5 4\n3 4\n", 2, "must not decrease"},
        {"7\n", 1, "key is missing"},
        {"1 ab\n", 1, "neither one printable character"},
        {"1 Space\n", 1, "neither"},
        {"1 \xc3\xa5\n", 1, "\\xC3\\xA5"},
        {"# fine\n2 4\n1 4\n", 3, "comes after tick 2"},
        {"99999999999999999999 4\n", 1, "too large"},
        {std::string("1 \0\n", 4), 1, "'\\x00'"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        const auto parsed = parseRecording(in);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.text;
        const ScriptError& error = std::get<ScriptError>(parsed);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    }
}

TEST(KeyScriptParser, AnUnreadableFileIsAnErrorOfLineZero) {
    for (const char* path : {"/no/such/file.txt", "/"}) {
        const auto loaded = loadRecording(path);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(loaded)) << path;
        EXPECT_EQ(std::get<ScriptError>(loaded).line, 0);
    }
}

TEST(HeadlessRun, KeysOfTickFAreReadByTheStepsOfFrameF) {
    // The key of tick 5 has no effect in a run of four frames and is read during the fifth. One
    // step of turn 1 then moves the heading from 180 to 182.
    const KeyScript keys = script("0 space\n5 1\n");
    auto before = playHeadless(keys, limits(4));
    EXPECT_EQ(before.game.ships[1].turn, 0);
    auto after = playHeadless(keys, limits(5));
    EXPECT_EQ(after.game.ships[1].turn, 1);
    EXPECT_EQ(after.game.ships[1].heading, 182);
    EXPECT_EQ(after.summary.frames, 5);
    EXPECT_EQ(after.summary.tick, 5);
}

TEST(HeadlessRun, EndsAtTheFirstOfItsEndConditions) {
    // Where two conditions compete, the earlier one wins: q at tick 3 ends a run capped at 100
    // frames, but a cap of 2 frames gets there first. In the collision row the tick goes on to
    // 2000 while the frame count stays at 101.
    const struct {
        const char* keys;
        std::optional<std::int64_t> frames;
        std::int64_t ticks;
        const char* end;
        std::int64_t framesDone, tick;
    } cases[] = {
        {"0 space\n", 0, 10'000'000, "frames", 0, 0},  // right before the first frame
        {"0 space\n", 7, 10'000'000, "frames", 7, 7},
        {"0 space\n", std::nullopt, 3, "ticks", 3, 3},  // as tick 3 begins
        {"0 space\n", std::nullopt, 0, "ticks", 0, 0},
        {"0 space\n3 q\n", 100, 10'000'000, "terminated", 3, 3},
        {"0 space\n3 q\n", 2, 10'000'000, "frames", 2, 2},
        {"", std::nullopt, 10'000'000, "waiting", 0, 22},  // the title's reveal, then its wait
        {"", std::nullopt, 10, "ticks", 0, 10},
        // A collision box at frame 101: the later "q" is only a key the box throws away.
        {"0 x\n30 space\n2000 q\n", std::nullopt, 10'000'000, "waiting", 101, 2000},
    };
    for (const auto& c : cases) {
        const auto outcome = playHeadless(script(c.keys), limits(c.frames, c.ticks));
        // The texts are C strings, so they are compared by content; EXPECT_EQ would compare their
        // addresses.
        EXPECT_STREQ(runEndText(outcome.summary.end), c.end) << c.keys << c.ticks;
        EXPECT_EQ(outcome.summary.frames, c.framesDone) << c.keys << c.ticks;
        EXPECT_EQ(outcome.summary.tick, c.tick) << c.keys << c.ticks;
    }
}

TEST(HeadlessRun, TheClockFollowsTheTicksAndWrapsAtMidnight) {
    HeadlessLimits l;
    l.fps = 50;
    l.clock = 86399.5;
    HeadlessPlatform platform({}, l);
    EXPECT_DOUBLE_EQ(platform.secondsSinceMidnight(), 86399.5);
    Framebuffer picture;
    // At 50 ticks a second, 50 frames add one second: 86399.5 + 1 = 86400.5, which wraps to 0.5.
    // No game is running, so the clock moves just by these calls.
    for (int i = 0; i < 50; ++i) platform.showFrame(picture);
    EXPECT_NEAR(platform.secondsSinceMidnight(), 0.5, 1e-9);
}

TEST(HeadlessRun, RepeatsExactlyFromTheSameKeysAndClock) {
    const KeyScript keys = script("0 space\n1 1\n2 4\n40 9\n45 0\n90 2\n");
    // Both runs share one process, so state left behind by the first would show up as a difference
    // in the second.
    const auto a = playHeadless(keys, limits(400));
    const auto b = playHeadless(keys, limits(400));
    EXPECT_TRUE(a.picture->pixels == b.picture->pixels);
    EXPECT_EQ(stateJson(a.summary, a.game), stateJson(b.summary, b.game));
}

TEST(StateJson, EveryFieldInItsOrder) {
    // In one frame ship 1 moves 3 pixels left, from 300 to 297, and key 7 turns ship 2 to heading
    // 2 as it moves from 340 to 343. The previous ship poses still hold the starting positions.
    const auto outcome = playHeadless(script("0 space\n1 7\n"), limits(1));
    // The whole text is compared, including line breaks and field order, so any change of layout
    // fails here. Note that prevShipPose writes x before y, while ships and missiles write y
    // first.
    EXPECT_EQ(stateJson(outcome.summary, outcome.game),
              "{\"end\": \"frames\", \"frames\": 1, \"tick\": 1,\n"
              " \"scores\": [0, 0],\n"
              " \"ships\": [{\"heading\": 180, \"y\": 240, \"x\": 297, \"missileLive\": 0, "
              "\"turn\": 0, \"tinted\": 0}, {\"heading\": 2, \"y\": 240, \"x\": 343, "
              "\"missileLive\": 0, \"turn\": 1, \"tinted\": 0}],\n"
              " \"missiles\": [{\"heading\": 0, \"y\": 0, \"x\": 0, \"speed\": 2, \"homing\": "
              "0}, {\"heading\": 0, \"y\": 0, \"x\": 0, \"speed\": 2, \"homing\": 0}],\n"
              " \"items\": [{\"x\": 0, \"y\": 0, \"active\": 0}, {\"x\": 0, \"y\": 0, "
              "\"active\": 0}, {\"x\": 0, \"y\": 0, \"active\": 0}],\n"
              " \"prevShipPose\": [{\"heading\": 180, \"x\": 300, \"y\": 240}, {\"heading\": 0, "
              "\"x\": 340, \"y\": 240}],\n"
              " \"prevMissilePose\": [{\"heading\": 0, \"y\": 0, \"x\": 0}, {\"heading\": 0, "
              "\"y\": 0, \"x\": 0}],\n"
              " \"polledKey\": \"\"}\n");
}

TEST(StateJson, QuotesAndBackslashesInTheKeyAreEscaped) {
    const struct {
        char key;
        const char* written;
    } cases[] = {{'"', "\"polledKey\": \"\\\"\""}, {'\\', "\"polledKey\": \"\\\\\""}};
    // Left unescaped, a quote would end the JSON string early and a backslash would swallow the
    // closing quote. Searching for the one field keeps the check independent of the rest of the
    // state.
    for (const auto& c : cases) {
        GameState game;
        game.polledKey = std::string(1, c.key);
        EXPECT_NE(stateJson({RunEnd::frames, 0, 0}, game).find(c.written), std::string::npos)
            << c.key;
    }
}

}  // namespace
}  // namespace rymd
