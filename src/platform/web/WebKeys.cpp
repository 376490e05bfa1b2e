#include "platform/web/WebKeys.h"

namespace rymd {

std::optional<char> webKeyOf(std::string_view code, std::string_view key,
                             const KeyBindings& bindings) {
    if (code == "Space") return ' ';
    if (const auto position = positionOfWebCode(code)) {
        if (const auto digit = bindings.digitAt(*position)) return digit;
        // A key position of the number row or the keypad that no game key is on any more
        // (a moved key's digit) is nobody's.
        if (code.substr(0, 5) == "Digit" || code.substr(0, 6) == "Numpad") return std::nullopt;
    }
    // Named keys ("Enter", "F5", "Tab") are words; a key typing one character is that
    // character. A digit typed elsewhere (a French row's Shift, an odd layout) is not a digit
    // key: the steering keys go by position only, as in the window.
    if (key.size() != 1) return std::nullopt;
    const char c = key.front();
    if (c <= ' ' || c > '~' || (c >= '0' && c <= '9')) return std::nullopt;
    return c;
}

}  // namespace rymd
