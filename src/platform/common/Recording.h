#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rymd {

// A key and the tick at which it joins the game's key queue.
struct ScriptKey {
    std::int64_t tick;
    char key;
};

using KeyScript = std::vector<ScriptKey>;

// A game as its keys: everything needed to play it again exactly. A key script is a recording
// without a header, and a recording is a key script with one:
//
//   rymdduell recording 1      the format and its version
//   clock 43200.25             the time of day at tick 0
//   fps 60                     the pace
//   0 space                    one "TICK KEY" line a key, ticks never decreasing
//   end 1234                   the tick at which the recorded run ended
//
// Blank lines and lines starting with '#' are skipped everywhere.
struct Recording {
    int version = 0;  // 0: a plain key script, without a header
    std::optional<double> clock;
    std::optional<int> fps;
    KeyScript keys;
    std::optional<std::int64_t> end;
};

inline constexpr int recordingVersion = 1;

struct ScriptError {
    int line;  // 0 when the file itself could not be read
    std::string message;
};

// Reads a key script or a recording. The first bad line is reported with its number: a key
// that is not one printable ASCII character or the word "space", ticks that decrease, a header
// of a newer version, an unknown header line, a clock or pace out of range.
std::variant<Recording, ScriptError> parseRecording(std::string_view text);
std::variant<Recording, ScriptError> parseRecording(std::istream& in);

// The same from a file; an unreadable file is an error of line 0.
std::variant<Recording, ScriptError> loadRecording(const std::string& path);

// The lines a recording is written in, each ending in a newline.
std::string recordingHeader(double clock, int fps);
std::string recordingKeyLine(std::int64_t tick, char key);
std::string recordingEndLine(std::int64_t tick);

// The whole recording as text (a key script when its version is 0), which reads back the same.
std::string recordingText(const Recording& recording);

}  // namespace rymd
