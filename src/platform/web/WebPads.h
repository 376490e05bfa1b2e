#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/PadKeys.h"
#include "platform/common/PadSeats.h"

namespace rymd {

// The page's game pads, known by their Gamepad API index, turned into keys by the very code
// the window uses: which ship each pad flies, and the keys each change of its controls makes.
class WebPads {
  public:
    WebPads(int firstPlayer, std::array<bool, 2> open) : seats_(firstPlayer, open) {}

    // The pad's controls as they are now (a pad not seen before arrives): the keys they make.
    std::string update(int index, const std::string& name, const PadControls& now);
    // The pad is gone: its ship flies on as it was, and a waiting pad may take its seat.
    void unplugged(int index);

    // What the players should be told since last asked: which ship a pad took, or left.
    std::optional<std::string> takeNotice();
    // Every pad and its ship, for the help.
    std::vector<std::string> helpLines() const;

  private:
    struct Pad {
        int index;
        std::string name;
        std::optional<PadKeys> keys;  // none while it waits for a seat
    };
    Pad* find(int index);

    PadSeats seats_;
    std::vector<Pad> pads_;
    std::optional<std::string> notice_;
};

}  // namespace rymd
