/*
 * Turns the text of a key script into a list of keys in tick order, or into one error.
 * loadKeyScript opens the file and passes the stream to parseKeyScript, which returns at the first
 * bad line, so a caller never gets part of a list. Errors that belong to no line carry line number
 * 0.
 */
#include "platform/headless/KeyScript.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/common/QuotedInput.h"

namespace rymd {
namespace {

// Far beyond any run, far from overflow: a tick is 1/240 s at the fastest.
constexpr std::int64_t largestTick = 1'000'000'000'000'000;

// The carriage return counts as blank because the file is opened in binary, where lines ending in
// CR LF keep it.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::variant<KeyScript, ScriptError> parseKeyScript(std::istream& in) {
    KeyScript keys;
    std::string raw;
    int lineNumber = 0;
    std::int64_t lastTick = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;

        // The line is trimmed and not empty, so the tick text has at least one character. "120
        // space" splits into "120" and "space", while "120" alone leaves the key empty.
        std::size_t split = 0;
        while (split < line.size() && !isBlank(line[split])) ++split;
        const std::string_view tickText = line.substr(0, split);
        const std::string_view keyText = trim(line.substr(split));

        std::int64_t tick = 0;
        for (const char c : tickText) {
            if (c < '0' || c > '9') {
                return ScriptError{lineNumber,
                                   "the tick " + quotedInput(tickText) + " is not a whole number"};
            }
            tick = tick * 10 + (c - '0');
            // Checked after each digit, so the next multiplication starts from at most largestTick
            // and cannot overflow.
            if (tick > largestTick) {
                return ScriptError{lineNumber,
                                   "the tick " + quotedInput(tickText) + " is too large"};
            }
        }
        // Equal ticks pass, so several keys can join at one tick, in the order of their lines.
        if (tick < lastTick) {
            return ScriptError{lineNumber, "tick " + std::to_string(tick) + " comes after tick " +
                                               std::to_string(lastTick) +
                                               ": ticks must not decrease"};
        }
        if (keyText.empty()) {
            return ScriptError{lineNumber, "the key is missing (expected \"TICK KEY\")"};
        }
        char key = 0;
        if (keyText == "space") {
            // Trimming removes a real space, so only the word can stand for it. Bytes above 0x7F
            // fail the test below whether char is signed or not.
            key = ' ';
        } else if (keyText.size() == 1 && keyText[0] > ' ' && keyText[0] < 0x7F) {
            key = keyText[0];
        } else {
            return ScriptError{lineNumber, "the key " + quotedInput(keyText) +
                                               " is neither one printable character nor "
                                               "the word space"};
        }
        keys.push_back({tick, key});
        lastTick = tick;
    }
    // The loop ends on a read error just as on the end of the file; only bad() tells them apart.
    if (in.bad()) return ScriptError{0, "reading failed"};
    return keys;
}

std::variant<KeyScript, ScriptError> loadKeyScript(const std::string& path) {
    std::error_code ec;
    // Opening a directory as a stream can succeed on some systems and fail only when read. With ec
    // the check does not throw; if it fails, opening the file gives the reason.
    if (std::filesystem::is_directory(path, ec)) return ScriptError{0, "it is a directory"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return ScriptError{0, std::strerror(errno)};
    return parseKeyScript(in);
}

}  // namespace rymd
