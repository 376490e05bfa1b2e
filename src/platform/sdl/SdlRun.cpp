#include "platform/sdl/SdlRun.h"

#include "game/GameLoop.h"
#include "platform/common/FileOutput.h"
#include "platform/common/PngImage.h"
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
    } catch (const ReplayEnded&) {
        return "ticks";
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
        auto loaded = loadRecording(*settings.replay);
        if (const auto* error = std::get_if<ScriptError>(&loaded)) {
            errors << "rymdduell: " << *settings.replay;
            if (error->line > 0) errors << ":" << error->line;
            errors << ": " << error->message << "\n";
            return 2;
        }
        replay = std::get<Recording>(std::move(loaded));
        if (settings.fps && replay.fps && *settings.fps != *replay.fps) {
            errors << "rymdduell: " << *settings.replay << ": --fps " << *settings.fps
                   << " contradicts the recording's fps " << *replay.fps << "\n";
            return 2;
        }
        if (replay.fps) how.fps = *replay.fps;
        how.clock = replay.clock.value_or(defaultClock);
        how.replay = &replay;
    }
    // Opened before the window, so an output that cannot be written stops the game before
    // it starts.
    std::optional<RecordingFile> record;
    if (settings.record) {
        auto opened = RecordingFile::open(*settings.record, how.clock, how.fps);
        if (const auto* error = std::get_if<std::string>(&opened)) {
            errors << "rymdduell: cannot write " << *settings.record << ": " << *error << "\n";
            return 1;
        }
        record.emplace(std::get<RecordingFile>(std::move(opened)));
        how.record = &*record;
    }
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

        int status = 0;
        const auto report = [&](const std::string& path, const std::optional<std::string>& error) {
            if (!error) return;
            errors << "rymdduell: cannot write " << path << ": " << *error << "\n";
            status = 1;
        };
        if (record) report(*settings.record, record->finish(firstTickNotPlayed(run)));
        if (settings.state) {
            report(*settings.state, writeFileWhole(*settings.state, stateJson(run, game)));
        }
        if (settings.screenshot) {
            const auto png = pngOf(screen.framebuffer());
            report(*settings.screenshot, png ? writeFileWhole(*settings.screenshot, *png)
                                             : std::optional<std::string>("out of memory"));
        }
        if (settings.stats) {
            out << platform.stats().summary(platform.frames()) << "\n"
                << platform.soundNote() << "\n";
        }
        return status;
    } catch (const WindowUnavailable& error) {
        errors << "rymdduell: cannot open a window: " << error.what()
               << "; play without one with rymdduell --headless\n";
        return 1;
    }
}

}  // namespace rymd
