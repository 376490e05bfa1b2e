/*
 * Holds the recording format against itself from both sides: text is parsed into keys, clock, pace
 * and end, and headless runs write recordings that are then replayed. Short texts go through the
 * local parse(), which compares the stream reader with the whole-text reader before a test looks
 * at the result. The RecordingRunTest cases work with files in a temporary folder, and a replay is
 * right when its state file and screenshot equal those of the run it repeats. A ScriptError
 * carries a line counted from 1, or 0 when the input as a whole is refused.
 */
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

// Read as a file is (from a stream, piece by piece) and as the web page reads it (whole text):
// both must agree, line and message.
std::variant<Recording, ScriptError> parse(const std::string& text) {
    std::istringstream in(text);
    auto streamed = parseRecording(in);
    const auto whole = parseRecording(std::string_view(text));
    // A null pointer here means the text parsed, so comparing the two null checks asks whether
    // both readers took the same decision.
    const auto* error = std::get_if<ScriptError>(&streamed);
    const auto* wholeError = std::get_if<ScriptError>(&whole);
    // These expectations do not end the test, so the caller still gets a result to check. Failures
    // print only the first 80 characters because some cases are more than 64 KiB long.
    EXPECT_EQ(error == nullptr, wholeError == nullptr) << text.substr(0, 80);
    if (error && wholeError) {
        EXPECT_EQ(error->line, wholeError->line) << text.substr(0, 80);
        EXPECT_EQ(error->message, wholeError->message) << text.substr(0, 80);
    } else if (!error && !wholeError) {
        // Two recordings are compared by the text they are written as, so a field counts here as
        // far as recordingText writes it.
        EXPECT_EQ(recordingText(std::get<Recording>(streamed)),
                  recordingText(std::get<Recording>(whole)))
            << text.substr(0, 80);
    }
    return streamed;
}

// Endless text: `line` again and again, as `yes` writes it, counting what was read.
class Endless : public std::streambuf {
  public:
    // The block holds whole copies of the line, so going from its end back to its start continues
    // the text without a seam. The 3003-byte comment line is taken four times, 12,012 bytes, and
    // "#" exactly 10,000 times. An empty line would never fill the block.
    explicit Endless(const std::string& line) {
        while (block_.size() < 10'000) block_ += line;
    }
    // Counted by the block when it is offered, so it can run ahead of what the reader has consumed
    // by up to one block.
    std::size_t handedOut = 0;

  protected:
    // The stream calls this when its buffer is used up, and it offers the same block again. It
    // never reports end of file, so only the reader's own limit can stop the reading.
    int_type underflow() override {
        handedOut += block_.size();
        setg(block_.data(), block_.data(), block_.data() + block_.size());
        return traits_type::to_int_type(block_[0]);
    }

  private:
    std::string block_;
};

TEST(Recording, AHeaderGivesTheClockThePaceAndTheEnd) {
    // Comments and blank lines stand between the header lines, before the end and after it, and
    // must change none of the values.
    const auto parsed = parse(
        "rymdduell recording 1\n# made in a window\nclock 43200.25\n\nfps 50\n0 space\n7 4\n"
        "end 90\n\n# nothing more\n");
    // The text after << is evaluated only when the assertion fails. On a parsed Recording,
    // std::get<ScriptError> would throw.
    ASSERT_TRUE(std::holds_alternative<Recording>(parsed)) << std::get<ScriptError>(parsed).message;
    const Recording& r = std::get<Recording>(parsed);
    EXPECT_EQ(r.version, 1);
    // Exact equality is fair, since a double holds 43200.25 without rounding.
    EXPECT_EQ(r.clock, 43200.25);
    EXPECT_EQ(r.fps, 50);
    ASSERT_EQ(r.keys.size(), 2u);
    EXPECT_EQ(r.keys[1].tick, 7);
    EXPECT_EQ(r.keys[1].key, '4');
    EXPECT_EQ(r.end, 90);

    const auto plain = parse("0 space\n3 q\n");  // a key script is a recording without a header
    ASSERT_TRUE(std::holds_alternative<Recording>(plain));
    // Version 0 marks text without the header line, and a pace that was not given stays empty
    // instead of becoming a default.
    EXPECT_EQ(std::get<Recording>(plain).version, 0);
    EXPECT_EQ(std::get<Recording>(plain).fps, std::nullopt);
}

TEST(Recording, BadRecordingsNameTheirLine) {
    const std::string longKey = "0 " + std::string(5000, 'x') + "\n";
    // The texts with a NUL pass their length, 14 or 29, because a string built from a bare literal
    // would stop at the NUL. In the split cases "#" and 65534 letters fill 65535 bytes, so EF is
    // the last byte of the first 64 KiB piece and BB BF open the next. With one letter fewer, EF
    // BB end the piece and BF opens the next.
    const struct {
        std::string text;
        int line;
        // Looked for anywhere in the message, so the words around it are free to change.
        const char* says;
    } cases[] = {
        {"rymdduell recording 2\n0 space\n", 1,
         "version 2, newer than this program (which reads version 1): a newer rymdduell"},
        {"rymdduell recording 99999999999\n", 1,
         "version 99999999999, newer than this program (which reads version 1)"},
        {"rymdduell recording 0\n", 1, "version 0: versions count from 1"},
        {"rymdduell recording one\n", 1, "not a whole number"},
        {"rymdduell recording\n", 1, "not a whole number"},
        {"rymdduell recording 1\nspeed 3\n", 2, "unknown header line 'speed'"},
        {"rymdduell recording 1\n-5 space\n", 2, "the tick '-5' is negative"},
        {"-5 space\n", 1, "the tick '-5' is negative: not a whole number of 0 or more"},
        {"rymdduell recording 1\nclock 86400\n", 2, "0 to below 86400, not '86400'"},
        {"rymdduell recording 1\nclock -1\n", 2, "not '-1'"},
        {"rymdduell recording 1\nclock 1e3\n", 2, "not '1e3'"},
        {"rymdduell recording 1\nfps 9\n", 2, "from 10 to 240, not '9'"},
        {"rymdduell recording 1\nfps 241\n", 2, "not '241'"},
        {"rymdduell recording 1\nfps 60\nfps 60\n", 3, "a second fps line"},
        {"rymdduell recording 1\n0 space\nfps 60\n", 3,
         "the header line 'fps' comes after the keys: the header lines must come before them"},
        {"rymdduell recording 1\n0 space\nclock 5\n", 3, "the header line 'clock' comes after"},
        {"0 space\nclock 5\n", 2, "a clock line, which only a recording's header has"},
        {"rymdduell recording 1\n5 4\nend 3\n", 3, "the end 3 comes before tick 5"},
        {"rymdduell recording 1\nend 9\n10 4\n", 3, "a line after the end line"},
        {"rymdduell recording 1\nend\n", 2, "the tick is missing"},
        {"# first\nrymdduell recording 1\n", 2, "the tick 'rymdduell'"},  // a header is line 1
        {"10000000000000001 q\n", 1, "too large"},
        // A NUL anywhere, a comment too: the file is not text.
        {std::string("0 space\n# a\0b\n", 14), 2, "a NUL byte ('\\x00') in the line"},
        {std::string("rymdduell recording 1\nfps 6\0\n", 29), 2, "NUL byte"},
        {"#" + std::string(10000, 'a') + std::string("\0\n", 2), 1, "NUL byte"},
        // A byte-order mark only at the very start, once.
        {"0 space\n\xEF\xBB\xBF"
         "5 q\n",
         2, "a byte-order mark (the bytes EF BB BF)"},
        {"0 sp\xEF\xBB\xBF"
         "ace\n",
         1, "byte-order mark"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "0 q\n",
         1, "byte-order mark"},
        {"# \xEF\xBB\xBF\n", 1, "byte-order mark"},
        // Split between two pieces of the stream, which are 64 KiB.
        {"#" + std::string(65534, 'a') + "\xEF\xBB\xBF\n", 1, "byte-order mark"},
        {"#" + std::string(65533, 'a') + "\xEF\xBB\xBF\n", 1, "byte-order mark"},
        // Of a long line only the start is kept, and its message still tells its length.
        {longKey, 1, "(cut, 5000 characters in all) is neither"},
        {"rymdduell recording 1" + std::string(5000, ' ') + "\n", 1,
         "longer than 4096 characters, which only a comment may be"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.text);
        const std::string shown = c.text.substr(0, 80);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << shown;
        const ScriptError& error = std::get<ScriptError>(parsed);
        EXPECT_EQ(error.line, c.line) << shown;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << shown << ": " << error.message;
    }
}

// The mark has to be dropped before the first line is judged. Otherwise the header would not be
// recognised, and the first tick of a key script would not read as a number.
TEST(Recording, AByteOrderMarkAtTheVeryStartIsNoPartOfTheText) {
    const auto recording = parse("\xEF\xBB\xBFrymdduell recording 1\nfps 50\n0 space\nend 9\n");
    ASSERT_TRUE(std::holds_alternative<Recording>(recording))
        << std::get<ScriptError>(recording).message;
    EXPECT_EQ(std::get<Recording>(recording).version, 1);
    EXPECT_EQ(std::get<Recording>(recording).fps, 50);

    // The literal is split because a hex escape takes every hex digit that follows: "\xBF0" would
    // be read as one escape, not as BF and then the digit 0.
    const auto script = parse(
        "\xEF\xBB\xBF"
        "0 q\n");
    ASSERT_TRUE(std::holds_alternative<Recording>(script)) << std::get<ScriptError>(script).message;
    ASSERT_EQ(std::get<Recording>(script).keys.size(), 1u);
    EXPECT_EQ(std::get<Recording>(script).keys[0].key, 'q');
}

TEST(Recording, TextPastTheLimitIsRefusedAsItIsRead) {
    // Comments and one endless line: reading stops at the limit, whatever the lines. (Endless
    // keys, as `yes '0 1'` writes them, are the command line's test: they take seconds here.)
    for (const std::string& line : {"# " + std::string(3000, '-') + "\n", std::string("#")}) {
        Endless endless(line);
        std::istream in(&endless);
        // Goes straight to the stream reader, as parse() needs the whole text in a string and this
        // text has no end.
        const auto parsed = parseRecording(in);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << line.substr(0, 8);
        const ScriptError& error = std::get<ScriptError>(parsed);
        // The size is a fault of the whole input, so no line is named.
        EXPECT_EQ(error.line, 0);
        EXPECT_NE(error.message.find("larger than 64 MiB (67108864 bytes), the most"),
                  std::string::npos)
            << error.message;
        // Allows the limit itself, one 64 KiB piece read past it, and slack for the last block
        // offered, which is 12,012 bytes at most.
        EXPECT_LE(endless.handedOut, largestRecordingBytes + 64 * 1024 + 20'000);
    }
}

TEST(Recording, WrittenTextReadsBackTheSame) {
    Recording r;
    r.version = 1;
    // In doubles the sum is 0.30000000000000004, which needs all 17 significant digits to read
    // back as the same value.
    r.clock = 0.1 + 0.2;  // a fraction with no short decimal of its own
    r.fps = 144;
    // A space also separates the fields and '#' also starts a comment, so these keys are the
    // easiest to lose in writing. Two keys share tick 5, so their order has to survive as well.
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

// Each case plays a key script while recording it, then plays the recording as a script of its
// own. The cases differ in what ends the run, since the recording has to carry that end to the
// replay.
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
        // The unnamed stream is closed at the end of this statement, so the keys are on disk
        // before the run opens the file. Opening it also empties what the previous case wrote.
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

        // The pace, the clock and the tick limit are not passed on, so the replay can match only
        // if it takes them from the recording.
        HeadlessOptions replay;
        replay.script = path("game.rec");
        replay.limits.frames = c.frames;
        replay.state = path("replay.json");
        replay.screenshot = path("replay.png");
        ASSERT_EQ(runHeadless(replay, errors), 0) << c.what << ": " << errors.str();

        EXPECT_EQ(read(path("replay.json")), read(path("first.json"))) << c.what;
        // Compared inside EXPECT_TRUE, so a mismatch does not print the bytes of two PNG files.
        EXPECT_TRUE(read(path("replay.png")) == read(path("first.png"))) << c.what;
        EXPECT_NE(read(path("game.rec")).find("fps 50\n"), std::string::npos) << c.what;
    }
}

TEST_F(RecordingRunTest, ACommandLineThatContradictsTheRecordingIsRefused) {
    std::ofstream(path("game.rec")) << "rymdduell recording 1\nclock 100\nfps 30\n0 space\n";
    const struct {
        std::optional<int> fps;
        std::optional<double> clock;
        // 2 is the status for a command line at odds with the recording, 0 for a run that went
        // through. A recording that cannot be written gives 1, as the next test shows.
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
        // Keeps the accepted case short, since this recording has no end line of its own.
        options.limits.ticks = 50;
        options.state = path("state.json");
        std::ostringstream errors;
        EXPECT_EQ(runHeadless(options, errors), c.status) << errors.str();
        EXPECT_NE(errors.str().find(c.says), std::string::npos) << errors.str();
    }
}

TEST_F(RecordingRunTest, ARecordingThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    HeadlessOptions options;
    // The folder does not exist, so the file cannot be created in it.
    options.record = path("no-such-folder/game.rec");
    options.state = path("state.json");
    std::ostringstream errors;
    EXPECT_EQ(runHeadless(options, errors), 1);
    EXPECT_NE(errors.str().find("cannot write"), std::string::npos) << errors.str();
    // A run that had gone through would have left its state here, so the missing file shows that
    // it stopped before that.
    EXPECT_FALSE(fs::exists(path("state.json")));
}

TEST_F(RecordingRunTest, WhatWasFlushedSurvivesARunThatNeverFinishesAndReplaysAsFarAsItGot) {
    {
        // Opened with the clock at 43200 and a pace of 60, which makes tick 60 the one whose end
        // causes a flush.
        auto opened = RecordingFile::open(path("game.rec"), 43200, 60);
        ASSERT_TRUE(std::holds_alternative<RecordingFile>(opened));
        RecordingFile& recording = std::get<RecordingFile>(opened);
        recording.keyJoined(0, ' ');
        recording.tickEnded(59);
        recording.keyJoined(59, '4');
        // Ticks count from 0, so the end of tick 60 means that 61 has been reached, and that is
        // the number the file must carry.
        recording.tickEnded(60);  // a second of ticks: flushed
        recording.keyJoined(61, '1');
        // No finish(): the program died here.
    }
    // An unfinished recording must not appear under the name that was asked for.
    EXPECT_FALSE(fs::exists(path("game.rec")));
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path());
    // The leftover's name is not assumed: it only has to be the one file in the folder.
    ASSERT_EQ(left.size(), 1u);
    const std::string kept = read(left[0].string());
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the header.
    EXPECT_EQ(kept.rfind("rymdduell recording 1\n", 0), 0u) << kept;
    // The reached line has to follow the last flushed key directly.
    EXPECT_NE(kept.find("59 4\n# reached 61\n"), std::string::npos) << kept;

    const auto loaded = loadRecording(left[0].string());
    ASSERT_TRUE(std::holds_alternative<Recording>(loaded)) << std::get<ScriptError>(loaded).message;
    const Recording& r = std::get<Recording>(loaded);
    EXPECT_EQ(r.end, 61);  // the tick the run had reached at its last flush
    // At least two, because the key at tick 61 joined after the flush and may or may not be in the
    // file.
    ASSERT_GE(r.keys.size(), 2u);
    EXPECT_EQ(r.keys[1].tick, 59);
    EXPECT_EQ(r.keys[1].key, '4');
}

// A "# reached" line gives the end only where there is a recording header and no end line. In the
// first case the later 51 replaces 0, and in the third the end line's 90 stands against a reached
// 120.
TEST(Recording, OnlyARecordingWithoutItsEndStopsWhereItsLastFlushReached) {
    const struct {
        const char* text;
        std::optional<std::int64_t> end;
    } cases[] = {
        {"rymdduell recording 1\nfps 50\n# reached 0\n0 q\n# reached 51\n", 51},
        {"rymdduell recording 1\n# reached 0\n", 0},  // killed within its first second
        {"rymdduell recording 1\n# reached 51\n60 q\n# reached 120\nend 90\n", 90},
        {"rymdduell recording 1\n# reached 51\n52 q\n", 51},  // a key beyond it never plays
        {"rymdduell recording 1\n#reached 7\n# reached 7 ticks in\n", 7},
        {"0 q\n# reached 51\n", std::nullopt},  // a key script's comments are comments
        {"rymdduell recording 1\n0 q\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.text);
        ASSERT_TRUE(std::holds_alternative<Recording>(parsed)) << c.text;
        const Recording& r = std::get<Recording>(parsed);
        EXPECT_EQ(r.end, c.end) << c.text;
        // With an end, no key may lie past it, so "52 q" must be gone when the end is 51. Without
        // one, value_or compares the tick with itself and the check holds for any key.
        for (const ScriptKey& k : r.keys) EXPECT_LE(k.tick, r.end.value_or(k.tick)) << c.text;
    }
}

// The q at tick 300 falls outside the cut, so the replay must stop because of the reached line and
// not because a key ended the game.
TEST_F(RecordingRunTest, ARecordingCutAsAKillLeavesItReplaysToItsLastFlush) {
    std::ofstream(path("keys.txt")) << "0 space\n10 1\n20 4\n40 0\n90 9\n130 2\n300 q\n";
    HeadlessOptions first;
    first.script = path("keys.txt");
    first.fps = 50;
    first.record = path("game.rec");
    std::ostringstream errors;
    ASSERT_EQ(runHeadless(first, errors), 0) << errors.str();

    // What a kill leaves: everything up to the last flush, which ends in its "reached" line.
    const std::string whole = read(path("game.rec"));
    const std::size_t last = whole.rfind("# reached ");
    ASSERT_NE(last, std::string::npos) << whole;
    // The cut keeps the newline of the last reached line, so the file ends on a whole line.
    const std::string cut = whole.substr(0, whole.find('\n', last) + 1);
    // "# reached " is 10 characters long, so the number starts there, and stoll stops at the
    // newline after it.
    const std::int64_t reached = std::stoll(cut.substr(last + 10));
    EXPECT_EQ(reached, 251);  // flushed after tick 250; q ended the run inside tick 300
    write(path("cut.rec"), cut);

    HeadlessOptions replay;
    replay.script = path("cut.rec");
    replay.state = path("replay.json");
    replay.screenshot = path("replay.png");
    ASSERT_EQ(runHeadless(replay, errors), 0) << errors.str();

    // The yardstick is the same key script played without recording and stopped at the tick the
    // cut file says it reached.
    HeadlessOptions stopped = first;
    stopped.record.reset();
    stopped.limits.ticks = reached;
    stopped.state = path("stopped.json");
    stopped.screenshot = path("stopped.png");
    ASSERT_EQ(runHeadless(stopped, errors), 0) << errors.str();
    EXPECT_EQ(read(path("replay.json")), read(path("stopped.json")));
    EXPECT_TRUE(read(path("replay.png")) == read(path("stopped.png")));
}

TEST_F(RecordingRunTest, AFileTooLargeIsRefusedBeforeItIsRead) {
    // resize_file needs a file that exists, so an empty one is made first.
    write(path("huge.rec"), "");
    // One byte over is the smallest size that must be refused.
    fs::resize_file(path("huge.rec"), largestRecordingBytes + 1);  // sparse: no disk taken
    const auto loaded = loadRecording(path("huge.rec"));
    ASSERT_TRUE(std::holds_alternative<ScriptError>(loaded));
    EXPECT_EQ(std::get<ScriptError>(loaded).line, 0);
    EXPECT_NE(std::get<ScriptError>(loaded).message.find("larger than 64 MiB"), std::string::npos)
        << std::get<ScriptError>(loaded).message;  // read, its zeros would be NUL bytes
}

}  // namespace
}  // namespace rymd
