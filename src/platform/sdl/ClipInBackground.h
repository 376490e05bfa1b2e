#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/headless/ReplayClip.h"

namespace rymd {

// Makes a GIF clip on a thread of its own while the game goes on, so the game never stutters
// for it, and saves it under a new name that replaces no file. One clip at a time.
class ClipInBackground {
  public:
    ClipInBackground() = default;
    ~ClipInBackground();  // waits for a clip being made: it is the player's
    ClipInBackground(const ClipInBackground&) = delete;
    ClipInBackground& operator=(const ClipInBackground&) = delete;

    // False, and nothing starts, while a clip is being made.
    bool start(ClipRequest request, std::string stem);
    bool busy() const { return worker_.joinable(); }

    // Once the clip is done: the name it was saved under, or why it was not. Nothing while it
    // is being made or when none was asked for.
    struct Outcome {
        std::string name;
        std::optional<std::string> error;
    };
    std::optional<Outcome> finished();

  private:
    std::thread worker_;
    std::atomic<bool> done_{false};
    Outcome outcome_;  // written by the worker before done_, read after it
};

}  // namespace rymd
