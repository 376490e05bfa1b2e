#include "platform/sdl/WindowHelp.h"

namespace rymd {
namespace {

// In the game's language, as its boxes are; every key the window knows, the pads' too.
constexpr const char* helpLines[] = {
    "Rymdduell: kontroller",
    "",
    "            vänster  höger  rakt fram  skjut",
    "Spelare 1      1       3        2        4",
    "Spelare 2      7       9        8        0",
    "",
    "Handkontroll: spak eller styrkors åt vänster eller höger",
    "  svänger, släppt flyger skeppet rakt fram; A (nedre",
    "  knappen) eller en avtryckare skjuter; Start = mellanslag.",
    "",
    "mellanslag  startar spelet, stänger rutor",
    "q           avslutar spelet",
    "Esc         stänger programmet",
    "P, Pause    paus; P, Pause eller en spelknapp fortsätter",
    "M           ljudet av och på",
    "F11         helskärm       F12  skärmbild",
    "F9          de sista 30 sekunderna som klipp",
    "F1          visar och gömmer den här hjälpen",
};

}  // namespace

OverlayText windowOverlay(bool help, bool paused, const std::vector<std::string>& padLines) {
    OverlayText text;
    if (help) {
        for (const char* line : helpLines) text.lines.push_back(codePage437(line));
        if (!padLines.empty()) text.lines.emplace_back();
        for (const std::string& line : padLines) text.lines.push_back(codePage437(line));
    }
    if (paused) {
        if (help) text.lines.emplace_back();
        text.lines.emplace_back("Paus");
    }
    return text;
}

}  // namespace rymd
