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
#include "platform/common/KeyPolicy.h"
#include "platform/common/PngImage.h"
#include "platform/common/SeatsLine.h"
#include "platform/common/SettingsFile.h"
#include "platform/sdl/WindowHelp.h"

namespace rymd {

static_assert(keyPosition::row1 == SDL_SCANCODE_1 && keyPosition::row0 == SDL_SCANCODE_0);
static_assert(keyPosition::keypad1 == SDL_SCANCODE_KP_1 &&
              keyPosition::keypad0 == SDL_SCANCODE_KP_0);
static_assert(keyPosition::space == SDL_SCANCODE_SPACE);
// The keys a game key may move to are named by the same numbers.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_Z == 29 && SDL_SCANCODE_LEFT == 80 &&
              SDL_SCANCODE_UP == 82 && SDL_SCANCODE_SLASH == 56);

namespace {

constexpr double titleNoticeSeconds = 4.0;
// The window speaks the game's own language, as the page does.
const char* const replayTitle = "Rymdduell — inspelning: q eller Esc slutar";
constexpr int clipSeconds = 30;
// A paused game still looks a few times a second whether a notice in the title is due to go
// or another program destroyed the window; between those it sleeps.
constexpr int pausedWakeMs = 250;
// Paused with pads plugged in, they are read this often: a pad's key going on feels at once.
constexpr int pausedPadWakeMs = 20;

LedgerRules rulesOf(const WindowPlay& play) {
    LedgerRules rules;
    rules.fps = play.fps;
    rules.clock = play.clock;
    if (play.replay) rules.lastTick = play.replay->end;
    rules.keyboard = !play.replay;  // a replay's keys are all its recording's
    rules.gate = play.gate;
    return rules;
}

// The title players see: who flies which ship and every key they need, the keys in force.
std::string titleOf(const KeyBindings& bindings, bool replay, const ComputerPilots* computer) {
    // A replay's keys play no part: it says only how to stop watching.
    if (replay) return replayTitle;
    const char* const ending = " · mellanslag fortsätter · q avslutar";
    const std::array<std::string, 2> keys{keysText(bindings.playerKeys(1)),
                                          keysText(bindings.playerKeys(2))};
    if (computer) return "Rymdduell — " + seatsLine(*computer, keys) + ending;
    return "Rymdduell — Spelare 1: " + keys[0] + " · Spelare 2: " + keys[1] + ending;
}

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
      window_(video_, titleOf(settings.keys, play.replay != nullptr, play.computer), settings.scale,
              settings.fullscreen, settings.present),
      audio_(settings.mute, settings.volume),
      pads_(settings.padPlayer, seatsForPads(play.computer)),
      keyMap_(settings.keys),
      bindings_(settings.keys),
      settingsFile_(settings.settingsFile),
      fullscreen_(settings.fullscreen),
      frequency_(SDL_GetPerformanceFrequency()),
      pacer_(frequency_, play.fps, SDL_GetPerformanceCounter()),
      fps_(play.fps),
      startClock_(play.clock),
      watching_(play.replay != nullptr),
      record_(play.record),
      computer_(play.computer),
      title_(titleOf(settings.keys, play.replay != nullptr, play.computer)),
      gate_(play.gate),
      ledger_(
          KeySchedule(play.replay ? play.replay->keys : KeyScript{}), rulesOf(play),
          [this](std::int64_t tick, char key) {
              joined_.push_back({tick, key});
              if (record_) record_->keyJoined(tick, key);
          },
          play.computer) {
    // Nobody to pause for while a recording or a demonstration plays itself: P still does.
    pausesUnfocused_ = !play.replay && !(computer_ && computer_->play().demonstration());
    if (gate_) {
        // Online there is no pause: one side's would only stall both.
        pausesUnfocused_ = false;
        const int seat = gate_->session().seat();
        title_ = "Rymdduell — på nätet: du flyger skepp " + std::to_string(seat) + ", " +
                 (computer_ ? std::string("datorn flyger åt dig")
                            : keysText(settings.keys.playerKeys(seat))) +
                 " · mellanslag fortsätter · q avslutar";
        window_.setTitle(title_.c_str());
        gate_->stopWhen([this] { return serveWhileWaiting(); });
    }
    stats_.setPresentedThrough(window_.presentedThrough());
}

OverlayText SdlPlatform::overlay() const {
    if (capture_) return captureOverlay(capture_->lines());
    return windowOverlay(help_, paused_, help_ ? pads_.helpLines() : std::vector<std::string>{},
                         bindings_);
}

void SdlPlatform::present(const Framebuffer& picture, bool evenUnchanged) {
    if (std::exchange(waitingShown_, false)) window_.setTitle(title_.c_str());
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
    ++framesShown_;
}

void SdlPlatform::waitTick(const Framebuffer& picture) {
    ledger_.waitEnds();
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
    } else {
        // Asleep until the deadline or an event: the pads are read once, at the end (below).
        const std::int64_t keysBefore = ledger_.keysJoined();
        while (now < pacer_.deadline() && !closed_) {
            const double ms = static_cast<double>(pacer_.deadline() - now) * 1000.0 / frequency_;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(ms)))) {
                handleEvent(event);
                while (SDL_PollEvent(&event)) handleEvent(event);
            }
            now = SDL_GetPerformanceCounter();
            if (overlayChanged_ && lastPicture_) present(*lastPicture_, false);
            if (wakeOnKey && ledger_.keysJoined() != keysBefore) break;
        }
    }
    // Tick boundary: what the pads did during this tick joins the game as the next begins,
    // as a key typed during it does.
    takeEvents();
    now = SDL_GetPerformanceCounter();
    if (paused_ && !closed_) {
        holdWhilePaused();
        now = SDL_GetPerformanceCounter();
    }
    pacer_.endTick(now);
    if (record_) record_->tickEnded(ledger_.tick());
    afterEvents(now);
    if (window_.gone()) closed_ = true;
    if (closed_) ledger_.stop(RunEnd::closed);
    ledger_.endTick();
    // An auto level has moved after a point: the title says how well it flies now.
    if (computer_ && computer_->strengthMoves() != strengthMovesShown_) {
        strengthMovesShown_ = computer_->strengthMoves();
        title_ = titleOf(bindings_, watching_, computer_);
        if (titleBackAt_ == 0) window_.setTitle(title_.c_str());
    }
}

void SdlPlatform::holdWhilePaused() {
    SDL_Event event;
    while (paused_ && !closed_) {
        if ((overlayChanged_ || repaint_) && lastPicture_) present(*lastPicture_, false);
        if (SDL_WaitEventTimeout(&event, pads_.any() ? pausedPadWakeMs : pausedWakeMs)) {
            handleEvent(event);
        }
        takeEvents();
        afterEvents(SDL_GetPerformanceCounter());
        if (window_.gone()) closed_ = true;
    }
    if (lastPicture_ && !closed_) present(*lastPicture_, false);  // "Paus" goes at once
    // The time paused belongs to no tick: the pace starts afresh, and no frame interval of
    // the figures spans it.
    pacer_ = TickPacer(frequency_, fps_, SDL_GetPerformanceCounter());
    lastTickWasFrame_ = false;
}

void SdlPlatform::takeEvents() {
    pads_.update();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

bool SdlPlatform::serveWhileWaiting() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    if (!waitingShown_ && gate_->waiting()) {
        // Beginning as every title of ours does: SDL sets a title it cannot write in the
        // locale's characters (the dash) only as the plain window name, and one it can also as
        // the desktop's name, which would then outlive the next title.
        window_.setTitle(("Rymdduell — " + std::string(net::waitingNotice)).c_str());
        waitingShown_ = true;
    }
    return closed_ || window_.gone();
}

void SdlPlatform::setPaused(bool paused) {
    if (paused && gate_) return;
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
            showNotice("Rymdduell — kan inte spara ett klipp här");
        } else {
            showNotice("Rymdduell — sparade " + clip->name);
        }
    }
    if (titleBackAt_ != 0 && now >= titleBackAt_) {
        window_.setTitle(title_.c_str());
        titleBackAt_ = 0;
    }
}

KeyState SdlPlatform::keyState() const {
    KeyState state;
    state.paused = paused_;
    state.watching = watching_;
    return state;
}

void SdlPlatform::admit(std::optional<char> key) {
    if (!key || capture_) return;  // the controls screen takes keys for itself
    switch (outcomeOf(keyState(), *key)) {
        case KeyOutcome::resumeAndPlay:
            setPaused(false);
            ledger_.press(*key);
            break;
        case KeyOutcome::play:
            ledger_.press(*key);
            break;
        case KeyOutcome::resume:
            setPaused(false);
            break;
        case KeyOutcome::stopWatching:
            closed_ = true;
            break;
        default:
            break;
    }
}

void SdlPlatform::command(WindowCommand command, bool repeat) {
    const KeyOutcome outcome = outcomeOf(keyState(), command, repeat);
    if (outcome == KeyOutcome::stopWatching) closed_ = true;
    if (outcome != KeyOutcome::command) return;
    switch (command) {
        case WindowCommand::pause:
            setPaused(!paused_);
            break;
        case WindowCommand::mute:
            audio_.toggleMute();
            break;
        case WindowCommand::help:
            toggleHelp();
            break;
        case WindowCommand::leave:
            closed_ = true;  // leaving from anywhere, as closing the window does
            break;
        case WindowCommand::screenshot:
            saveScreenshot();
            break;
        case WindowCommand::clip:
            saveClip();
            break;
        case WindowCommand::controls:
            // The game holds still meanwhile, and stays paused after: the players go on when
            // they are ready, with P or a game key.
            capture_.emplace();
            help_ = false;
            setPaused(true);
            overlayChanged_ = true;
            break;
        case WindowCommand::fullScreen:
            window_.toggleFullscreen();
            fullscreen_ = !fullscreen_;
            repaint_ = true;
            break;
    }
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
            if (capture_) break;  // what the controls screen's keys type is nobody's
            admit(keyMap_.textTyped(event.text.text));
            break;
        default:
            if (pads_.handle(event, [this](char key) { admit(key); })) {
                if (const auto notice = pads_.takeNotice()) {
                    showNotice("Rymdduell — " + *notice);
                    if (help_) overlayChanged_ = true;  // the help names the pads
                }
            }
            break;
    }
}

std::optional<WindowCommand> SdlPlatform::commandOf(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    if (code == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT))) {
        return WindowCommand::fullScreen;
    }
    if (code == SDL_SCANCODE_F12) return WindowCommand::screenshot;
    if (code == SDL_SCANCODE_F9) return WindowCommand::clip;
    if (code == SDL_SCANCODE_F1) return WindowCommand::help;
    if (code == SDL_SCANCODE_F2) return WindowCommand::controls;
    // P and M by the key marked so in whatever layout; the text they type is then dropped.
    if (code == SDL_SCANCODE_PAUSE || key.keysym.sym == SDLK_p) return WindowCommand::pause;
    if (key.keysym.sym == SDLK_m) return WindowCommand::mute;
    if (code == SDL_SCANCODE_ESCAPE) return WindowCommand::leave;
    return std::nullopt;
}

void SdlPlatform::handleKeyDown(const SDL_KeyboardEvent& key) {
    if (capture_) {
        if (key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
            capture_.reset();  // the keys stay as they were
            overlayChanged_ = true;
        } else if (!key.repeat) {
            captureKey(key.keysym.scancode);
        }
        return;
    }
    const std::optional<char> gameKey = keyMap_.keyDown(key.keysym.scancode);
    if (const auto which = commandOf(key)) {
        // A game key moved onto the key some layout marks P or M is the game key there.
        const bool byLetter =
            *which == WindowCommand::mute ||
            (*which == WindowCommand::pause && key.keysym.scancode != SDL_SCANCODE_PAUSE);
        if (!(gameKey && byLetter)) command(*which, key.repeat != 0);
    }
    // Held keys repeat as the system repeats them, like a keyboard buffer fills.
    admit(gameKey);
}

void SdlPlatform::captureKey(int position) {
    overlayChanged_ = true;
    if (!capture_->press(position)) return;
    bindings_ = capture_->bindings();
    capture_.reset();
    keyMap_ = KeyMap(bindings_);
    // The last key's own text is on its way: it is a game key's now, so it is claimed.
    keyMap_.keyDown(position);
    title_ = titleOf(bindings_, watching_, computer_);
    if (titleBackAt_ == 0) window_.setTitle(title_.c_str());
    keepKeys();
}

void SdlPlatform::keepKeys() {
    if (!settingsFile_) return;  // --no-settings: in force for this run only
    auto read = readSettingsFile(*settingsFile_);
    std::optional<std::string> error;
    if (auto* text = std::get_if<std::optional<std::string>>(&read)) {
        error = writeSettingsFile(*settingsFile_,
                                  withSetting(text->value_or(""), "keys", bindings_.spec()));
    } else {
        error = std::get<std::string>(read);
    }
    if (error) {
        std::cerr << "rymdduell: cannot keep the keys in " << *settingsFile_ << ": " << *error
                  << "\n";
        showNotice("Rymdduell — kan inte spara tangenterna");
    }
}

void SdlPlatform::saveScreenshot() {
    // The game's own picture, never the overlay the window lays over it.
    if (!lastPicture_) return;
    const std::optional<std::string> png = pngOf(*lastPicture_);
    const NewFile saved = png ? writeNewNumberedFile(screenshotStem(), ".png", *png)
                              : NewFile{screenshotStem() + ".png", "out of memory"};
    if (saved.error) {
        std::cerr << "rymdduell: cannot write " << saved.name << ": " << *saved.error << "\n";
        showNotice("Rymdduell — kan inte spara en skärmbild här");
    } else {
        showNotice("Rymdduell — sparade " + saved.name);
    }
}

void SdlPlatform::saveClip() {
    // The picture on the screen now ends the tick in progress; a replay that stops as the next
    // tick begins ends on exactly it.
    ClipRequest request;
    request.keys = joined_;
    request.fps = fps_;
    request.clock = startClock_;
    request.until = ledger_.tick() + 1;
    request.from = std::max<std::int64_t>(0, request.until - std::int64_t{clipSeconds} * fps_);
    if (!clip_.start(std::move(request), screenshotStem())) {
        showNotice("Rymdduell — ett klipp sparas redan");
        return;
    }
    showNotice("Rymdduell — sparar de sista 30 sekunderna som klipp");
}

void SdlPlatform::showNotice(const std::string& title) {
    window_.setTitle(title.c_str());
    titleBackAt_ = SDL_GetPerformanceCounter() +
                   static_cast<std::uint64_t>(titleNoticeSeconds * static_cast<double>(frequency_));
}

}  // namespace rymd
