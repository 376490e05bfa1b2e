#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/PadKeys.h"
#include "platform/common/PadSeats.h"

union SDL_Event;
struct _SDL_GameController;

namespace rymd {

// Game pads through SDL's game controllers, plugged in and out at any time, each turned into
// the keys of the player it flies (PadKeys), which then go the way typed keys go. A pad
// unplugged sends nothing more, so its ship flies on as it was.
class SdlPads {
  public:
    // firstPlayer: the ship the first pad flies; open: which ships people fly.
    SdlPads(int firstPlayer, std::array<bool, 2> open);
    ~SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // Takes a pad's event, if it is one, and hands each key it makes to `press`.
    bool handle(const SDL_Event& event, const std::function<void(char)>& press);

    // What changed, for the title: a pad came and which ship it flies, or went. Once each.
    std::optional<std::string> takeNotice() { return seats_.takeNotice(); }
    // A line a pad for the help.
    std::vector<std::string> helpLines() const { return seats_.helpLines(); }
    // Pads are plugged in.
    bool any() const { return !pads_.empty(); }
    // Reads the pads, plugged in or out and moved since the last look, into SDL's events.
    // SDL cannot sleep on pads, only read them, and left to itself would read them at every
    // look for events: every millisecond of a wait. We read them when input needs it instead.
    void update();

  private:
    struct Pad {
        int id;  // SDL's instance id, which stays the pad's while plugged in
        _SDL_GameController* controller;
        PadControls controls;
    };
    void added(int deviceIndex);
    void removed(int id);
    Pad* find(int id);

    PadSeats seats_;  // who flies which ship, and what the players are told of it
    std::vector<Pad> pads_;
    bool up_ = false;  // SDL's game controllers came up
};

}  // namespace rymd
