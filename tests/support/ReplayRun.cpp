/*
 * Plays a recording into a `ReplayRun` and builds the commands that show its pictures.
 * `playReplay` loads the recording, turns its header and end into limits, and hands its keys to
 * `playHeadless`. During play the hooks gather cues and picture hashes; afterwards the end
 * picture, state and sound are taken from the outcome. Failures come back as text instead of a
 * run.
 */
#include "support/ReplayRun.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/common/StateJson.h"
#include "sound/SoundTrack.h"
#include "sound/WavFile.h"
#include "support/PictureHash.h"

namespace rymd::test {

std::variant<ReplayRun, std::string> playReplay(const std::string& path,
                                                std::optional<std::int64_t> ticks) {
    auto loaded = loadRecording(path);
    if (const auto* error = std::get_if<ScriptError>(&loaded)) {
        // The line number is left out when it is 0, so the message reads `path:12: message` or
        // just `path: message`.
        return path + (error->line > 0 ? ":" + std::to_string(error->line) : "") + ": " +
               error->message;
    }
    const Recording& recording = std::get<Recording>(loaded);
    if (recording.version == 0 || !recording.clock || !recording.fps || !recording.end) {
        return path +
               ": a recording of the suite needs a header with its clock and fps, and an "
               "end line";
    }
    HeadlessLimits limits;
    limits.clock = *recording.clock;
    limits.fps = *recording.fps;
    // A cut can only shorten the run: with an end of 500, `ticks` of 200 gives 200, and 900 still
    // gives 500.
    limits.ticks = std::min(*recording.end, ticks.value_or(*recording.end));

    ReplayRun run;
    SoundTrack sound(limits.fps);
    HeadlessHooks hooks;
    hooks.cued = [&sound, &run](std::int64_t tick, SoundCue cue) {
        sound.cue(tick, cue);
        run.heard.push_back({tick, cue});
    };
    hooks.tickEnded = [&run](std::int64_t tick, const Framebuffer& picture) {
        // Nothing draws between the end of one tick and the start of the next, so this is the
        // picture a run cut as the next tick begins ends on.
        if (isCheckedTick(tick + 1)) run.seen.pictures.push_back({tick + 1, pictureHash(picture)});
    };
    run.outcome = playHeadless(recording.keys, limits, std::move(hooks));
    run.seen.endPicture = pictureHash(*run.outcome.picture);
    run.seen.state = stateJson(run.outcome.summary, run.outcome.game);
    // `sound` must be finished after play, since the `cued` hook fills it while the game runs.
    run.seen.sound =
        bytesHash(wavBytes(sound.finish(firstTickNotPlayed(run.outcome.summary)), sampleRate));
    return run;
}

ReplayCommands replayCommands(const std::string& path, const std::string& program,
                              const std::string& folder) {
    namespace fs = std::filesystem;
    const auto fromFolder = [&](const std::string& file) {
        // Compares paths as text, without touching the disk. From `/r`, `/r/build/game` becomes
        // `build/game`; `/tmp/a` would become `../tmp/a`, so it keeps its given name.
        const fs::path relative = fs::path(file).lexically_normal().lexically_relative(folder);
        const bool inside = !relative.empty() && *relative.begin() != "..";
        return inside ? relative.string() : file;
    };
    return {fs::path(path).stem().string(), fromFolder(program), fromFolder(path), folder};
}

}  // namespace rymd::test
