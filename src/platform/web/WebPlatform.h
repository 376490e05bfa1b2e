#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/common/KeyQueue.h"
#include "platform/common/KeySchedule.h"
#include "platform/common/TickPacer.h"
#include "platform/web/WebLink.h"
#include "platform/web/WebSound.h"

namespace rymd {

// The game stopped for a reason of the page's, not the game's: "ticks" (the link's or the
// recording's last tick began), "waiting" (a ?ticks link waits for a space no key is left to
// give), "stopped" (q or Esc while watching), "dropped" (a recording dropped on the page).
struct PlayStopped {
    std::string reason;
};

// The game in a browser tab. Each tick is held to an absolute deadline on the page's clock
// by sleeping in JavaScript, so the browser keeps its processor between ticks and a fast
// display never speeds the game up. A still picture (?ticks) is played through at once, as
// headless plays it.
class WebPlatform final : public Platform {
  public:
    // computer: the pilots of the ships the computer flies, if any; they press their keys into
    // the queue as each tick begins, as the window's do.
    explicit WebPlatform(const WebPlay& play, ComputerPilots* computer = nullptr);
    // Called when an auto level has moved, so the page's line can say how well it flies now.
    std::function<void()> strengthMoved;

    std::optional<char> pollKey() override;
    double secondsSinceMidnight() override;
    void beginFrame() override {
        ++frames_;
        frameBegun_ = true;
    }
    void showFrame(const Framebuffer& picture) override;
    void waitTick(const Framebuffer& picture) override;
    // A still picture is played through at once: nothing to hear.
    void cue(SoundCue cue) override {
        if (!play_.still) webSound::cue(cue);
    }

    // A key from the keyboard or a touch button, already the game's one character.
    void keyPressed(char key);
    // Esc: stops watching a recording; a game people play ends as its next tick begins, as
    // a closed window's does.
    void escapePressed();

    // Shows the picture now, whatever the pace.
    void present(const Framebuffer& picture);

    std::int64_t tick() const { return tick_; }
    std::int64_t frames() const { return frames_; }

  private:
    void endTick(bool wakeOnKey);
    void join(char key, std::int64_t tick);

    WebPlay play_;
    KeyQueue keys_;
    KeySchedule schedule_;
    ComputerPilots* computer_;
    int strengthMovesShown_ = 0;
    bool frameBegun_ = false;  // a frame of play, not a title pass or a wait, ends this tick
    std::int64_t keysJoined_ = 0;
    bool stopWatching_ = false;
    bool escaped_ = false;

    std::unique_ptr<std::uint32_t[]> rgba_;  // the picture as the canvas takes it
    std::unique_ptr<Framebuffer> shown_;
    bool shownValid_ = false;

    TickPacer pacer_;
    std::int64_t tick_ = 0;
    std::int64_t frames_ = 0;
    double lastYield_ = 0;
};

}  // namespace rymd
