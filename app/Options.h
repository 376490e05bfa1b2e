#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "pilot/ComputerPilots.h"
#include "platform/headless/HeadlessRun.h"
#include "platform/sdl/WindowSettings.h"

namespace rymd {

struct Options {
    enum class Mode { window, headless, help, version };
    Mode mode = Mode::window;
    HeadlessOptions headless;
    WindowSettings window;
};

// The command line, checked whole before anything runs. An error names the option at fault.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args);

extern const char* const usageText;

}  // namespace rymd
