#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/common/KeyBindings.h"

namespace rymd {

// The controls screen: asks for each player's keys in turn ("Tryck en tangent för Spelare 1
// vänster"), one key press each, by position. A key another role already took, one of the
// window's own, or one the game cannot name is refused with a line saying why, and asked for
// again. Once all eight are given, the keys are the new bindings.
class KeyCapture {
  public:
    // The lines to show now, in the game's language.
    std::vector<std::string> lines() const;
    // A key went down. True once every role has its key.
    bool press(int position);
    bool done() const { return next_ >= KeyBindings::gameKeys.size(); }
    // The keys given; only once done.
    KeyBindings bindings() const;

  private:
    std::vector<int> taken_;  // a position a role, in the order of KeyBindings::gameKeys
    std::size_t next_ = 0;
    std::optional<std::string> refused_;  // why the last key was not taken
};

}  // namespace rymd
