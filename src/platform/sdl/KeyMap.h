#pragma once

#include <optional>
#include <string_view>

#include "platform/common/KeyBindings.h"

namespace rymd {

// Turns the keyboard's two streams, keys going down and text being typed, into the game's
// one-character keys. The steering keys are digits and belong to where the key sits: the
// number row and the keypad give their digit under any layout, with Shift held or Num Lock
// off, or the keys the players moved them to (KeyBindings) give theirs. Everything else is the
// character the key types, so "q" is the key marked q wherever it sits and Shift+q gives "Q".
class KeyMap {
  public:
    explicit KeyMap(const KeyBindings& bindings = {}) : bindings_(bindings) {}

    // A key went down or repeated. Gives its digit or space, or nothing if the key counts by
    // the text it types instead.
    std::optional<char> keyDown(int position);

    // Text typed (UTF-8). Gives one printable ASCII character, or nothing: digits and space
    // already came from keyDown, and whatever a digit key types besides (Shift+1's "!", a
    // French "&") belongs to that same press.
    std::optional<char> textTyped(std::string_view text);

    // The digit or space of a key position, if it has one, where the keys always were.
    static std::optional<char> keyAt(int position);

  private:
    KeyBindings bindings_;
    bool pressOwnsText_ = false;
};

}  // namespace rymd
