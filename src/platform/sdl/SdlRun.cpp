#include "platform/sdl/SdlRun.h"

#include "game/GameLoop.h"
#include "platform/common/FileOutput.h"
#include "platform/common/RunOutputs.h"
#include "platform/common/StateJson.h"
#include "platform/sdl/SdlPlatform.h"
#include "screen/Random.h"
#include "screen/Screen.h"

namespace rymd {
namespace {

// Plays until the game ends, however it ends, and says how.
std::string play(Screen& screen, GameState& game) {
    try {
        runGame(game, screen);
    } catch (const GameTerminated&) {
        return "terminated";
    } catch (const WindowClosed&) {
        return "closed";
    } catch (const ReplayEnded& ended) {
        return ended.end;
    }
    return "terminated";  // runGame never returns; the game ends only by throwing
}

}  // namespace

int runWindow(const WindowSettings& settings, std::ostream& out, std::ostream& errors) {
    if (const auto clash = clashingFiles({{"--replay", settings.replay},
                                          {"--state", settings.state},
                                          {"--screenshot", settings.screenshot},
                                          {"--record", settings.record}})) {
        errors << "rymdduell: " << *clash << "\n";
        return 2;
    }
    WindowPlay how;
    how.fps = settings.fps.value_or(defaultFps);
    how.clock = timeOfDayNow();
    Recording replay;
    if (settings.replay) {
        auto loaded = loadRecordingOrSay(*settings.replay, errors);
        if (!loaded) return 2;
        replay = std::move(*loaded);
        if (settings.fps && replay.fps && *settings.fps != *replay.fps) {
            errors << "rymdduell: " << *settings.replay << ": --fps " << *settings.fps
                   << " contradicts the recording's fps " << *replay.fps << "\n";
            return 2;
        }
        if (replay.fps) how.fps = *replay.fps;
        how.clock = replay.clock.value_or(defaultClock);
        how.replay = &replay;
    }
    // Opened before the run, so an output that cannot be written stops it before it starts.
    std::optional<RecordingFile> record =
        settings.record ? openRecordingOrSay(*settings.record, how.clock, how.fps, errors)
                        : std::nullopt;
    if (settings.record && !record) return 1;
    if (record) how.record = &*record;
    GameState game;
    std::optional<ComputerPilots> computer;
    if (settings.computer.any()) {
        computer.emplace(game, settings.computer, how.clock, how.fps);
        how.computer = &*computer;
    }
    try {
        SdlPlatform platform(settings, how);
        if (const auto& notice = platform.windowNotice())
            errors << "rymdduell: " << *notice << "\n";
        MixingRandom random;
        Screen screen(platform, random);
        const RunSummary run{play(screen, game), platform.framesRendered(), platform.tick()};

        OutputReport report(errors);
        if (record) report.written(*settings.record, record->finish(firstTickNotPlayed(run)));
        report.endState(settings.state, run, game);
        report.screenshot(settings.screenshot, screen.framebuffer());
        if (settings.stats) {
            out << platform.stats().summary(platform.frames()) << "\n"
                << platform.soundNote() << "\n";
        }
        return report.status();
    } catch (const WindowUnavailable& error) {
        errors << "rymdduell: cannot open a window: " << error.what()
               << "; play without one with rymdduell --headless\n";
        return 1;
    }
}

}  // namespace rymd
