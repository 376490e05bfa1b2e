#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rymd::test {

// The picture on the screen as a tick begins, which is what a run cut with --ticks at that tick
// ends on, as its pictureHash.
struct CheckedPicture {
    std::int64_t tick;
    std::uint64_t hash;
};

// What a recording of the replay suite gives when it is played: its end state, and its picture
// at the checked ticks and as the run ends. The expectation file beside a recording holds one.
struct ReplayExpectation {
    std::vector<CheckedPicture> pictures;  // in tick order
    std::uint64_t endPicture = 0;
    std::optional<std::uint64_t> sound;  // the WAV file --wav writes, hashed as its bytes
    std::string state;                   // exactly the text the headless run writes with --state
};

// Every 10th tick up to 100, where the title's curtain and a bout's first frames change the
// most, then every 100th.
bool isCheckedTick(std::int64_t tick);

// The expectation file: comment lines, "picture TICK HASH" lines, "picture end HASH",
// "sound HASH", then a line "state" and the state text to the end of the file. Hashes in 16
// hexadecimal digits.
std::string expectationText(const ReplayExpectation& expectation, std::string_view recordingName);

// A file's whole text, or nothing when it cannot be read: a recording, an expectation, a WAV.
std::optional<std::string> fileText(const std::string& path);

// Reads an expectation file's text, or says what is wrong with it.
std::variant<ReplayExpectation, std::string> parseExpectation(std::string_view text);

// The commands that show a recording's pictures, as a person types them from the repository.
struct ReplayCommands {
    std::string name;       // "shield": the recording is NAME.rec
    std::string program;    // "build/dev/rymdduell"
    std::string recording;  // "tests/replays/shield.rec"
    std::string folder;     // where the paths above start from

    // The picture as `tick` begins, or the one the run ends on.
    std::string screenshot(std::optional<std::int64_t> tick) const;
    // The run's sound.
    std::string wav() const;
};

// Empty when `actual` meets `expected`. Otherwise, for a person to act on, a line each: the
// first state field that differs, the first checked picture that differs, and the command that
// shows that picture; whether the sound differs, and the command that writes it.
// `expected` names the old values in the lines: "expected" in a test, "was" in a rewrite.
std::string replayDifferences(const ReplayExpectation& expected, const ReplayExpectation& actual,
                              const ReplayCommands& commands,
                              std::string_view expectedWord = "expected");

}  // namespace rymd::test
