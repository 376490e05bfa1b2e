#include "platform/common/Recording.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/common/QuotedInput.h"
#include "platform/common/TickClock.h"

namespace rymd {
namespace {

// Far beyond any run, far from overflow: a tick is 1/240 s at the fastest.
constexpr std::int64_t largestTick = 1'000'000'000'000'000;
constexpr std::string_view formatName = "rymdduell recording";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The first word of a line and the rest, both trimmed.
std::pair<std::string_view, std::string_view> split(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) ++end;
    return {line.substr(0, end), trim(line.substr(end))};
}

// A tick, or the message why the text is none.
std::variant<std::int64_t, std::string> tickOf(std::string_view text) {
    if (text.empty()) return "the tick is missing";
    std::int64_t tick = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return "the tick " + quotedInput(text) + " is not a whole number";
        tick = tick * 10 + (c - '0');
        if (tick > largestTick) return "the tick " + quotedInput(text) + " is too large";
    }
    return tick;
}

bool startsWithDigit(std::string_view word) {
    return !word.empty() && word.front() >= '0' && word.front() <= '9';
}

class Reader {
  public:
    std::variant<Recording, ScriptError> read(std::string_view text) {
        bool inHeader = false;
        while (!text.empty()) {
            const std::size_t newline = text.find('\n');
            const std::string_view raw = text.substr(0, newline);
            text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
            ++lineNumber_;
            const std::string_view line = trim(raw);
            if (lineNumber_ == 1 && line.substr(0, formatName.size()) == formatName) {
                if (auto error = readVersion(trim(line.substr(formatName.size())))) return *error;
                inHeader = true;
                continue;
            }
            if (line.empty() || line.front() == '#') continue;
            const auto [first, rest] = split(line);
            if (inHeader && !startsWithDigit(first) && first != "end") {
                if (auto error = readHeaderLine(first, rest)) return *error;
                continue;
            }
            inHeader = false;
            if (auto error = readKeyLine(first, rest)) return *error;
        }
        return recording_;
    }

  private:
    ScriptError at(std::string message) const { return {lineNumber_, std::move(message)}; }

    std::optional<ScriptError> readVersion(std::string_view text) {
        int version = 0;
        for (const char c : text) {
            if (c < '0' || c > '9' || version > 1'000'000) {
                return at("the recording's version " + quotedInput(text) +
                          " is not a whole number");
            }
            version = version * 10 + (c - '0');
        }
        if (text.empty() || version < 1) {
            return at("the recording's version " + quotedInput(text) + " is not a whole number");
        }
        if (version > recordingVersion) {
            return at("a recording of version " + std::to_string(version) +
                      ", newer than this program reads (" + std::to_string(recordingVersion) +
                      "): a newer rymdduell plays it");
        }
        recording_.version = version;
        return std::nullopt;
    }

    std::optional<ScriptError> readHeaderLine(std::string_view name, std::string_view value) {
        if (name == "clock") {
            if (recording_.clock) return at("a second clock line");
            recording_.clock = parseClock(value);
            if (!recording_.clock) {
                return at("the clock must be seconds since midnight, 0 to below 86400, not " +
                          quotedInput(value));
            }
            return std::nullopt;
        }
        if (name == "fps") {
            if (recording_.fps) return at("a second fps line");
            recording_.fps = parseFps(value);
            if (!recording_.fps) {
                return at("the fps must be a whole number from 10 to 240, not " +
                          quotedInput(value));
            }
            return std::nullopt;
        }
        return at("an unknown header line " + quotedInput(name) +
                  " (a recording's header has clock and fps)");
    }

    std::optional<ScriptError> readKeyLine(std::string_view first, std::string_view rest) {
        if (recording_.end) return at("a line after the end line");
        if (first == "end") {
            const auto tick = tickOf(rest);
            if (const auto* message = std::get_if<std::string>(&tick)) return at(*message);
            const std::int64_t end = std::get<std::int64_t>(tick);
            if (end < lastTick_) {
                return at("the end " + std::to_string(end) + " comes before tick " +
                          std::to_string(lastTick_));
            }
            recording_.end = end;
            return std::nullopt;
        }
        const auto parsed = tickOf(first);
        if (const auto* message = std::get_if<std::string>(&parsed)) return at(*message);
        const std::int64_t tick = std::get<std::int64_t>(parsed);
        if (tick < lastTick_) {
            return at("tick " + std::to_string(tick) + " comes after tick " +
                      std::to_string(lastTick_) + ": ticks must not decrease");
        }
        if (rest.empty()) return at("the key is missing (expected \"TICK KEY\")");
        char key = 0;
        if (rest == "space") {
            key = ' ';
        } else if (rest.size() == 1 && rest[0] > ' ' && rest[0] < 0x7F) {
            key = rest[0];
        } else {
            return at("the key " + quotedInput(rest) +
                      " is neither one printable character nor the word space");
        }
        recording_.keys.push_back({tick, key});
        lastTick_ = tick;
        return std::nullopt;
    }

    Recording recording_;
    int lineNumber_ = 0;
    std::int64_t lastTick_ = 0;
};

}  // namespace

std::variant<Recording, ScriptError> parseRecording(std::string_view text) {
    return Reader().read(text);
}

std::variant<Recording, ScriptError> parseRecording(std::istream& in) {
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return ScriptError{0, "reading failed"};
    return parseRecording(std::move(text).str());
}

std::variant<Recording, ScriptError> loadRecording(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return ScriptError{0, "it is a directory"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return ScriptError{0, std::strerror(errno)};
    return parseRecording(in);
}

std::string recordingHeader(double clock, int fps) {
    return std::string(formatName) + " " + std::to_string(recordingVersion) + "\nclock " +
           clockText(clock) + "\nfps " + std::to_string(fps) + "\n";
}

std::string recordingKeyLine(std::int64_t tick, char key) {
    return std::to_string(tick) +
           (key == ' ' ? std::string(" space\n") : std::string{' ', key, '\n'});
}

std::string recordingEndLine(std::int64_t tick) {
    return "end " + std::to_string(tick) + "\n";
}

std::string recordingText(const Recording& recording) {
    std::string text;
    if (recording.version > 0) {
        text = std::string(formatName) + " " + std::to_string(recording.version) + "\n";
        if (recording.clock) text += "clock " + clockText(*recording.clock) + "\n";
        if (recording.fps) text += "fps " + std::to_string(*recording.fps) + "\n";
    }
    for (const ScriptKey& k : recording.keys) text += recordingKeyLine(k.tick, k.key);
    if (recording.end) text += recordingEndLine(*recording.end);
    return text;
}

}  // namespace rymd
