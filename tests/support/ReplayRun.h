#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/headless/HeadlessRun.h"
#include "support/ReplayExpectation.h"

namespace rymd::test {

// A recording of the replay suite played through as the headless program plays it.
struct ReplayRun {
    HeadlessOutcome outcome;
    ReplayExpectation seen;  // what the run gave, to be held against the expectation file
    std::vector<std::pair<std::int64_t, SoundCue>> heard;  // every cue, with its tick
};

// Plays a recording of the suite, cut as `ticks` begins if given, as --ticks cuts a run. A
// recording of the suite names its clock, its pace and its end, so that it is one and the same
// game wherever and however it is played; one that does not is refused, with the reason.
std::variant<ReplayRun, std::string> playReplay(const std::string& path,
                                                std::optional<std::int64_t> ticks = {});

// The commands that show the pictures of the recording at `path`, with the program and the
// recording named as from `folder` (the repository) where they lie inside it.
ReplayCommands replayCommands(const std::string& path, const std::string& program,
                              const std::string& folder);

}  // namespace rymd::test
