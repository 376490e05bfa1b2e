#include "platform/web/WebPlatform.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/common/PictureExpand.h"
#include "platform/common/Recording.h"
#include "platform/common/TickClock.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPicture.h"

namespace rymd {
namespace {

// The pacer counts microseconds of the page's clock.
constexpr std::uint64_t countsPerSecond = 1'000'000;
constexpr double stillYieldMs = 100;

std::uint64_t counterNow() {
    return static_cast<std::uint64_t>(page::now() * 1000.0);
}

LedgerRules rulesOf(const WebPlay& play) {
    LedgerRules rules;
    rules.fps = play.fps;
    rules.clock = play.clock;
    rules.lastTick = play.end;
    rules.keyboard = !play.watch && !play.still;  // else the keys are all the link's
    return rules;
}

}  // namespace

WebPlatform::WebPlatform(WebPlay play, ComputerPilots* computer)
    : play_(std::move(play)),
      ledger_(
          KeySchedule(std::move(play_.keys)), rulesOf(play_),
          [](std::int64_t tick, char key) { page::keyJoined(recordingKeyLine(tick, key)); },
          computer),
      computer_(computer),
      rgba_(
          std::make_unique<std::uint32_t[]>(std::size_t{Framebuffer::width} * Framebuffer::height)),
      shown_(std::make_unique<Framebuffer>()),
      pacer_(countsPerSecond, play_.fps, counterNow()),
      lastYield_(page::now()) {
    page::began(recordingHeader(play_.clock, play_.fps));
    page::pausesWhenHidden(!play_.watch && !play_.still &&
                           !(computer && computer->play().demonstration()));
}

void WebPlatform::present(const Framebuffer& picture) {
    // Only the part that changed is handed on; the page paints it on the display's next frame.
    const PictureArea area = changedArea(shownValid_ ? shown_.get() : nullptr, picture);
    expandArea(picture, area, rgba_.get());
    page::show(rgba_.get(), area, ledger_.tick());
    std::memcpy(shown_->pixels.data(), picture.pixels.data(), picture.pixels.size());
    shownValid_ = true;
}

void WebPlatform::showFrame(const Framebuffer& picture) {
    if (!play_.still) present(picture);
    endTick(false);
}

void WebPlatform::waitTick(const Framebuffer& picture) {
    ledger_.waitEnds();
    if (!play_.still && (!shownValid_ || std::memcmp(shown_->pixels.data(), picture.pixels.data(),
                                                     picture.pixels.size()) != 0)) {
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
        const std::int64_t keysBefore = ledger_.keysJoined();
        std::uint64_t now = counterNow();
        while (now < pacer_.deadline() || !page::started()) {
            page::sleepUntil(static_cast<double>(pacer_.deadline()) / 1000.0, wakeOnKey);
            now = counterNow();
            if (page::recordingWaiting() || ledger_.stopping()) break;
            if (wakeOnKey && ledger_.keysJoined() != keysBefore) break;
        }
        // A tick that ended long past its deadline (a hidden tab, the wait before the first
        // click) starts the pace afresh instead of racing to catch up.
        pacer_.endTick(now);
    }
    if (page::recordingWaiting()) ledger_.stop(RunEnd::dropped);
    ledger_.endTick();
    if (computer_ && computer_->strengthMoves() != strengthMovesShown_) {
        strengthMovesShown_ = computer_->strengthMoves();
        if (strengthMoved) strengthMoved();
    }
}

void WebPlatform::stop(RunEnd end) {
    ledger_.stop(end);
    page::setPaused(false);  // a paused game ends too
    page::wake();
}

}  // namespace rymd
