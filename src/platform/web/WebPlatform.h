#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "machine/Platform.h"
#include "platform/common/TickLedger.h"
#include "platform/common/TickPacer.h"
#include "platform/web/WebLink.h"
#include "platform/web/WebSound.h"

namespace rymd {

// The game in a browser tab. Each tick is held to an absolute deadline on the page's clock
// by sleeping in JavaScript, so the browser keeps its processor between ticks and a fast
// display never speeds the game up. A still picture (?ticks) is played through at once, as
// headless plays it. The page stops a game as its next tick begins: q or Esc while watching
// ("stopped"), Esc while people play ("closed"), a recording dropped on the page ("dropped").
class WebPlatform final : public Platform {
  public:
    // computer: the pilots of the ships the computer flies, if any; they press their keys into
    // the queue as each tick begins, as the window's do.
    // The play's keys move into the platform: a big recording is held once, not twice.
    explicit WebPlatform(WebPlay play, ComputerPilots* computer = nullptr);
    // Called when an auto level has moved, so the page's line can say how well it flies now.
    std::function<void()> strengthMoved;

    std::optional<char> pollKey() override { return ledger_.pollKey(); }
    double secondsSinceMidnight() override { return ledger_.secondsSinceMidnight(); }
    void beginFrame() override { ledger_.beginFrame(); }
    void showFrame(const Framebuffer& picture) override;
    void waitTick(const Framebuffer& picture) override;
    // A still picture is played through at once: nothing to hear.
    void cue(SoundCue cue) override {
        if (!play_.still) webSound::cue(cue);
    }

    // A key from the keyboard, a pad or a touch button that joins the game, already its one
    // character (KeyPolicy decided that it does).
    void keyPressed(char key) { ledger_.press(key); }
    // The game ends as its next tick begins, paused or not.
    void stop(RunEnd end);
    bool watching() const { return play_.watch; }
    bool still() const { return play_.still; }

    // Shows the picture now, whatever the pace.
    void present(const Framebuffer& picture);

    TickLedger& ledger() { return ledger_; }
    std::int64_t tick() const { return ledger_.tick(); }
    std::int64_t frames() const { return ledger_.frames(); }

  private:
    void endTick(bool wakeOnKey);

    WebPlay play_;
    TickLedger ledger_;
    ComputerPilots* computer_;
    int strengthMovesShown_ = 0;  // the computer's strength moves the page's line has shown

    std::unique_ptr<std::uint32_t[]> rgba_;  // the picture as the canvas takes it
    std::unique_ptr<Framebuffer> shown_;
    bool shownValid_ = false;

    TickPacer pacer_;
    double lastYield_ = 0;
};

}  // namespace rymd
