#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "machine/Platform.h"
#include "platform/common/KeyCapture.h"
#include "platform/common/KeyPolicy.h"
#include "platform/common/LockstepGate.h"
#include "platform/common/RecordingFile.h"
#include "platform/common/TickClock.h"
#include "platform/common/TickLedger.h"
#include "platform/common/TickPacer.h"
#include "platform/sdl/ChangedTiles.h"
#include "platform/sdl/ClipInBackground.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/KeyMap.h"
#include "platform/sdl/PictureOverlay.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPads.h"
#include "platform/sdl/SdlRun.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindow.h"

union SDL_Event;
struct SDL_KeyboardEvent;

namespace rymd {

// What a window game plays and keeps, settled before the window opens.
struct WindowPlay {
    int fps = defaultFps;
    double clock = defaultClock;         // seconds since midnight at tick 0
    const Recording* replay = nullptr;   // keys to play instead of the keyboard's
    RecordingFile* record = nullptr;     // where the keys that join the game go
    ComputerPilots* computer = nullptr;  // presses its keys into the queue as each tick begins
    LockstepGate* gate = nullptr;        // one side of a game across two machines
};

// The game on a desktop: a window, the keyboard and the wall clock. Each tick is held to an
// absolute deadline on the performance counter, so the pace neither drifts nor follows the
// display's refresh. Closing the window or asking the program to stop (SIGINT, SIGTERM) ends the
// run as the next tick begins, so the game unwinds the way it does on "q".
class SdlPlatform final : public Platform {
  public:
    SdlPlatform(const WindowSettings& settings,
                const WindowPlay& play);  // throws WindowUnavailable

    std::optional<char> pollKey() override { return ledger_.pollKey(); }
    double secondsSinceMidnight() override { return ledger_.secondsSinceMidnight(); }
    void beginFrame() override { ledger_.beginFrame(); }
    void showFrame(const Framebuffer& picture) override;
    void waitTick(const Framebuffer& picture) override;
    void cue(SoundCue cue) override { audio_.cue(cue); }

    const FrameStats& stats() const { return stats_; }
    const std::string& soundNote() const { return audio_.note(); }
    const std::optional<std::string>& windowNotice() const { return window_.notice(); }
    std::int64_t framesShown() const { return framesShown_; }  // the title's passes too
    TickLedger& ledger() { return ledger_; }
    // As the players left them, M and F11 pressed or not.
    bool muted() const { return audio_.muted(); }
    bool fullscreen() const { return fullscreen_; }
    std::optional<int> zoomChosen() const { return window_.zoomChosen(); }
    std::int64_t frames() const { return ledger_.frames(); }
    std::int64_t tick() const { return ledger_.tick(); }

  private:
    // Ends the tick at its deadline, handling events meanwhile; a wait for the space bar
    // ends early once a key has joined the queue.
    void holdUntilDeadline(bool wakeOnKey);
    // A paused game's tick does not end: it waits here, for events only, until the pause
    // ends or the window closes. The clock follows the ticks, so a pause changes nothing the
    // game or a recording sees.
    void holdWhilePaused();
    void setPaused(bool paused);
    void toggleHelp();
    // After events: the title back from a notice, a finished clip said, the overlay redrawn.
    void afterEvents(std::uint64_t now);
    // While a networked tick waits for the other side: the events, and the title saying so.
    // True when the window closed.
    bool serveWhileWaiting();
    // Reads the pads and handles every event that came meanwhile.
    void takeEvents();
    void handleEvent(const SDL_Event& event);
    void handleKeyDown(const SDL_KeyboardEvent& key);
    static std::optional<WindowCommand> commandOf(const SDL_KeyboardEvent& key);
    // Where the window stands, for the one rule of which keys reach the game.
    KeyState keyState() const;
    void command(WindowCommand command, bool repeat);
    // The controls screen took a key: the next role is asked for, or the keys are in force.
    void captureKey(int position);
    void keepKeys();
    // A key's character, from its position, its text or a pad.
    void admit(std::optional<char> key);
    void saveScreenshot();
    void saveClip();
    void showNotice(const std::string& title);
    // Shows the picture where it changed, or whole after an event that may have lost it;
    // a frame of play is presented even unchanged.
    void present(const Framebuffer& picture, bool evenUnchanged);
    // What goes over the picture now: the help, "Paus", or nothing.
    OverlayText overlay() const;

    SdlVideo video_;
    SdlWindow window_;
    SdlAudio audio_;  // after the video, so it closes before SDL does
    SdlPads pads_;
    KeyMap keyMap_;
    KeyBindings bindings_;                     // the keys in force, for the title and the help
    std::optional<KeyCapture> capture_;        // the controls screen, while it asks for keys
    std::optional<std::string> settingsFile_;  // where new keys are kept
    bool closed_ = false;
    bool repaint_ = false;  // the window needs the picture drawn again
    bool paused_ = false;
    bool fullscreen_;
    bool help_ = false;            // F1's controls shown over the picture
    bool overlayChanged_ = false;  // shown or hidden since the picture was last presented
    bool pausesUnfocused_;         // people play: leaving the window pauses the game
    const Framebuffer* lastPicture_ = nullptr;  // the game's, as last presented
    std::unique_ptr<Framebuffer> composed_;     // the game's picture with the overlay on it

    ShownPicture shown_;  // what the window shows, to tell what changed

    std::uint64_t frequency_ = 0;  // performance-counter counts a second
    TickPacer pacer_;              // after the window: its clock starts once the window is up
    int fps_;
    double startClock_;  // seconds since midnight at tick 0

    bool watching_;  // a replay plays the game; of the keyboard only q and Esc count
    RecordingFile* record_;
    ComputerPilots* computer_;
    int strengthMovesShown_ = 0;  // the computer's strength moves the title has shown
    std::string title_;  // says who flies which ship
    KeyScript joined_;   // every key that joined the game: a clip replays them from the start
    ClipInBackground clip_;
    LockstepGate* gate_;
    bool waitingShown_ = false;  // the title says the other side is awaited
    TickLedger ledger_;

    std::int64_t framesShown_ = 0;
    std::uint64_t lastFrameEnd_ = 0;
    bool lastTickWasFrame_ = false;
    FrameStats stats_;

    std::uint64_t titleBackAt_ = 0;  // when a screenshot's name leaves the title; 0 if shown
};

}  // namespace rymd
