#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <variant>
#include <vector>

namespace rymd {

// A key and the tick at which it joins the keyboard queue.
struct ScriptKey {
    std::int64_t tick;
    char key;
};

struct ScriptError {
    int line;  // 0 when the file itself could not be read
    std::string message;
};

using KeyScript = std::vector<ScriptKey>;

// Reads a key script: one key a line as "TICK KEY", TICK a whole number that never decreases
// down the file, KEY one printable ASCII character or the word "space". Blank lines and lines
// starting with '#' are skipped. The first bad line is reported with its number.
std::variant<KeyScript, ScriptError> parseKeyScript(std::istream& in);

// The same from a file; an unreadable file is an error of line 0.
std::variant<KeyScript, ScriptError> loadKeyScript(const std::string& path);

}  // namespace rymd
