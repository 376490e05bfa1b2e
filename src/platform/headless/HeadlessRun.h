#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "game/GameState.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/KeyScript.h"
#include "platform/headless/StateJson.h"
#include "screen/Framebuffer.h"

namespace rymd {

struct HeadlessOptions {
    std::optional<std::string> script;
    HeadlessLimits limits;
    std::optional<std::string> screenshot;
    std::optional<std::string> state;
};

// Where a headless game stood when its run ended.
struct HeadlessOutcome {
    RunSummary summary;
    GameState game;
    std::unique_ptr<Framebuffer> picture;
};

// Plays one game in memory from the given keys until the run ends.
HeadlessOutcome playHeadless(const KeyScript& keys, const HeadlessLimits& limits);

// The whole headless program: reads the script, plays, writes the outputs. Returns the exit
// status: 0 when the run ended, 2 for a bad script, 1 when an output could not be written.
int runHeadless(const HeadlessOptions& options, std::ostream& errors);

}  // namespace rymd
