/*
 * Plays one game without a window and writes out what was asked for. runHeadless first settles
 * what can refuse the run: clashing names, the script, the pace, the seat, unwritable outputs and
 * the network start. It then sets up its recorders and hands them to playHeadless as hooks, which
 * are fed while the game goes on. playHeadless joins platform, pilots and screen around one
 * GameState and returns the summary, the state and the last picture. From these the outputs are
 * finished after the run, so a failing output does not stop the ones after it.
 */
#include "platform/headless/HeadlessRun.h"

#include <algorithm>
#include <iterator>
#include <ostream>
#include <utility>
#include <variant>

#include "platform/common/FileOutput.h"
#include "platform/common/GifClip.h"
#include "platform/common/PlayToEnd.h"
#include "platform/common/PngImage.h"
#include "platform/common/QuotedInput.h"
#include "platform/common/RecordingFile.h"
#include "platform/common/RunOutputs.h"
#include "platform/common/TickClock.h"
#include "platform/common/WavOutput.h"
#include "platform/headless/HeadlessNet.h"
#include "screen/Random.h"
#include "screen/Screen.h"
#include "sound/SoundEffects.h"
#include "sound/SoundTrack.h"

namespace rymd {

HeadlessOutcome playHeadless(const KeyScript& keys, const HeadlessLimits& limits,
                             HeadlessHooks hooks, const ComputerPlay& computer, TickGate* gate) {
    HeadlessOutcome outcome;
    std::optional<ComputerPilots> pilots;
    // Declared before the platform, which gets a pointer to the pilots, so that they are destroyed
    // after it. When the computer flies no ship the optional stays empty and the platform gets a
    // null pointer.
    if (computer.any()) pilots.emplace(outcome.game, computer, limits.clock, limits.fps);
    HeadlessPlatform platform(keys, limits, std::move(hooks), pilots ? &*pilots : nullptr, gate);
    MixingRandom random;
    Screen screen(platform, random);
    // Has to come before playToEnd, so that the gate knows the game and its picture from the first
    // tick on.
    if (gate) gate->watch(outcome.game, screen.framebuffer());
    outcome.summary.end = playToEnd(outcome.game, screen, platform.ledger());
    outcome.summary.frames = platform.frames();
    outcome.summary.tick = platform.tick();
    // The screen is destroyed on return, so its picture is copied to the heap to outlive it.
    outcome.picture = std::make_unique<Framebuffer>(screen.framebuffer());
    return outcome;
}

namespace {

// The wording for a person, printed beside the short name from runEndText. The default stands for
// the tick limit, so a RunEnd value added later reads as that until it gets a case of its own.
const char* endMeaning(RunEnd end) {
    switch (end) {
        case RunEnd::terminated:
            return "the game ended";
        case RunEnd::frames:
            return "the frame limit";
        case RunEnd::waiting:
            return "a wait for the space bar that no key was left to end";
        default:
            return "the tick limit";
    }
}

}  // namespace

int runHeadless(const HeadlessOptions& options, std::ostream& errors) {
    // The script stands in the list beside the outputs, because writing over the file the run is
    // read from would be a clash too. Status 2 refuses the request before anything is read or
    // written.
    if (const auto clash = clashingFiles({{"--script", options.script},
                                          {"--state", options.state},
                                          {"--screenshot", options.screenshot},
                                          {"--record", options.record},
                                          {"--gif", options.gif},
                                          {"--wav", options.wav}})) {
        errors << "rymdduell: " << *clash << "\n";
        return 2;
    }
    // Without a script this stays as constructed and goes through the same steps below as a loaded
    // one.
    Recording recording;
    if (options.script) {
        auto loaded = loadRecordingOrSay(*options.script, errors);
        if (!loaded) return 2;
        recording = std::move(*loaded);
    }
    HeadlessLimits limits = options.limits;
    // The answer is either a Pace or a message. It must be settled before the network start, the
    // recording, the clip and the sound, which are all given their rate from limits.
    const auto pace = settlePace(recording, {options.fps, options.clock},
                                 {limits.fps, limits.clock}, "the recording's");
    if (const auto* error = std::get_if<std::string>(&pace)) {
        errors << "rymdduell: " << *options.script << ": " << *error << "\n";
        return 2;
    }
    limits.fps = std::get<Pace>(pace).fps;
    limits.clock = std::get<Pace>(pace).clock;
    // The recording's end can only shorten the run: with a limit of 5000 ticks and an end at 3000
    // the run stops at 3000, but a limit of 2000 stays 2000.
    if (recording.end) limits.ticks = std::min(limits.ticks, *recording.end);
    if (options.net) {
        if (const auto misfit = scriptFitsSeat(recording, options.net->seat())) {
            errors << "rymdduell: " << *options.script << ": " << *misfit << "\n";
            return 2;
        }
    }

    // Checked before the run, so an output that cannot be written stops it before it starts.
    if (!outputsWritableOrSay({{"--state", options.state},
                               {"--screenshot", options.screenshot},
                               {"--record", options.record},
                               {"--gif", options.gif},
                               {"--wav", options.wav}},
                              errors)) {
        return 1;
    }
    // Online the host's pace and clock rule, and only once both sides agree is it known.
    std::optional<HeadlessNet> net;
    if (options.net) {
        // The frame rate goes in as 0 unless rules() holds or a rate was given in the options, so
        // one that merely came from the recording or the defaults is not passed on as asked for.
        // An int in the result is an exit status and ends the program here.
        auto started =
            startNetGame(*options.net, options.net->rules() || options.fps ? limits.fps : 0,
                         limits.clock, errors, true);
        if (const int* status = std::get_if<int>(&started)) return *status;
        net = std::move(std::get<HeadlessNet>(started));
        // From here on limits holds what both sides agreed on, so whatever is built from the rate
        // or the clock has to come after this.
        limits.fps = net->gate->agreement().fps;
        limits.clock = net->gate->agreement().clock;
    }
    std::optional<RecordingFile> record =
        options.record ? openRecordingOrSay(*options.record, limits.clock, limits.fps, errors)
                       : std::nullopt;
    // An empty record means either that none was asked for or that opening failed; only the second
    // ends the program.
    if (options.record && !record) return 1;
    std::optional<GifClip> clip;
    if (options.gif) clip.emplace(limits.fps);
    // The hooks refer to locals of this function, so they may be called only while it runs. Each
    // is set only when some output needs it.
    HeadlessHooks hooks;
    if (record) {
        hooks.keyJoined = [&](std::int64_t tick, char key) { record->keyJoined(tick, key); };
    }
    // The sound goes to its file as it is made. The check above has seen that it can be
    // written; should opening it still fail, that is said at the end with the other outputs.
    std::optional<WavOutput> wav;
    // Built on *wav, so it is declared after it and destroyed before it.
    std::optional<SoundTrack> sound;
    if (options.wav) {
        wav.emplace(*options.wav);
        sound.emplace(limits.fps, *wav);
        hooks.cued = [&](std::int64_t tick, SoundCue cue) {
            // After a write error or a cut the file cannot be completed, so later cues are
            // dropped. The run itself goes on, for the other outputs.
            if (wav->error() || sound->cut()) return;
            sound->cue(tick, cue);
            if (sound->cut()) wav->discard();  // none of it can be kept: the disk gets its room
        };
    }
    if (record || clip) {
        // The recording is told of each tick, the clip only from gifFrom on: with gifFrom at 240,
        // tick 239 reaches the recording but not the clip.
        hooks.tickEnded = [&](std::int64_t tick, const Framebuffer& picture) {
            if (record) record->tickEnded(tick);
            if (clip && tick >= options.gifFrom) clip->add(tick, picture);
        };
        hooks.waitWentOn = [&](std::int64_t tick, const Framebuffer& picture) {
            if (record) record->tickEnded(tick);
            if (clip && tick >= options.gifFrom) clip->addUnchanged(tick, picture);
        };
    }

    ComputerPlay computer = options.computer;
    // Settled here because it depends on both the network and the computer: in a game on one
    // machine it is false even when the computer flies a ship.
    computer.closesWaits = net && computer.any();
    const HeadlessOutcome outcome = playHeadless(recording.keys, limits, std::move(hooks), computer,
                                                 net ? net->gate.get() : nullptr);
    const RunSummary& run = outcome.summary;
    // How the network ended it, said before the outputs, which are kept whatever happened.
    NetEnd netEnd;
    if (net) {
        // The gate is left before its end is read, so the message and status are those that hold
        // after leaving. A game without a network keeps the NetEnd as constructed.
        net->gate->leave();
        netEnd = net->gate->end();
        if (!netEnd.message.empty()) errors << "rymdduell: " << netEnd.message << "\n";
    }

    if (!options.state && !options.screenshot && !options.record && !options.gif && !options.wav) {
        // Nothing asked to be kept: say at least how it went, and how to keep it next time.
        errors << "rymdduell: the run ended (\"" << runEndText(run.end)
               << "\": " << endMeaning(run.end) << ") after " << run.frames << " frames at tick "
               << run.tick << ", scores " << outcome.game.scores[1] << " to "
               << outcome.game.scores[2]
               << "; --screenshot FILE.png and --state FILE.json save its results\n";
        return netEnd.status;
    }
    OutputReport report(errors);
    // The recording and the sound below are both finished at firstTickNotPlayed, so they cover the
    // same stretch of the game.
    if (record) report.written(*options.record, record->finish(firstTickNotPlayed(run)));
    report.endState(options.state, run, outcome.game);
    if (clip) {
        // The picture the run ended on, which the last tick's end may not have shown yet.
        if (run.tick >= options.gifFrom) clip->add(run.tick, *outcome.picture);
        const auto gif = clip->finish();
        std::optional<std::string> why;
        // When there are no bytes, the early end is looked at before the clip's own error, since
        // it names the option to change. A run that ended at tick 100 with gifFrom at 200 never
        // added a picture.
        if (gif) {
            why = writeFileWhole(*options.gif, *gif);
        } else if (run.tick < options.gifFrom) {
            why = "the run ended at tick " + std::to_string(run.tick) + ", before --gif-from " +
                  std::to_string(options.gifFrom);
        } else {
            why = clip->error();
        }
        report.written(*options.gif, why);
    }
    if (sound) {
        if (!wav->error()) sound->finish(firstTickNotPlayed(run));
        // Asked after finish(), so that a cut made there counts like one made during the run. A
        // cut sound is discarded whole, not saved shortened.
        if (sound->cut()) {
            wav->discard();
            report.written(*options.wav, "the run's sound is longer than a WAV file holds");
        } else {
            // Reached after a write error as well, where finish() was skipped; what commit answers
            // is what the report tells.
            report.written(*options.wav, wav->commit(sound->length(), sampleRate));
        }
    }
    report.screenshot(options.screenshot, *outcome.picture);
    // The network's status goes before the outputs': the report's status is returned only when the
    // network's is 0.
    return netEnd.status != 0 ? netEnd.status : report.status();
}

}  // namespace rymd
