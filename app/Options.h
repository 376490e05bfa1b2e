#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pilot/ComputerPilots.h"
#include "platform/headless/HeadlessRun.h"
#include "platform/sdl/WindowSettings.h"

namespace rymd {

struct Options {
    enum class Mode { window, headless, relay, help, version };
    Mode mode = Mode::window;
    std::uint16_t relayPort = 0;  // Mode::relay
    HeadlessOptions headless;
    WindowSettings window;
    bool settings = true;         // the window reads the settings file (not --no-settings)
    std::set<std::string> given;  // the options the command line gave, "--scale" and so on
};

// The command line, checked whole before anything runs. An error names the option at fault.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args);

// The settings file's text under the command line: each line a window option without its
// dashes and its value, as the command line takes it ("scale 2", "keys 1=a", "mute yes"). An
// option the command line gave stands; a damaged or unknown line, or a bad value, is passed
// over with one line on `warnings` naming the file and the line.
void applySettings(Options& options, std::string_view text, const std::string& fileName,
                   std::ostream& warnings);

extern const char* const usageText;

}  // namespace rymd
