#include "platform/sdl/SdlRun.h"

#include "game/GameLoop.h"
#include "platform/sdl/SdlPlatform.h"
#include "screen/Random.h"
#include "screen/Screen.h"

namespace rymd {

int runWindow(const WindowSettings& settings, std::ostream& out, std::ostream& errors) {
    try {
        SdlPlatform platform(settings);
        if (const auto& notice = platform.windowNotice())
            errors << "rymdduell: " << *notice << "\n";
        MixingRandom random;
        Screen screen(platform, random);
        GameState game;
        try {
            runGame(game, screen);
        } catch (const GameTerminated&) {
        } catch (const WindowClosed&) {
        }
        if (settings.stats) out << platform.stats().summary(platform.frames()) << "\n";
        return 0;
    } catch (const WindowUnavailable& error) {
        errors << "rymdduell: cannot open a window: " << error.what()
               << "; play without one with rymdduell --headless\n";
        return 1;
    }
}

}  // namespace rymd
