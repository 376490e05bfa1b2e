#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "machine/Framebuffer.h"
#include "platform/common/NetPlay.h"
#include "platform/common/Recording.h"
#include "platform/common/StateJson.h"
#include "platform/headless/HeadlessPlatform.h"
#include "state/GameState.h"

namespace rymd {

struct HeadlessOptions {
    std::optional<std::string> script;  // a key script or a recording
    HeadlessLimits limits;              // its fps and clock are set from the two below
    std::optional<int> fps;             // given on the command line; else the recording's
    std::optional<double> clock;
    std::optional<std::string> screenshot;
    std::optional<std::string> state;
    std::optional<std::string> record;
    std::optional<std::string> gif;  // an animated clip of the run
    std::int64_t gifFrom = 0;        // the first tick the clip shows
    std::optional<std::string> wav;  // the run's sound
    ComputerPlay computer;           // the ships the computer flies
    std::optional<NetPlay> net;      // one side of a game across two machines
};

// Where a headless game stood when its run ended.
struct HeadlessOutcome {
    RunSummary summary;
    GameState game;
    std::unique_ptr<Framebuffer> picture;
};

// Plays one game in memory from the given keys until the run ends; the computer flies the
// ships `computer` gives it, its keys joining the queue as the script's do. With `gate`, one
// side of a game across two machines: the script and the computer press this side's keys.
HeadlessOutcome playHeadless(const KeyScript& keys, const HeadlessLimits& limits,
                             HeadlessHooks hooks = {}, const ComputerPlay& computer = {},
                             TickGate* gate = nullptr);

// The whole headless program: reads the script, plays, writes the outputs. Returns the exit
// status: 0 when the run ended, 2 for a bad script, 1 when an output could not be written.
int runHeadless(const HeadlessOptions& options, std::ostream& errors);

}  // namespace rymd
