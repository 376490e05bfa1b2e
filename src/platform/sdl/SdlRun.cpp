#include "platform/sdl/SdlRun.h"

#include "platform/common/FileOutput.h"
#include "platform/common/PlayToEnd.h"
#include "platform/common/RunOutputs.h"
#include "platform/common/SettingsFile.h"
#include "platform/common/StateJson.h"
#include "platform/headless/HeadlessNet.h"
#include "platform/sdl/SdlPlatform.h"
#include "screen/Random.h"
#include "screen/Screen.h"

namespace rymd {
namespace {

// The link as --stats says it: what the game waited for and how far ahead keys were sent.
std::string onlineStats(const net::LockstepSession& session) {
    std::string line = "online: round trip ";
    if (const auto trip = session.roundTrip()) {
        line += std::to_string((trip->count() + 500) / 1000) + " ms";
    } else {
        line += "not measured";
    }
    line += ", input delay " + std::to_string(session.inputDelay()) + " ticks, " +
            std::to_string(session.drops().total()) + " packets dropped";
    return line;
}

const char* yesNo(bool on) {
    return on ? "yes" : "no";
}

// What the players changed in the window that they keep: the sound on or off (M), full
// screen or not (F11), the zoom they resized the window to; and the command line's first
// choice of what the game has no control for. Said in one line if the file cannot take it;
// the run's status stands. The file is left alone when nothing in it would change.
void keepChanges(const WindowSettings& settings, const SdlPlatform& platform,
                 std::ostream& errors) {
    if (!settings.settingsFile) return;
    RunChanges run;
    run.chosen = settings.firstChoices;
    if (platform.muted() != settings.mute)
        run.changed.emplace_back("mute", yesNo(platform.muted()));
    if (platform.fullscreen() != settings.fullscreen)
        run.changed.emplace_back("fullscreen", yesNo(platform.fullscreen()));
    if (const auto zoom = platform.zoomChosen())
        run.changed.emplace_back("scale", std::to_string(*zoom));
    if (run.changed.empty() && run.chosen.empty()) return;
    const std::string& path = *settings.settingsFile;
    auto read = readSettingsFile(path);
    if (const auto* error = std::get_if<std::string>(&read)) {
        errors << "rymdduell: cannot keep the settings in " << path << ": " << *error << "\n";
        return;
    }
    const std::string text = std::get<std::optional<std::string>>(read).value_or("");
    const std::string kept = withRunChanges(text, run);
    if (kept == text) return;
    if (const auto error = writeSettingsFile(path, kept)) {
        errors << "rymdduell: cannot keep the settings in " << path << ": " << *error << "\n";
    }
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
        const auto pace = settlePace(replay, {settings.fps, std::nullopt}, {how.fps, defaultClock},
                                     "the recording's");
        if (const auto* error = std::get_if<std::string>(&pace)) {
            errors << "rymdduell: " << *settings.replay << ": " << *error << "\n";
            return 2;
        }
        how.fps = std::get<Pace>(pace).fps;
        how.clock = std::get<Pace>(pace).clock;
        how.replay = &replay;
    }
    // Checked before the run, so an output that cannot be written stops it before it starts.
    if (!outputsWritableOrSay({{"--state", settings.state},
                               {"--screenshot", settings.screenshot},
                               {"--record", settings.record}},
                              errors)) {
        return 1;
    }
    // Online the host's pace and clock rule: known once both sides agree, before the window
    // opens (the waiting is said on standard error).
    std::optional<HeadlessNet> net;
    if (settings.net) {
        auto started =
            startNetGame(*settings.net, settings.net->rules() || settings.fps ? how.fps : 0,
                         how.clock, errors, false);
        if (const int* status = std::get_if<int>(&started)) return *status;
        net = std::move(std::get<HeadlessNet>(started));
        how.fps = net->gate->agreement().fps;
        how.clock = net->gate->agreement().clock;
        how.gate = net->gate.get();
    }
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
        const RunEnd end = playToEnd(game, screen, platform.ledger());
        const RunSummary run{end, platform.frames(), platform.tick()};
        NetEnd netEnd;
        if (net) {
            net->gate->leave();
            netEnd = net->gate->end();
            if (!netEnd.message.empty()) errors << "rymdduell: " << netEnd.message << "\n";
        }
        keepChanges(settings, platform, errors);

        OutputReport report(errors);
        if (record) report.written(*settings.record, record->finish(firstTickNotPlayed(run)));
        report.endState(settings.state, run, game);
        report.screenshot(settings.screenshot, screen.framebuffer());
        if (settings.stats) {
            out << platform.stats().summary(platform.framesShown()) << "\n"
                << platform.soundNote() << "\n";
            if (net) out << onlineStats(net->gate->session()) << "\n";
        }
        return netEnd.status != 0 ? netEnd.status : report.status();
    } catch (const WindowUnavailable& error) {
        errors << "rymdduell: cannot open a window: " << error.what()
               << "; play without one with rymdduell --headless\n";
        return 1;
    }
}

}  // namespace rymd
