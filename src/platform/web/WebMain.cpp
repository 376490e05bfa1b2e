// Rymdduell in a browser: reads the page's link, plays games on the page one after another,
// and says how each one ended. The page around it is page.js and index.html.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <optional>
#include <string>
#include <variant>

#include "game/GameLoop.h"
#include "game/GameState.h"
#include "platform/common/GameKeys.h"
#include "platform/common/Recording.h"
#include "platform/common/StateJson.h"
#include "platform/common/TickClock.h"
#include "platform/web/WebKeys.h"
#include "platform/web/WebLink.h"
#include "platform/web/WebPads.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPlatform.h"
#include "platform/web/WebSound.h"
#include "screen/Random.h"
#include "screen/Screen.h"

namespace rymd {
namespace {

WebPlatform* playing = nullptr;  // the game in progress, for the keys to reach
WebPads* pads = nullptr;         // the page's game pads, for the poll to reach

// A key for the game from the keyboard, a touch button or a pad. The first one only starts the
// page; in a pause only the game's own keys count, and they go on and play as they would have.
void deliver(char key) {
    if (!page::started()) {
        page::start();
        return;
    }
    if (!playing) return;
    if (page::paused()) {
        if (!isGameKey(key)) return;
        page::setPaused(false);
    }
    playing->keyPressed(key);
}

// A key the game takes is the game's alone: the page does not scroll on space, nor does a
// letter start the browser's find. Combinations with Ctrl, Alt or Meta, and keys that are not
// the game's (F5, F11, Tab), are the browser's.
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    if (event->ctrlKey || event->altKey || event->metaKey) return EM_FALSE;
    if (std::strcmp(event->code, "Escape") == 0 && playing && page::started()) {
        playing->escapePressed();
        return EM_FALSE;  // Esc also leaves full screen
    }
    if (std::strcmp(event->code, "F1") == 0) {
        if (!event->repeat) page::toggleHelp();
        return EM_TRUE;  // the page's help, not the browser's
    }
    const bool pauseKey =
        std::strcmp(event->code, "Pause") == 0 ||
        (event->key[0] != '\0' && event->key[1] == '\0' && isPauseKey(event->key[0]));
    if (pauseKey && page::started()) {
        if (playing && !event->repeat) page::setPaused(!page::paused());
        return EM_TRUE;
    }
    // M is the page's, as in the window: the sound off and on, never a key of the game's.
    if (std::strcmp(event->key, "m") == 0 || std::strcmp(event->key, "M") == 0) {
        if (!event->repeat) webSound::toggleMute();
        return EM_TRUE;
    }
    const auto key = webKeyOf(event->code, event->key);
    if (!key) return EM_FALSE;
    // A held key repeats as the system repeats it, like a keyboard buffer fills.
    deliver(*key);
    return EM_TRUE;
}

std::string scoreLine(const GameState& game) {
    return std::to_string(static_cast<int>(game.scores[1])) + "–" +
           std::to_string(static_cast<int>(game.scores[2]));
}

// How a game ended, in the game's own language.
// Who flies which ship, in the page's language: "Spelare 1: du · Spelare 2: datorn (lätt)".
// With `now`, an auto level is named by where it has come to: "datorn (auto: lätt)".
std::string seatsInSwedish(const ComputerPlay& play, const ComputerPilots* now = nullptr) {
    std::string text;
    for (int player = 1; player <= 2; ++player) {
        if (player == 2) text += " · ";
        text += "Spelare " + std::to_string(player) + ": ";
        const auto& level = play.seat(player);
        if (!level) {
            text += "du";
        } else {
            auto swedish = [](Level shown) {
                return shown == Level::easy ? "lätt" : shown == Level::hard ? "svår" : "normal";
            };
            std::string name = swedish(*level);
            if (*level == Level::adaptive) {
                name =
                    std::string("auto: ") + swedish(now ? *now->levelNow(player) : Level::normal);
            }
            text += "datorn (" + name + ")";
        }
    }
    return text;
}

std::string endingLine(const std::string& reason, const GameState& game) {
    if (reason == "terminated") {
        for (int player : {1, 2}) {
            if (game.scores[player] >= 5) {
                return "Spelare " + std::to_string(player) + " vann med " + scoreLine(game) + ".";
            }
        }
        return "Spelet avslutades med q vid " + scoreLine(game) + ".";
    }
    if (reason == "closed") return "Spelet avslutades med Esc vid " + scoreLine(game) + ".";
    if (reason == "ticks") return "Inspelningen är slut, vid " + scoreLine(game) + ".";
    return "Uppspelningen avbröts vid " + scoreLine(game) + ".";
}

// Plays one game to its end and says why it ended.
std::string playOne(WebPlatform& platform, GameState& game, Screen& screen) {
    playing = &platform;
    std::string reason = "terminated";
    try {
        runGame(game, screen);
    } catch (const GameTerminated&) {
    } catch (const PlayStopped& stopped) {
        reason = stopped.reason;
    }
    playing = nullptr;
    return reason;
}

}  // namespace
}  // namespace rymd

namespace {

void tellPads() {
    if (const auto notice = rymd::pads->takeNotice()) {
        std::string help;
        for (const std::string& line : rymd::pads->helpLines()) help += line + "\n";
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
    const std::string keys = rymd::pads->update(index, rymd::page::padName(index), now);
    tellPads();
    for (const char key : keys) rymd::deliver(key);
}

extern "C" EMSCRIPTEN_KEEPALIVE void rymd_pad_gone(int index) {
    if (!rymd::pads) return;
    rymd::pads->unplugged(index);
    tellPads();
}

// A touch button or a tap on the picture: the key that player's button stands for.
extern "C" EMSCRIPTEN_KEEPALIVE void rymd_touch_key(int key) {
    rymd::deliver(static_cast<char>(key));
}

int main() {
    using namespace rymd;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKeyDown);

    if (page::linkBroken()) return 0;
    auto link = playOfLink(page::linkParam, page::recording(), timeOfDayNow());
    if (const auto* error = std::get_if<std::string>(&link)) {
        page::failed(*error);
        return 0;
    }
    WebPlay play = std::get<WebPlay>(link);
    const ComputerPlay seats = play.computer;  // kept for every game played again
    page::seats(seats.any() ? seatsInSwedish(seats) : "");
    const auto padPlayer = page::linkParam("pad-player");
    if (padPlayer && *padPlayer != "1" && *padPlayer != "2") {
        page::failed("?pad-player=" + *padPlayer + ": 1 eller 2");
        return 0;
    }
    WebPads gamePads(padPlayer == "2" ? 2 : 1, {!seats.seat(1), !seats.seat(2)});
    pads = &gamePads;
    for (;;) {
        GameState game;
        std::optional<ComputerPilots> computer;
        if (play.computer.any()) computer.emplace(game, play.computer, play.clock, play.fps);
        WebPlatform platform(play, computer ? &*computer : nullptr);
        if (computer)
            platform.strengthMoved = [&] { page::seats(seatsInSwedish(seats, &*computer)); };
        MixingRandom random;
        Screen screen(platform, random);
        const double began = page::now();
        const std::string reason = playOne(platform, game, screen);
        const double playedMs = page::now() - began;
        // Stopped by the page, a game ends as a closed window's does.
        const bool own = reason == "terminated" || reason == "ticks" || reason == "waiting";
        const RunSummary run{own ? reason : "closed", platform.frames(), platform.tick()};
        page::finished(recordingEndLine(firstTickNotPlayed(run)), stateJson(run, game));
        platform.present(screen.framebuffer());
        if (play.still) {
            page::still(playedMs);
            return 0;
        }
        if (reason != "dropped") page::ended(endingLine(reason, game));
        // A recording dropped on the page is watched next; otherwise people play again.
        if (page::recordingWaiting()) {
            auto watched = playOfLink([](const char*) { return std::optional<std::string>(); },
                                      page::recording(), timeOfDayNow());
            if (const auto* error = std::get_if<std::string>(&watched)) {
                page::ended("Filen går inte att spela: " + *error);
                play = playByPeople(timeOfDayNow());
                play.computer = seats;
            } else {
                play = std::get<WebPlay>(watched);
            }
        } else {
            play = playByPeople(timeOfDayNow());
            play.computer = seats;
        }
    }
}
