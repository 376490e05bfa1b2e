#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/common/FileOutput.h"

namespace rymd {

// A game being recorded as it is played: the header at once, each key as it joins the game's
// key queue, flushed at least once a second of ticks so that a crash loses at most the last
// second, and renamed into place when the run ends, however it ends. Each flush ends in a
// "# reached TICK" comment, so that the file a killed run leaves replays as far as it got.
class RecordingFile {
  public:
    static std::variant<RecordingFile, std::string> open(const std::string& path, double clock,
                                                         int fps);

    void keyJoined(std::int64_t tick, char key);
    // Called as each tick ends, once every key of `tick` has joined; flushes once `fps` ticks
    // have passed since the last flush.
    void tickEnded(std::int64_t tick);
    // The end line, then the file takes its name. `end` is the first tick the run did not play.
    std::optional<std::string> finish(std::int64_t end);

  private:
    RecordingFile(GrowingFile file, int fps) : file_(std::move(file)), fps_(fps) {}

    GrowingFile file_;
    int fps_;
    std::int64_t lastFlush_ = 0;
    bool finished_ = false;
};

}  // namespace rymd
