#include "platform/sdl/WindowHelp.h"

#include <algorithm>

namespace rymd {
namespace {

constexpr const char* keysHeader = "            vänster  höger  rakt fram  skjut";
// The column each key's name is centred on, under its heading.
constexpr std::size_t keyColumns[] = {15, 23, 32, 41};

// "Spelare 1      1       3        2        4", with whatever keys are in force: a long name
// moves the rest along rather than running into them.
std::string keysRow(int player, const KeyBindings& keys) {
    std::string row = "Spelare " + std::to_string(player);
    const auto names = keys.playerKeys(player);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t half = (names[i].size() - 1) / 2;
        const std::size_t at = keyColumns[i] > half ? keyColumns[i] - half : 0;
        row.append(std::max(at, row.size() + 1) - row.size(), ' ');
        row += names[i];
    }
    return row;
}

// In the game's language, as its boxes are; every key the window knows, the pads' too.
constexpr const char* helpLines[] = {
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
    "F2          välj spelarnas tangenter",
};

}  // namespace

OverlayText windowOverlay(bool help, bool paused, const std::vector<std::string>& padLines,
                          const KeyBindings& keys) {
    OverlayText text;
    if (help) {
        for (const std::string& line :
             {std::string("Rymdduell: kontroller"), std::string(), std::string(keysHeader),
              keysRow(1, keys), keysRow(2, keys), std::string()}) {
            text.lines.push_back(codePage437(line));
        }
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

OverlayText captureOverlay(const std::vector<std::string>& lines) {
    OverlayText text;
    for (const std::string& line : lines) text.lines.push_back(codePage437(line));
    return text;
}

}  // namespace rymd
