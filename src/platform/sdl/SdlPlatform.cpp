#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>
#include <utility>

#include "platform/common/FileOutput.h"
#include "platform/common/GameKeys.h"
#include "platform/common/PngImage.h"
#include "platform/sdl/WindowHelp.h"

namespace rymd {

static_assert(keyPosition::row1 == SDL_SCANCODE_1 && keyPosition::row0 == SDL_SCANCODE_0);
static_assert(keyPosition::keypad1 == SDL_SCANCODE_KP_1 &&
              keyPosition::keypad0 == SDL_SCANCODE_KP_0);
static_assert(keyPosition::space == SDL_SCANCODE_SPACE);

namespace {

constexpr double titleNoticeSeconds = 4.0;
constexpr int clipSeconds = 30;
// A paused game still looks a few times a second whether a notice in the title is due to go
// or another program destroyed the window; between those it sleeps.
constexpr int pausedWakeMs = 250;
// How often pads are looked at: in play, well within a tick; paused, often enough that a
// pad's key going on feels at once.
constexpr int padPollMs = 2;
constexpr int pausedPadPollMs = 20;

std::array<bool, 2> seatsForPads(const ComputerPilots* computer) {
    if (!computer) return {true, true};
    return {!computer->play().seat(1), !computer->play().seat(2)};
}

std::tm localTime(std::time_t when) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    return local;
}

// rymdduell-YYYYMMDD-HHMMSS; a second shot within the same second gets -2, -3 ...
std::string screenshotStem() {
    char stamp[32];
    const std::tm local = localTime(std::time(nullptr));
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("rymdduell-") + stamp;
}

}  // namespace

SdlPlatform::SdlPlatform(const WindowSettings& settings, const WindowPlay& play)
    : video_(settings),
      window_(video_, settings.scale, settings.fullscreen, settings.present),
      audio_(settings.mute, settings.volume),
      pads_(settings.padPlayer, seatsForPads(play.computer)),
      frequency_(SDL_GetPerformanceFrequency()),
      pacer_(frequency_, play.fps, SDL_GetPerformanceCounter()),
      fps_(play.fps),
      startClock_(play.clock),
      record_(play.record),
      computer_(play.computer),
      title_(windowTitle) {
    // Nobody to pause for while a recording or a demonstration plays itself: P still does.
    pausesUnfocused_ = !play.replay && !(computer_ && computer_->play().demonstration());
    if (computer_) {
        title_ = "Rymdduell — " + computer_->seatsNow() + " · space continues · q quits";
        window_.setTitle(title_.c_str());
    }
    stats_.setPresentedThrough(window_.presentedThrough());
    if (play.replay) {
        replay_.emplace(play.replay->keys);
        replayEnd_ = play.replay->end;
        replay_->admit(0, [this](char key) { join(key, 0); });
    }
}

std::optional<char> SdlPlatform::pollKey() {
    if (closed_) throw WindowClosed{};
    return keys_.pop();
}

double SdlPlatform::secondsSinceMidnight() {
    return clockAt(startClock_, fps_, tick_);
}

OverlayText SdlPlatform::overlay() const {
    return windowOverlay(help_, paused_, help_ ? pads_.helpLines() : std::vector<std::string>{});
}

void SdlPlatform::present(const Framebuffer& picture, bool evenUnchanged) {
    lastPicture_ = &picture;
    overlayChanged_ = false;
    // The overlay goes on a copy: the game's picture, which screenshots save, stays its own.
    const Framebuffer* shown = &picture;
    if (const OverlayText text = overlay(); !text.empty()) {
        if (!composed_) composed_ = std::make_unique<Framebuffer>();
        drawOverlay(picture, text, *composed_);
        shown = composed_.get();
    }
    // One comparison a tick tells both whether anything is to be drawn and what; the tiles
    // under an overlay that went count as changed, so the surface way sends them again.
    const std::vector<PixelRect>& changed = shown_.take(*shown);
    if (repaint_) {
        window_.repaint(*shown);
        repaint_ = false;
    } else if (evenUnchanged || !changed.empty()) {
        window_.show(*shown, changed);
    }
}

void SdlPlatform::showFrame(const Framebuffer& picture) {
    present(picture, true);
    holdUntilDeadline(false);

    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastTickWasFrame_) {
        stats_.recordInterval(static_cast<double>(now - lastFrameEnd_) / frequency_);
    }
    lastFrameEnd_ = now;
    lastTickWasFrame_ = true;
    ++frames_;
}

void SdlPlatform::waitTick(const Framebuffer& picture) {
    // A wait shows the same picture tick after tick: comparing costs far less than drawing.
    present(picture, false);
    holdUntilDeadline(true);
    lastTickWasFrame_ = false;
}

void SdlPlatform::holdUntilDeadline(bool wakeOnKey) {
    std::uint64_t now = SDL_GetPerformanceCounter();
    SDL_Event event;
    if (now > pacer_.deadline()) {
        // Behind: no waiting, only the events that came meanwhile.
        stats_.recordLate(now - pacer_.deadline() >= pacer_.period());
        while (SDL_PollEvent(&event)) handleEvent(event);
    } else {
        const std::int64_t keysBefore = keysAdmitted_;
        while (now < pacer_.deadline() && !closed_) {
            const double ms = static_cast<double>(pacer_.deadline() - now) * 1000.0 / frequency_;
            if (waitEvent(event, static_cast<int>(std::ceil(ms)), padPollMs)) {
                handleEvent(event);
                while (SDL_PollEvent(&event)) handleEvent(event);
            }
            now = SDL_GetPerformanceCounter();
            if (overlayChanged_ && lastPicture_) present(*lastPicture_, false);
            if (wakeOnKey && keysAdmitted_ != keysBefore) break;
        }
    }
    if (paused_ && !closed_) {
        holdWhilePaused();
        now = SDL_GetPerformanceCounter();
    }
    pacer_.endTick(now);
    ++tick_;
    if (replay_) replay_->admit(tick_, [this](char key) { join(key, tick_); });
    const bool frameEnded = std::exchange(frameBegun_, false);
    if (computer_) {
        for (const char key : computer_->tickBegins(frameEnded)) join(key, tick_);
        // An auto level has moved after a point: the title says how well it flies now.
        if (computer_->strengthMoves() != strengthMovesShown_) {
            strengthMovesShown_ = computer_->strengthMoves();
            title_ = "Rymdduell — " + computer_->seatsNow() + " · space continues · q quits";
            if (titleBackAt_ == 0) window_.setTitle(title_.c_str());
        }
    }
    if (record_) record_->tickEnded(tick_);

    afterEvents(now);
    if (window_.gone()) closed_ = true;
    if (closed_) throw WindowClosed{};
    if (replayEnd_ && tick_ >= *replayEnd_) throw ReplayEnded{};
}

void SdlPlatform::holdWhilePaused() {
    SDL_Event event;
    while (paused_ && !closed_) {
        if ((overlayChanged_ || repaint_) && lastPicture_) present(*lastPicture_, false);
        if (waitEvent(event, pausedWakeMs, pausedPadPollMs)) {
            handleEvent(event);
            while (SDL_PollEvent(&event)) handleEvent(event);
        }
        afterEvents(SDL_GetPerformanceCounter());
        if (window_.gone()) closed_ = true;
    }
    if (lastPicture_ && !closed_) present(*lastPicture_, false);  // "Paus" goes at once
    // The time paused belongs to no tick: the pace starts afresh, and no frame interval of
    // the figures spans it.
    pacer_ = TickPacer(frequency_, fps_, SDL_GetPerformanceCounter());
    lastTickWasFrame_ = false;
}

bool SdlPlatform::waitEvent(SDL_Event& event, int ms, int pollMs) {
    if (!pads_.any()) return SDL_WaitEventTimeout(&event, ms) != 0;
    if (SDL_PollEvent(&event)) return true;
    SDL_Delay(static_cast<Uint32>(std::clamp(ms, 0, pollMs)));
    return SDL_PollEvent(&event) != 0;
}

void SdlPlatform::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    overlayChanged_ = true;
}

void SdlPlatform::toggleHelp() {
    help_ = !help_;
    overlayChanged_ = true;
}

void SdlPlatform::afterEvents(std::uint64_t now) {
    if (const auto clip = clip_.finished()) {
        if (clip->error) {
            std::cerr << "rymdduell: cannot write " << clip->name << ": " << *clip->error << "\n";
            showNotice("Rymdduell — cannot save a clip here");
        } else {
            showNotice("Rymdduell — saved " + clip->name);
        }
    }
    if (titleBackAt_ != 0 && now >= titleBackAt_) {
        window_.setTitle(title_.c_str());
        titleBackAt_ = 0;
    }
}

void SdlPlatform::admit(std::optional<char> key) {
    if (!key) return;
    if (isPauseKey(*key)) return;  // its key-down paused or went on already
    if (isSoundKey(*key)) return;  // its key-down turned the sound off or on
    if (paused_) {
        if (!isGameKey(*key)) return;
        setPaused(false);  // and the key plays on, as it would have
    }
    if (replay_) {
        // The recording plays the game; of the keyboard, only q ends the watching.
        if (*key == 'q') closed_ = true;
        return;
    }
    // A key pressed during this tick's wait is first polled in the next tick: that is the
    // tick a replay must let it join in.
    join(*key, tick_ + 1);
}

void SdlPlatform::join(char key, std::int64_t tick) {
    if (!keys_.push(key)) return;  // a full queue drops it, and so it never reached the game
    ++keysAdmitted_;
    joined_.push_back({tick, key});
    if (record_) record_->keyJoined(tick, key);
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:  // also what SDL makes of SIGINT and SIGTERM
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            if (pausesUnfocused_ && (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                     event.window.event == SDL_WINDOWEVENT_MINIMIZED)) {
                setPaused(true);
            }
            repaint_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            repaint_ = true;  // the texture may have lost the picture
            break;
        case SDL_KEYDOWN:
            handleKeyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            admit(keyMap_.textTyped(event.text.text));
            break;
        default:
            if (pads_.handle(event, [this](char key) { admit(key); })) {
                if (const auto notice = pads_.takeNotice()) {
                    showNotice(*notice);
                    if (help_) overlayChanged_ = true;  // the help names the pads
                }
            }
            break;
    }
}

void SdlPlatform::handleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    if (code == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT))) {
        if (!key.repeat) window_.toggleFullscreen();
        repaint_ = true;
    } else if (code == SDL_SCANCODE_F12) {
        if (!key.repeat) saveScreenshot();
    } else if (code == SDL_SCANCODE_F9) {
        if (!key.repeat) saveClip();
    } else if (code == SDL_SCANCODE_F1) {
        if (!key.repeat) toggleHelp();
    } else if (code == SDL_SCANCODE_PAUSE || key.keysym.sym == SDLK_p) {
        // By the key marked P in whatever layout; its text, "p" or "P", is then dropped.
        if (!key.repeat) setPaused(!paused_);
    } else if (key.keysym.sym == SDLK_m) {
        // Like P, by the key marked M; its text is the window's, never the game's.
        if (!key.repeat) audio_.toggleMute();
    } else if (code == SDL_SCANCODE_ESCAPE) {
        closed_ = true;  // leaving from anywhere, as closing the window does
    }
    // Held keys repeat as the system repeats them, like a keyboard buffer fills.
    admit(keyMap_.keyDown(code));
}

void SdlPlatform::saveScreenshot() {
    // The game's own picture, never the overlay the window lays over it.
    if (!lastPicture_) return;
    const std::optional<std::string> png = pngOf(*lastPicture_);
    const NewFile saved = png ? writeNewNumberedFile(screenshotStem(), ".png", *png)
                              : NewFile{screenshotStem() + ".png", "out of memory"};
    if (saved.error) {
        std::cerr << "rymdduell: cannot write " << saved.name << ": " << *saved.error << "\n";
        showNotice("Rymdduell — cannot save a screenshot here");
    } else {
        showNotice("Rymdduell — saved " + saved.name);
    }
}

void SdlPlatform::saveClip() {
    // The picture on the screen now ends the tick in progress; a replay that stops as the next
    // tick begins ends on exactly it.
    ClipRequest request;
    request.keys = joined_;
    request.fps = fps_;
    request.clock = startClock_;
    request.until = tick_ + 1;
    request.from = std::max<std::int64_t>(0, request.until - std::int64_t{clipSeconds} * fps_);
    if (!clip_.start(std::move(request), screenshotStem())) {
        showNotice("Rymdduell — a clip is being saved");
        return;
    }
    showNotice("Rymdduell — saving the last 30 seconds as a clip");
}

void SdlPlatform::showNotice(const std::string& title) {
    window_.setTitle(title.c_str());
    titleBackAt_ = SDL_GetPerformanceCounter() +
                   static_cast<std::uint64_t>(titleNoticeSeconds * static_cast<double>(frequency_));
}

}  // namespace rymd
