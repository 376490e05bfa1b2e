// Rymdduell: picks a front end from the command line, runs the game on it and turns the way
// it ended into an exit status.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/common/SettingsFile.h"
#include "platform/headless/HeadlessNet.h"
#include "platform/headless/HeadlessRun.h"
#ifdef RYMD_HAVE_SDL
#include "platform/sdl/SdlRun.h"
#endif

namespace {

// The window's kept settings, under the command line. A file that cannot be read is said in
// one line and the game plays on with the command line's and the defaults.
void readSettings(rymd::Options& options) {
    const auto path = rymd::settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!path) return;
    const auto read = rymd::readSettingsFile(*path);
    if (const auto* error = std::get_if<std::string>(&read)) {
        std::cerr << "rymdduell: " << *path << ": " << *error << "; playing without it\n";
        return;
    }
    if (const auto& text = std::get<std::optional<std::string>>(read)) {
        rymd::applySettings(options, *text, *path, std::cerr);
    }
    options.window.settingsFile = path;
}

int run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = rymd::parseOptions(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "rymdduell: " << *error << " (see rymdduell --help)\n";
        return 2;
    }
    rymd::Options options = std::get<rymd::Options>(parsed);
    switch (options.mode) {
        case rymd::Options::Mode::help:
            std::cout << rymd::usageText;
            return 0;
        case rymd::Options::Mode::version:
            std::cout << "rymdduell " << RYMD_VERSION << "\n";
            return 0;
        case rymd::Options::Mode::headless:
            return rymd::runHeadless(options.headless, std::cerr);
        case rymd::Options::Mode::relay:
            return rymd::runRelayUntilStopped(options.relayPort, std::cerr);
        case rymd::Options::Mode::window:
            break;
    }
    if (options.settings) readSettings(options);
#ifdef RYMD_HAVE_SDL
    return rymd::runWindow(options.window, std::cout, std::cerr);
#else
    std::cerr << "rymdduell: built without the window; play without a screen with "
                 "rymdduell --headless (see rymdduell --help)\n";
    return 1;
#endif
}

}  // namespace

// Whatever escapes a run still ends it with a message and a status, never an abort: running
// out of memory on outside input is the input's fault, said as such.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "rymdduell: out of memory\n";
    } catch (const std::exception& error) {
        std::cerr << "rymdduell: " << error.what() << "\n";
    }
    return 1;
}
