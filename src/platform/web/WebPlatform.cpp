#include "platform/web/WebPlatform.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/common/PictureExpand.h"
#include "platform/common/Recording.h"
#include "platform/common/TickClock.h"
#include "platform/web/WebPage.h"

namespace rymd {
namespace {

// The pacer counts microseconds of the page's clock.
constexpr std::uint64_t countsPerSecond = 1'000'000;
constexpr double stillYieldMs = 100;

std::uint64_t counterNow() {
    return static_cast<std::uint64_t>(page::now() * 1000.0);
}

}  // namespace

WebPlatform::WebPlatform(const WebPlay& play, ComputerPilots* computer)
    : play_(play),
      schedule_(play.keys),
      computer_(computer),
      rgba_(
          std::make_unique<std::uint32_t[]>(std::size_t{Framebuffer::width} * Framebuffer::height)),
      shown_(std::make_unique<Framebuffer>()),
      pacer_(countsPerSecond, play.fps, counterNow()),
      lastYield_(page::now()) {
    page::began(recordingHeader(play.clock, play.fps));
    page::pausesWhenHidden(!play.watch && !play.still &&
                           !(computer && computer->play().demonstration()));
    schedule_.admit(0, [this](char key) { join(key, 0); });
}

std::optional<char> WebPlatform::pollKey() {
    if (stopWatching_) throw PlayStopped{"stopped"};
    return keys_.pop();
}

double WebPlatform::secondsSinceMidnight() {
    return clockAt(play_.clock, play_.fps, tick_);
}

void WebPlatform::present(const Framebuffer& picture) {
    expandToRgba(picture, rgba_.get());
    page::show(rgba_.get());
    std::memcpy(shown_->pixels.data(), picture.pixels.data(), picture.pixels.size());
    shownValid_ = true;
}

void WebPlatform::showFrame(const Framebuffer& picture) {
    if (!play_.still) present(picture);
    endTick(false);
}

void WebPlatform::waitTick(const Framebuffer& picture) {
    if (play_.still) {
        // As headless: a wait that no key is left to end is where the run stops.
        if (keys_.empty() && schedule_.done() && !(computer_ && computer_->closesWaits())) {
            throw PlayStopped{"waiting"};
        }
    } else if (!shownValid_ || std::memcmp(shown_->pixels.data(), picture.pixels.data(),
                                           picture.pixels.size()) != 0) {
        // A wait shows the same picture tick after tick: comparing costs far less than drawing.
        present(picture);
    }
    endTick(true);
}

void WebPlatform::endTick(bool wakeOnKey) {
    if (play_.still) {
        // No pace, but a long run must still let the browser breathe now and then.
        if (page::now() - lastYield_ > stillYieldMs) {
            page::yieldNow();
            lastYield_ = page::now();
        }
    } else {
        const std::int64_t keysBefore = keysJoined_;
        std::uint64_t now = counterNow();
        while (now < pacer_.deadline() || !page::started()) {
            page::sleepUntil(static_cast<double>(pacer_.deadline()) / 1000.0, wakeOnKey);
            now = counterNow();
            if (page::recordingWaiting() || stopWatching_ || escaped_) break;
            if (wakeOnKey && keysJoined_ != keysBefore) break;
        }
        // A tick that ended long past its deadline (a hidden tab, the wait before the first
        // click) starts the pace afresh instead of racing to catch up.
        pacer_.endTick(now);
    }
    ++tick_;
    if (escaped_) throw PlayStopped{"closed"};
    if (play_.end && tick_ >= *play_.end) throw PlayStopped{"ticks"};
    schedule_.admit(tick_, [this](char key) { join(key, tick_); });
    const bool frameEnded = std::exchange(frameBegun_, false);
    if (computer_) {
        for (const char key : computer_->tickBegins(frameEnded)) join(key, tick_);
        if (computer_->strengthMoves() != strengthMovesShown_ && strengthMoved) {
            strengthMovesShown_ = computer_->strengthMoves();
            strengthMoved();
        }
    }
    if (page::recordingWaiting()) throw PlayStopped{"dropped"};
}

void WebPlatform::keyPressed(char key) {
    if (play_.still) return;
    if (play_.watch) {
        // The recording plays the game; of the keyboard, only q ends the watching.
        if (key == 'q') {
            stopWatching_ = true;
            page::wake();
        }
        return;
    }
    // A key pressed while a tick sleeps is first polled in the next tick: that is the tick a
    // replay must let it join in.
    join(key, tick_ + 1);
}

void WebPlatform::escapePressed() {
    if (play_.watch) {
        stopWatching_ = true;
    } else {
        escaped_ = true;
    }
    page::setPaused(false);  // a paused game ends too
    page::wake();
}

void WebPlatform::join(char key, std::int64_t tick) {
    if (!keys_.push(key)) return;  // a full queue drops it, as a keyboard buffer does
    ++keysJoined_;
    page::keyJoined(recordingKeyLine(tick, key));
}

}  // namespace rymd
