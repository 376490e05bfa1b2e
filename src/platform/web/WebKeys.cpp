#include "platform/web/WebKeys.h"

namespace rymd {
namespace {

// "Digit7" or "Numpad7": the digit of that key position.
std::optional<char> digitAt(std::string_view code) {
    for (const std::string_view row : {std::string_view("Digit"), std::string_view("Numpad")}) {
        if (code.size() == row.size() + 1 && code.substr(0, row.size()) == row) {
            const char digit = code.back();
            if (digit >= '0' && digit <= '9') return digit;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<char> webKeyOf(std::string_view code, std::string_view key) {
    if (const auto digit = digitAt(code)) return digit;
    if (code == "Space") return ' ';
    // Named keys ("Enter", "F5", "Tab") are words; a key typing one character is that
    // character. A digit typed elsewhere (a French row's Shift, an odd layout) is not a digit
    // key: the steering keys go by position only, as in the window.
    if (key.size() != 1) return std::nullopt;
    const char c = key.front();
    if (c <= ' ' || c > '~' || (c >= '0' && c <= '9')) return std::nullopt;
    return c;
}

}  // namespace rymd
