#pragma once

#include <array>
#include <optional>
#include <vector>

namespace rymd {

// Which ship each game pad flies. Pads take the players in the order they arrive, the first
// the player asked for (the other one then keeps the keyboard), the second the other; a
// ship the computer flies is no pad's. A pad beyond the seats waits, and takes the seat a pad
// unplugged leaves. Pads are known by any number that stays theirs while they are plugged in.
class PadSeats {
  public:
    // firstPlayer: 1 or 2, the ship of the first pad; open: which ships people fly.
    explicit PadSeats(int firstPlayer = 1, std::array<bool, 2> open = {true, true});

    // The player the arriving pad flies, or nothing when it must wait.
    std::optional<int> arrive(int pad);
    // The pad is gone. Gives the pad that took its seat over and the player it now flies.
    struct Handover {
        int pad, player;
    };
    std::optional<Handover> leave(int pad);

    std::optional<int> playerOf(int pad) const;

  private:
    struct Pad {
        int id;
        std::optional<int> player;
    };
    std::optional<int> freeSeat() const;

    std::array<int, 2> order_;  // the players in the order pads take them
    std::array<bool, 2> open_;
    std::vector<Pad> pads_;  // in the order they arrived
};

}  // namespace rymd
