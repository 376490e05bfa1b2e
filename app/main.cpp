// Rymdduell: picks a front end from the command line, runs the game on it and turns the way
// it ended into an exit status.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/headless/HeadlessRun.h"
#ifdef RYMD_HAVE_SDL
#include "platform/sdl/SdlRun.h"
#endif

namespace {

int run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = rymd::parseOptions(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "rymdduell: " << *error << " (see rymdduell --help)\n";
        return 2;
    }
    const rymd::Options& options = std::get<rymd::Options>(parsed);
    switch (options.mode) {
        case rymd::Options::Mode::help:
            std::cout << rymd::usageText;
            return 0;
        case rymd::Options::Mode::version:
            std::cout << "rymdduell " << RYMD_VERSION << "\n";
            return 0;
        case rymd::Options::Mode::headless:
            return rymd::runHeadless(options.headless, std::cerr);
        case rymd::Options::Mode::window:
            break;
    }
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
