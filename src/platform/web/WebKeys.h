#pragma once

#include <optional>
#include <string_view>

#include "platform/common/KeyBindings.h"

namespace rymd {

// The game's key for a key going down in a browser, by the rules of the window: a digit is
// where the key sits (KeyboardEvent.code: the number row and the keypad, under any layout,
// with Shift held or Num Lock off, or wherever the players moved their keys), the space bar
// likewise, and every other key is the one printable character it types (KeyboardEvent.key).
// Nothing for keys that are not the game's: they go on to the browser.
std::optional<char> webKeyOf(std::string_view code, std::string_view key,
                             const KeyBindings& bindings = {});

}  // namespace rymd
