// Rymdduell in a browser: reads the page's link, plays games on the page one after another,
// and says how each one ended. The page around it is page.js and index.html.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "icons/IconPicture.h"
#include "platform/common/GameKeys.h"
#include "platform/common/Joined.h"
#include "platform/common/KeyPolicy.h"
#include "platform/common/PadSeats.h"
#include "platform/common/PictureExpand.h"
#include "platform/common/PlayToEnd.h"
#include "platform/common/Recording.h"
#include "platform/common/SeatsLine.h"
#include "platform/common/StateJson.h"
#include "platform/common/TickClock.h"
#include "platform/web/WebKeys.h"
#include "platform/web/WebLink.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPlatform.h"
#include "platform/web/WebSound.h"
#include "screen/Random.h"
#include "screen/Screen.h"
#include "state/GameState.h"

namespace rymd {
namespace {

WebPlatform* playing = nullptr;  // the game in progress, for the keys to reach
PadSeats* pads = nullptr;        // the page's game pads, for the poll to reach
KeyBindings bindings;            // where each game key sits, as the players moved them
// A recording dropped on the page, read as it arrived: the game in progress gives way to it
// only once it is known to play.
std::optional<WebPlay> dropped;

// Where the page stands, for the one rule (the window's too) of which keys reach the game.
KeyState keyState() {
    KeyState state;
    state.started = page::started();
    state.inGame = playing != nullptr;
    state.paused = page::paused();
    if (playing) {
        state.watching = playing->watching();
        state.still = playing->still();
    }
    return state;
}

// A key for the game from the keyboard, a touch button or a pad.
void deliver(char key) {
    switch (outcomeOf(keyState(), key)) {
        case KeyOutcome::start:
            page::start();
            break;
        case KeyOutcome::resumeAndPlay:
            page::setPaused(false);
            playing->keyPressed(key);
            break;
        case KeyOutcome::play:
            playing->keyPressed(key);
            break;
        case KeyOutcome::resume:
            page::setPaused(false);
            break;
        case KeyOutcome::stopWatching:
            playing->stop(RunEnd::stopped);
            break;
        default:
            break;
    }
}

// The page's commands: P or Pause, M, F1 and Esc. The rest of the window's are the browser's.
std::optional<WindowCommand> commandOf(const EmscriptenKeyboardEvent& event) {
    const std::string_view code = event.code, key = event.key;
    if (code == "Escape") return WindowCommand::leave;
    if (code == "F1") return WindowCommand::help;
    if (code == "Pause" || (key.size() == 1 && isPauseKey(key[0]))) return WindowCommand::pause;
    if (key.size() == 1 && isSoundKey(key[0])) return WindowCommand::mute;
    return std::nullopt;
}

void command(WindowCommand command, bool repeat) {
    switch (outcomeOf(keyState(), command, repeat)) {
        case KeyOutcome::start:
            page::start();
            break;
        case KeyOutcome::stopWatching:
            playing->stop(RunEnd::stopped);
            break;
        case KeyOutcome::command:
            if (command == WindowCommand::pause) page::setPaused(!page::paused());
            if (command == WindowCommand::mute) {
                webSound::toggleMute();
                page::keep("mute", webSound::muted() ? "yes" : "no");
            }
            if (command == WindowCommand::help) page::toggleHelp();
            // A game people play ends as its next tick begins, as a closed window's does.
            if (command == WindowCommand::leave) playing->stop(RunEnd::closed);
            break;
        default:
            break;
    }
}

// A key the game takes is the game's alone: the page does not scroll on space, nor does a
// letter start the browser's find. Combinations with Ctrl, Alt or Meta, and keys that are not
// the game's (F5, F11, Tab), are the browser's; so is Esc, which also leaves full screen.
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    if (event->ctrlKey || event->altKey || event->metaKey) return EM_FALSE;
    if (const auto which = commandOf(*event)) {
        command(*which, event->repeat != 0);
        return *which == WindowCommand::leave ? EM_FALSE : EM_TRUE;
    }
    const auto key = webKeyOf(event->code, event->key, bindings);
    if (!key) return EM_FALSE;
    // A held key repeats as the system repeats it, like a keyboard buffer fills.
    deliver(*key);
    return EM_TRUE;
}

std::string scoreLine(const GameState& game) {
    return joined({std::to_string(static_cast<int>(game.scores[1])), "–",
                   std::to_string(static_cast<int>(game.scores[2]))});
}

// How a game ended, in the game's own language.
std::string endingLine(RunEnd end, const GameState& game) {
    switch (end) {
        case RunEnd::terminated:
            for (int player : {1, 2}) {
                if (game.scores[player] >= 5) {
                    return joined(
                        {"Spelare ", std::to_string(player), " vann med ", scoreLine(game), "."});
                }
            }
            return joined({"Spelet avslutades med q vid ", scoreLine(game), "."});
        case RunEnd::closed:
            return joined({"Spelet avslutades med Esc vid ", scoreLine(game), "."});
        case RunEnd::ticks:
            return joined({"Inspelningen är slut, vid ", scoreLine(game), "."});
        case RunEnd::waiting:  // a recording's keys can end no wait any more
            return joined({"Inspelningen är slut vid ", scoreLine(game),
                           ": den väntar på ett mellanslag som aldrig kommer."});
        default:
            return joined({"Uppspelningen avbröts vid ", scoreLine(game), "."});
    }
}

}  // namespace
}  // namespace rymd

namespace {

void tellPads() {
    if (const auto notice = rymd::pads->takeNotice()) {
        std::string help;
        for (const std::string& line : rymd::pads->helpLines()) {
            help += line;
            help += '\n';
        }
        rymd::page::pads(*notice, help);
    }
}

}  // namespace

// A game pad's controls, read by the page's poll whenever they change: its keys, if any, go as
// typed keys go.
extern "C" EMSCRIPTEN_KEEPALIVE void rymd_pad(int index, double stickX, int padLeft, int padRight,
                                              int south, double leftTrigger, double rightTrigger,
                                              int start) {
    if (!rymd::pads) return;
    const rymd::PadControls now{stickX,      padLeft != 0, padRight != 0, south != 0,
                                leftTrigger, rightTrigger, start != 0};
    if (!rymd::pads->known(index)) rymd::pads->arrive(index, rymd::page::padName(index));
    const std::string keys = rymd::pads->change(index, now);
    tellPads();
    for (const char key : keys) rymd::deliver(key);
}

extern "C" EMSCRIPTEN_KEEPALIVE void rymd_pad_gone(int index) {
    if (!rymd::pads) return;
    rymd::pads->leave(index);  // its ship flies on as it was
    tellPads();
}

// A file dropped on the page, its bytes as they are: 0 when it is a recording, which then waits
// to be watched; otherwise the line the parser stopped at (1 or more), or -1 when the page has
// no memory for it. The game in progress goes on either way; the page says what was wrong.
extern "C" EMSCRIPTEN_KEEPALIVE int rymd_dropped(const char* bytes, std::size_t size) {
    try {
        auto read = rymd::playOfRecording(std::string_view(bytes, size));
        if (const auto* error = std::get_if<rymd::ScriptError>(&read)) {
            return std::max(error->line, 1);
        }
        rymd::dropped = std::get<rymd::WebPlay>(std::move(read));
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// A touch button or a tap on the picture: the key that player's button stands for.
extern "C" EMSCRIPTEN_KEEPALIVE void rymd_touch_key(int key) {
    rymd::deliver(static_cast<char>(key));
}

int main() {
    using namespace rymd;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKeyDown);

    {
        // The tab's icon is the menu's: the same pen draws it, here as there.
        const IconPicture picture = iconPicture(32);
        std::vector<std::uint32_t> rgba(picture.pixels.size());
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = rgbaPalette[picture.pixels[i] & 15];
        page::icon(rgba.data(), picture.size);
    }
    if (page::linkBroken()) return 0;
    // The computer's level as the link gives it, else as kept from the last ?level, the
    // link's own beating the kept one. A kept level that no longer reads is passed over.
    const auto keptLevel = page::kept("level");
    const LinkParam param = [&](const char* name) {
        auto value = page::linkParam(name);
        if (!value && std::string_view(name) == "level" && keptLevel && levelNamed(*keptLevel) &&
            page::linkParam("computer")) {
            value = keptLevel;
        }
        return value;
    };
    std::variant<WebPlay, std::string> link;
    try {
        link = playOfLink(param, page::recording(), timeOfDayNow());
    } catch (const std::bad_alloc&) {
        link = std::string("?replay: the recording is too big for the page's memory");
    }
    if (const auto* error = std::get_if<std::string>(&link)) {
        page::failed(*error);
        return 0;
    }
    if (const auto level = page::linkParam("level")) page::keep("level", *level);
    // The sound as it was left: M is kept.
    if (page::kept("mute") == "yes") webSound::setMuted(true);
    // ?keys= moves the players' keys, as the window's --keys, and the page keeps them; without
    // it, the keys kept last time. Kept keys that no longer read are forgotten.
    if (const auto moved = page::linkParam("keys")) {
        auto read = KeyBindings::parse(*moved, KeyBindings());
        if (const auto* error = std::get_if<std::string>(&read)) {
            page::failed(rymd::joined({"?keys=", *moved, ": ", *error}));
            return 0;
        }
        bindings = std::get<KeyBindings>(read);
        page::keep("keys", bindings.spec());
    } else if (const auto kept = page::kept("keys")) {
        auto read = KeyBindings::parse(*kept, KeyBindings());
        if (auto* keys = std::get_if<KeyBindings>(&read)) bindings = *keys;
    }
    {
        const auto p1 = bindings.playerKeys(1), p2 = bindings.playerKeys(2);
        page::keys(joined({p1[0], " ", p1[1], " ", p1[2], " ", p1[3]}),
                   joined({p2[0], " ", p2[1], " ", p2[2], " ", p2[3]}));
    }
    WebPlay play = std::get<WebPlay>(link);
    const ComputerPlay seats = play.computer;  // kept for every game played again
    page::seats(seats.any() ? seatsLine(seats) : "");
    const auto padPlayer = page::linkParam("pad-player");
    if (padPlayer && *padPlayer != "1" && *padPlayer != "2") {
        page::failed(joined({"?pad-player=", *padPlayer, ": 1 eller 2"}));
        return 0;
    }
    PadSeats gamePads(padPlayer == "2" ? 2 : 1, {!seats.seat(1), !seats.seat(2)});
    pads = &gamePads;
    for (;;) {
        GameState game;
        std::optional<ComputerPilots> computer;
        if (play.computer.any()) computer.emplace(game, play.computer, play.clock, play.fps);
        const bool still = play.still;
        WebPlatform platform(std::move(play), computer ? &*computer : nullptr);
        if (computer) {
            // An auto level starts each game afresh at normal, and the line follows its moves.
            page::seats(seatsLine(*computer));
            platform.strengthMoved = [&] { page::seats(seatsLine(*computer)); };
        }
        MixingRandom random;
        Screen screen(platform, random);
        const double began = page::now();
        playing = &platform;
        const RunEnd end = playToEnd(game, screen, platform.ledger());
        playing = nullptr;
        const double playedMs = page::now() - began;
        const RunSummary run{end, platform.frames(), platform.tick()};
        page::finished(recordingEndLine(firstTickNotPlayed(run)), stateJson(run, game));
        platform.present(screen.framebuffer());
        if (still) {
            page::still(playedMs);
            return 0;
        }
        if (end != RunEnd::dropped) page::ended(endingLine(end, game));
        // A recording dropped on the page is watched next; otherwise people play again.
        if (page::recordingWaiting() && dropped) {
            play = std::move(*dropped);
            dropped.reset();
            page::recordingTaken();
        } else {
            play = playByPeople(timeOfDayNow());
            play.computer = seats;
        }
    }
}
