#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pilot/ComputerPilots.h"
#include "platform/common/KeyBindings.h"
#include "platform/common/NetPlay.h"

namespace rymd {

// How the window gets its picture to the screen: through SDL's renderer (a GPU's textures),
// or, where that would draw on the processor anyway, through the window's surface, sent only
// where the picture changed. Automatic picks one as the window opens.
enum class PresentWay { automatic, renderer, surface };

// How the window front end plays: what the command line gave. Plain data, so the options can
// be read and checked without the window being built.
struct WindowSettings {
    std::optional<int> scale;  // whole zoom; the largest that fits the display when not given
    bool fullscreen = false;
    std::optional<int> fps;  // ticks a second; a replay's own, else 60, when not given
    bool stats = false;      // frame timing figures on standard output at the end
    PresentWay present = PresentWay::automatic;
    bool mute = false;                      // start without sound; M toggles it
    int volume = 100;                       // 0 to 100
    int padPlayer = 1;                      // the ship the first game pad flies; the next the other
    std::optional<std::string> record;      // the game as a recording
    std::optional<std::string> replay;      // a recording to watch instead of playing
    std::optional<std::string> state;       // the end state, as headless writes it
    std::optional<std::string> screenshot;  // the last picture, as headless writes it
    ComputerPlay computer;                  // the ships the computer flies
    KeyBindings keys;                       // the keys each player steers and fires with
    std::optional<std::string> settingsFile;  // where the player's choices are kept; none: not kept
    std::optional<NetPlay> net;               // one side of a game across two machines
    // The command line's words for the settings the game has no control for (volume, level,
    // pad-player), as the file would hold them: kept where the file has none of its own.
    std::vector<std::pair<std::string, std::string>> firstChoices;

    // Whether the run leaves something worth having with nobody watching, which alone makes
    // a video driver that shows nothing (dummy, offscreen) worth running on: a replay plays
    // itself to its end, and what it leaves is its outputs. A game needs a player.
    bool worthRunningUnseen() const { return replay && (state || screenshot || record); }
};

}  // namespace rymd
