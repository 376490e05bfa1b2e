#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rymd {

// A key and the tick at which it joins the game's key queue. Eight bytes, so that the largest
// script there may be takes a bounded, modest amount of memory.
struct ScriptKey {
    std::int64_t tick : 56;  // at most largestScriptTick
    char key;
};
static_assert(sizeof(ScriptKey) == 8);

// Far beyond any run (a tick is 1/240 s at the fastest) and within a key's 56 bits.
inline constexpr std::int64_t largestScriptTick = 10'000'000'000'000'000;

using KeyScript = std::vector<ScriptKey>;

// A game as its keys: everything needed to play it again exactly. A key script is a recording
// without a header, and a recording is a key script with one:
//
//   rymdduell recording 1      the format and its version
//   clock 43200.25             the time of day at tick 0
//   fps 60                     the pace
//   0 space                    one "TICK KEY" line a key, ticks never decreasing
//   # reached 60               how far the run had got when the file was last flushed
//   end 1234                   the tick at which the recorded run ended
//
// Blank lines and lines starting with '#' are skipped everywhere; a "# reached TICK" comment
// in a recording matters only when the end line is missing, as a killed run leaves it.
struct Recording {
    int version = 0;  // 0: a plain key script, without a header
    std::optional<double> clock;
    std::optional<int> fps;
    KeyScript keys;
    // The end line's tick; without one, in a recording, the last "# reached" tick.
    std::optional<std::int64_t> end;
};

inline constexpr int recordingVersion = 1;

// The most text a key script or recording may hold: hours of the busiest play take a few
// megabytes, and a key read from it takes 8 bytes of memory.
inline constexpr std::size_t largestRecordingBytes = std::size_t{64} << 20;

struct ScriptError {
    int line;  // 0 when the file itself could not be read
    std::string message;
};

// Reads a key script or a recording, line by line as it comes. The first bad line is reported
// with its number: a key that is not one printable ASCII character or the word "space", ticks
// that decrease, a header of a newer version, an unknown header line or one after the keys, a
// clock or pace out of range, a NUL byte, a byte-order mark anywhere but at the very start.
// Text past largestRecordingBytes, or more than memory holds, is an error of line 0.
std::variant<Recording, ScriptError> parseRecording(std::string_view text);
std::variant<Recording, ScriptError> parseRecording(std::istream& in);

// The same from a file; an unreadable file is an error of line 0.
std::variant<Recording, ScriptError> loadRecording(const std::string& path);

// The lines a recording is written in, each ending in a newline.
std::string recordingHeader(double clock, int fps);
std::string recordingKeyLine(std::int64_t tick, char key);
std::string recordingEndLine(std::int64_t tick);
// A comment saying that every key before `tick` is above it: where a replay of a recording
// that lost its end line stops.
std::string recordingReachedLine(std::int64_t tick);

// The whole recording as text (a key script when its version is 0), which reads back the same.
std::string recordingText(const Recording& recording);

// The pace and clock a run plays at.
struct Pace {
    int fps;
    double clock;
};
// What a command line or a link gives for them, and how it spells them ("--fps ", "?fps=").
struct PaceGiven {
    std::optional<int> fps;
    std::optional<double> clock;
    std::string_view fpsName = "--fps ";
    std::string_view clockName = "--clock ";
};
// A recording's pace and clock where its header has them, else what is given, else `pace`.
// What is given may only repeat the header, so a replay is never quietly a different game:
// otherwise the message, such as "--fps 30 contradicts the recording's fps 60" (`whose` is
// "the recording's" there).
std::variant<Pace, std::string> settlePace(const Recording& recording, const PaceGiven& given,
                                           Pace pace, std::string_view whose);

}  // namespace rymd
