#include "platform/sdl/KeyMap.h"

#include <utility>

namespace rymd {

std::optional<char> KeyMap::keyAt(int position) {
    using namespace keyPosition;
    // Both rows are laid out 1 2 ... 9 0, so 0 is the tenth key, not the first.
    if (position >= row1 && position < row0) return static_cast<char>('1' + (position - row1));
    if (position == row0) return '0';
    if (position >= keypad1 && position < keypad0) {
        return static_cast<char>('1' + (position - keypad1));
    }
    if (position == keypad0) return '0';
    if (position == space) return ' ';
    return std::nullopt;
}

std::optional<char> KeyMap::keyDown(int position) {
    const std::optional<char> key = keyAt(position);
    // Text, when a key types any, follows its key-down. A keypad key with Num Lock off types
    // nothing, so the next key-down must clear the claim or it would eat another key's text.
    pressOwnsText_ = key.has_value();
    return key;
}

std::optional<char> KeyMap::textTyped(std::string_view text) {
    const bool ownedByPress = std::exchange(pressOwnsText_, false);
    if (ownedByPress || text.size() != 1) return std::nullopt;
    const char c = text.front();
    if (c <= ' ' || c > '~') return std::nullopt;
    if (c >= '0' && c <= '9') return std::nullopt;
    return c;
}

}  // namespace rymd
