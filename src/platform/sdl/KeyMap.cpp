#include "platform/sdl/KeyMap.h"

#include <utility>

namespace rymd {

std::optional<char> KeyMap::keyAt(int position) {
    if (position == keyPosition::space) return ' ';
    return KeyBindings().digitAt(position);
}

std::optional<char> KeyMap::keyDown(int position) {
    const std::optional<char> key =
        position == keyPosition::space ? std::optional<char>(' ') : bindings_.digitAt(position);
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
