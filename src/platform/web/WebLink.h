#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "pilot/ComputerPilots.h"
#include "platform/common/Recording.h"
#include "platform/common/TickClock.h"

namespace rymd {

// What one game on the page plays: who gives the keys, at what pace, from what clock, and
// where it stops.
struct WebPlay {
    int fps = defaultFps;
    double clock = defaultClock;      // seconds since midnight at tick 0
    KeyScript keys;                   // keys that join at their ticks, besides the keyboard's
    std::optional<std::int64_t> end;  // stop as this tick begins
    bool watch = false;               // a recording plays the game; the keyboard only stops it
    bool still = false;               // ?ticks: played at once, only the last picture shown
    ComputerPlay computer;            // ?computer=1|2|both&level=...: who the computer flies
};

// A game played by people: their keyboard, the time of day, the default pace.
WebPlay playByPeople(double timeOfDay);

// The page's link, read as the headless options read: ?clock=SECONDS, ?fps=N, ?script=TEXT
// (a key script or a recording, as text), ?ticks=N. `recording` is a recording fetched by
// ?replay=URL or dropped on the page, watched rather than played along with. Without them it
// is a game for people; with a script or ?ticks the clock defaults to noon, as headless, so
// the link shows the same game everywhere. A bad value gives a message naming it.
using LinkParam = std::function<std::optional<std::string>(const char* name)>;
std::variant<WebPlay, std::string> playOfLink(const LinkParam& param,
                                              const std::optional<std::string>& recording,
                                              double timeOfDay);

// A recording dropped on the page, watched with its own clock and pace; the parser's error,
// line and all, for the page to put in its own words.
std::variant<WebPlay, ScriptError> playOfRecording(std::string_view text);

}  // namespace rymd
