#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/common/Recording.h"
#include "platform/common/RecordingFile.h"
#include "platform/headless/HeadlessRun.h"
#include "support/TempFolder.h"

namespace rymd {
namespace {

namespace fs = std::filesystem;

std::variant<Recording, ScriptError> parse(const std::string& text) {
    std::istringstream in(text);
    return parseRecording(in);
}

TEST(Recording, AHeaderGivesTheClockThePaceAndTheEnd) {
    const auto parsed = parse(
        "rymdduell recording 1\n# made in a window\nclock 43200.25\n\nfps 50\n0 space\n7 4\n"
        "end 90\n\n# nothing more\n");
    ASSERT_TRUE(std::holds_alternative<Recording>(parsed)) << std::get<ScriptError>(parsed).message;
    const Recording& r = std::get<Recording>(parsed);
    EXPECT_EQ(r.version, 1);
    EXPECT_EQ(r.clock, 43200.25);
    EXPECT_EQ(r.fps, 50);
    ASSERT_EQ(r.keys.size(), 2u);
    EXPECT_EQ(r.keys[1].tick, 7);
    EXPECT_EQ(r.keys[1].key, '4');
    EXPECT_EQ(r.end, 90);

    const auto plain = parse("0 space\n3 q\n");  // a key script is a recording without a header
    ASSERT_TRUE(std::holds_alternative<Recording>(plain));
    EXPECT_EQ(std::get<Recording>(plain).version, 0);
    EXPECT_EQ(std::get<Recording>(plain).fps, std::nullopt);
}

TEST(Recording, BadRecordingsNameTheirLine) {
    const struct {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"rymdduell recording 2\n0 space\n", 1, "version 2, newer than this program reads"},
        {"rymdduell recording one\n", 1, "not a whole number"},
        {"rymdduell recording\n", 1, "not a whole number"},
        {"rymdduell recording 1\nspeed 3\n", 2, "unknown header line 'speed'"},
        {"rymdduell recording 1\nclock 86400\n", 2, "0 to below 86400, not '86400'"},
        {"rymdduell recording 1\nclock -1\n", 2, "not '-1'"},
        {"rymdduell recording 1\nclock 1e3\n", 2, "not '1e3'"},
        {"rymdduell recording 1\nfps 9\n", 2, "from 10 to 240, not '9'"},
        {"rymdduell recording 1\nfps 241\n", 2, "not '241'"},
        {"rymdduell recording 1\nfps 60\nfps 60\n", 3, "a second fps line"},
        {"rymdduell recording 1\n0 space\nfps 60\n", 3, "the tick 'fps' is not a whole number"},
        {"0 space\nclock 5\n", 2, "the tick 'clock'"},  // no header, no header lines
        {"rymdduell recording 1\n5 4\nend 3\n", 3, "the end 3 comes before tick 5"},
        {"rymdduell recording 1\nend 9\n10 4\n", 3, "a line after the end line"},
        {"rymdduell recording 1\nend\n", 2, "the tick is missing"},
        {"# first\nrymdduell recording 1\n", 2, "the tick 'rymdduell'"},  // a header is line 1
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.text);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.text;
        const ScriptError& error = std::get<ScriptError>(parsed);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.text << ": " << error.message;
    }
}

TEST(Recording, WrittenTextReadsBackTheSame) {
    Recording r;
    r.version = 1;
    r.clock = 0.1 + 0.2;  // a fraction with no short decimal of its own
    r.fps = 144;
    r.keys = {{0, ' '}, {5, '#'}, {5, 'Q'}, {900, ' '}};
    r.end = 1234;
    const auto back = parse(recordingText(r));
    ASSERT_TRUE(std::holds_alternative<Recording>(back));
    const Recording& b = std::get<Recording>(back);
    EXPECT_EQ(b.clock, r.clock);  // exactly: a replay starts from the very same clock
    EXPECT_EQ(b.fps, r.fps);
    EXPECT_EQ(b.end, r.end);
    ASSERT_EQ(b.keys.size(), r.keys.size());
    for (std::size_t i = 0; i < r.keys.size(); ++i) {
        EXPECT_EQ(b.keys[i].tick, r.keys[i].tick);
        EXPECT_EQ(b.keys[i].key, r.keys[i].key);
    }
}

using RecordingRunTest = test::TempFolderTest;

TEST_F(RecordingRunTest, ARecordedRunReplaysToTheSameStateAndPictureHoweverItEnded) {
    const struct {
        const char* what;
        const char* keys;
        std::optional<std::int64_t> frames;
        std::int64_t ticks;
    } cases[] = {
        {"q", "0 space\n10 1\n20 4\n40 0\n90 9\n300 q\n", std::nullopt, 10'000'000},
        {"a box no key closes", "0 x\n30 space\n150 7\n", std::nullopt, 10'000'000},
        {"a frame limit", "0 space\n10 3\n11 4\n", 77, 10'000'000},  // given again below
        {"a tick limit", "0 space\n10 3\n11 4\n", std::nullopt, 60},
        {"the title's wait", "", std::nullopt, 10'000'000},
    };
    for (const auto& c : cases) {
        std::ofstream(path("keys.txt")) << c.keys;
        HeadlessOptions first;
        first.script = path("keys.txt");
        first.limits.frames = c.frames;
        first.limits.ticks = c.ticks;
        first.fps = 50;
        first.clock = 86399.5;  // the clock wraps at midnight during the run
        first.record = path("game.rec");
        first.state = path("first.json");
        first.screenshot = path("first.png");
        std::ostringstream errors;
        ASSERT_EQ(runHeadless(first, errors), 0) << c.what << ": " << errors.str();

        HeadlessOptions replay;
        replay.script = path("game.rec");
        replay.limits.frames = c.frames;
        replay.state = path("replay.json");
        replay.screenshot = path("replay.png");
        ASSERT_EQ(runHeadless(replay, errors), 0) << c.what << ": " << errors.str();

        EXPECT_EQ(read(path("replay.json")), read(path("first.json"))) << c.what;
        EXPECT_TRUE(read(path("replay.png")) == read(path("first.png"))) << c.what;
        EXPECT_NE(read(path("game.rec")).find("fps 50\n"), std::string::npos) << c.what;
    }
}

TEST_F(RecordingRunTest, ACommandLineThatContradictsTheRecordingIsRefused) {
    std::ofstream(path("game.rec")) << "rymdduell recording 1\nclock 100\nfps 30\n0 space\n";
    const struct {
        std::optional<int> fps;
        std::optional<double> clock;
        int status;
        const char* says;
    } cases[] = {
        {60, std::nullopt, 2, "--fps 60 contradicts the recording's fps 30"},
        {std::nullopt, 100.5, 2, "--clock 100.5 contradicts the recording's clock 100"},
        {30, 100, 0, ""},  // repeating the header is fine
    };
    for (const auto& c : cases) {
        HeadlessOptions options;
        options.script = path("game.rec");
        options.fps = c.fps;
        options.clock = c.clock;
        options.limits.ticks = 50;
        options.state = path("state.json");
        std::ostringstream errors;
        EXPECT_EQ(runHeadless(options, errors), c.status) << errors.str();
        EXPECT_NE(errors.str().find(c.says), std::string::npos) << errors.str();
    }
}

TEST_F(RecordingRunTest, ARecordingThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    HeadlessOptions options;
    options.record = path("no-such-folder/game.rec");
    options.state = path("state.json");
    std::ostringstream errors;
    EXPECT_EQ(runHeadless(options, errors), 1);
    EXPECT_NE(errors.str().find("cannot write"), std::string::npos) << errors.str();
    EXPECT_FALSE(fs::exists(path("state.json")));
}

TEST_F(RecordingRunTest, WhatWasFlushedSurvivesARunThatNeverFinishes) {
    {
        auto opened = RecordingFile::open(path("game.rec"), 43200, 60);
        ASSERT_TRUE(std::holds_alternative<RecordingFile>(opened));
        RecordingFile& recording = std::get<RecordingFile>(opened);
        recording.keyJoined(0, ' ');
        recording.tickEnded(59);
        recording.keyJoined(59, '4');
        recording.tickEnded(60);  // a second of ticks: flushed
        recording.keyJoined(61, '1');
        // No finish(): the program died here.
    }
    EXPECT_FALSE(fs::exists(path("game.rec")));
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path());
    ASSERT_EQ(left.size(), 1u);
    const std::string kept = read(left[0].string());
    EXPECT_EQ(kept.rfind("rymdduell recording 1\n", 0), 0u) << kept;
    EXPECT_NE(kept.find("59 4\n"), std::string::npos) << kept;
}

}  // namespace
}  // namespace rymd
