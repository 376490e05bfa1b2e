#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/PadKeys.h"

namespace rymd {

// Which ship each game pad flies, and what the players are told of it, for the window and the
// page alike. Pads take the players in the order they arrive, the first the player asked for
// (the other one then keeps the keyboard), the second the other; a ship the computer flies is
// no pad's. A pad beyond the seats waits, and takes the seat a pad unplugged leaves. Pads are
// known by any number that stays theirs while they are plugged in.
class PadSeats {
  public:
    // A pad's name is cut to this many characters: systems name pads by their USB ids too,
    // and the first words say enough for a notice or a line of the help.
    static constexpr std::size_t nameLength = 40;

    // firstPlayer: 1 or 2, the ship of the first pad; open: which ships people fly.
    explicit PadSeats(int firstPlayer = 1, std::array<bool, 2> open = {true, true});

    // The player the arriving pad flies, or nothing when it must wait.
    std::optional<int> arrive(int pad, std::string_view name = {});
    // The pad is gone, and its ship flies on as it was. Gives the pad that took its seat over
    // and the player it now flies.
    struct Handover {
        int pad, player;
    };
    std::optional<Handover> leave(int pad);

    bool known(int pad) const { return find(pad) != nullptr; }
    std::optional<int> playerOf(int pad) const;
    // The keys the pad's controls make, changed to `now`; none while it waits for a seat.
    std::string change(int pad, const PadControls& now);

    // What the players should be told since last asked, in the game's language: which ship a
    // pad took, or that it waits, or left. Once each.
    std::optional<std::string> takeNotice();
    // Every pad and its ship, a line each, for the help.
    std::vector<std::string> helpLines() const;

  private:
    struct Pad {
        int id;
        std::string name;
        std::optional<PadKeys> keys;  // the player it flies; none while it waits
    };
    std::optional<int> freeSeat() const;
    const Pad* find(int pad) const;
    Pad* find(int pad);

    std::array<int, 2> order_;  // the players in the order pads take them
    std::array<bool, 2> open_;
    std::vector<Pad> pads_;  // in the order they arrived
    std::optional<std::string> notice_;
};

}  // namespace rymd
