#include "platform/headless/HeadlessRun.h"

#include <ostream>
#include <variant>

#include "game/GameLoop.h"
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

int runHeadless(const HeadlessOptions& options, std::ostream& errors) {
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

    int status = 0;
    if (options.state) {
        if (auto error =
                writeFileAtomically(*options.state, stateJson(outcome.summary, outcome.game))) {
            errors << "rymdduell: cannot write " << *options.state << ": " << *error << "\n";
            status = 1;
        }
    }
    if (options.screenshot) {
        if (auto error = writeScreenshotPng(*options.screenshot, *outcome.picture)) {
            errors << "rymdduell: cannot write " << *options.screenshot << ": " << *error << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace rymd
