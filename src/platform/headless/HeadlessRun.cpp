#include "platform/headless/HeadlessRun.h"

#include <iterator>
#include <ostream>
#include <utility>
#include <variant>

#include "game/GameLoop.h"
#include "platform/common/FileOutput.h"
#include "platform/common/PngImage.h"
#include "platform/common/QuotedInput.h"
#include "screen/Random.h"
#include "screen/Screen.h"

namespace rymd {

HeadlessOutcome playHeadless(const KeyScript& keys, const HeadlessLimits& limits) {
    HeadlessPlatform platform(keys, limits);
    MixingRandom random;
    Screen screen(platform, random);
    HeadlessOutcome outcome;
    if (limits.ticks <= 0) {
        outcome.summary.end = "ticks";  // tick 0 is the limit: nothing happens at all
    } else {
        try {
            runGame(outcome.game, screen);
        } catch (const GameTerminated&) {
            outcome.summary.end = "terminated";
        } catch (const RunEnded& ended) {
            outcome.summary.end = ended.reason;
        }
    }
    outcome.summary.frames = platform.frames();
    outcome.summary.tick = platform.tick();
    outcome.picture = std::make_unique<Framebuffer>(screen.framebuffer());
    return outcome;
}

namespace {

// Refuses, before anything runs, outputs that would overwrite the script or each other.
std::optional<std::string> clashingFiles(const HeadlessOptions& options) {
    const std::pair<const char*, const std::optional<std::string>*> files[] = {
        {"--script", &options.script},
        {"--state", &options.state},
        {"--screenshot", &options.screenshot},
    };
    for (std::size_t i = 0; i < std::size(files); ++i) {
        for (std::size_t j = i + 1; j < std::size(files); ++j) {
            const auto& [nameA, a] = files[i];
            const auto& [nameB, b] = files[j];
            if (*a && *b && sameFile(**a, **b) == SameFile::yes) {
                return std::string(nameA) + " " + quotedInput(**a) + " and " + nameB + " " +
                       quotedInput(**b) + " name the same file; give each a file of its own";
            }
        }
    }
    return std::nullopt;
}

const char* endMeaning(const std::string& end) {
    if (end == "terminated") return "the game ended";
    if (end == "frames") return "the frame limit";
    if (end == "waiting") return "a wait for the space bar that no key was left to end";
    return "the tick limit";
}

}  // namespace

int runHeadless(const HeadlessOptions& options, std::ostream& errors) {
    if (const auto clash = clashingFiles(options)) {
        errors << "rymdduell: " << *clash << "\n";
        return 2;
    }
    KeyScript keys;
    if (options.script) {
        auto loaded = loadKeyScript(*options.script);
        if (const auto* error = std::get_if<ScriptError>(&loaded)) {
            errors << "rymdduell: " << *options.script;
            if (error->line > 0) errors << ":" << error->line;
            errors << ": " << error->message << "\n";
            return 2;
        }
        keys = std::get<KeyScript>(std::move(loaded));
    }

    const HeadlessOutcome outcome = playHeadless(keys, options.limits);
    const RunSummary& run = outcome.summary;

    if (!options.state && !options.screenshot) {
        // Nothing asked to be kept: say at least how it went, and how to keep it next time.
        errors << "rymdduell: the run ended (\"" << run.end << "\": " << endMeaning(run.end)
               << ") after " << run.frames << " frames at tick " << run.tick << ", scores "
               << outcome.game.scores[1] << " to " << outcome.game.scores[2]
               << "; --screenshot FILE.png and --state FILE.json save its results\n";
        return 0;
    }
    int status = 0;
    if (options.state) {
        if (auto error = writeFileWhole(*options.state, stateJson(run, outcome.game))) {
            errors << "rymdduell: cannot write " << *options.state << ": " << *error << "\n";
            status = 1;
        }
    }
    if (options.screenshot) {
        const auto png = pngOf(*outcome.picture);
        const auto error = png ? writeFileWhole(*options.screenshot, *png)
                               : std::optional<std::string>("out of memory");
        if (error) {
            errors << "rymdduell: cannot write " << *options.screenshot << ": " << *error << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace rymd
