#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/headless/HeadlessRun.h"

namespace rymd {

struct WindowOptions {
    std::optional<int> scale;  // whole-number zoom; the largest that fits when not given
    bool fullscreen = false;
    int fps = 60;
    bool stats = false;
};

struct Options {
    enum class Mode { window, headless, help, version };
    Mode mode = Mode::window;
    HeadlessOptions headless;
    WindowOptions window;
};

// The command line, checked whole before anything runs. An error names the option at fault.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args);

extern const char* const usageText;

}  // namespace rymd
