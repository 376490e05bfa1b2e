#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/web/WebPicture.h"

namespace rymd {

// The page around the game, in page.js; these calls are the only way C++ reaches it. Times
// are the page's clock, performance.now(), in milliseconds.
namespace page {

double now();

// A 640 x 480 picture of RGBA words for the canvas, made in `tick`, of which `changed` is new
// since the last one (possibly nothing): painted on the display's next frame.
void show(const std::uint32_t* rgba, PictureArea changed, std::int64_t tick);

// Gives the browser the processor until the deadline, and past it for as long as the game
// stands still: before the first click or key, and while the tab is hidden. With wakeOnKey,
// a key ends the sleep early. So does a recording dropped on the page.
void sleepUntil(double deadline, bool wakeOnKey);

// Lets the browser run its own work for a moment (a long still picture being played).
void yieldNow();

// A game began, with this recording header; a key joined its queue, as this recording line
// (and wakes a sleep that a key may end); the game stopped, with its recording's end line and
// its end state as headless writes it. The page keeps them, to save the game as a recording.
void began(const std::string& header);
// Who flies which ship, said under the picture; empty when people fly both.
void seats(const std::string& text);
void keyJoined(const std::string& line);
void finished(const std::string& endLine, const std::string& state);
// Wakes a sleep that a key may end.
void wake();

// Whether the player has clicked or pressed a key to start; starting now, if not.
bool started();
void start();

// A value of the page's link (already decoded), or the recording ?replay fetched, if any:
// its bytes as served, a byte-order mark or a NUL left for the parser to judge.
std::optional<std::string> linkParam(const char* name);
std::optional<std::string> recording();
// The link cannot be played: its recording could not be fetched, or a value holds a NUL
// (the page has said so).
bool linkBroken();
// A recording was dropped on the page and read well: the game in progress gives way to it.
// Taken, it waits no more.
bool recordingWaiting();
void recordingTaken();
// The game's own icon, `size` x `size` RGBA words, for the browser's tab.
void icon(const std::uint32_t* rgba, int size);

// The front end's pause: the game's ticks stand still while it lasts, "Paus" over the picture.
bool paused();
void setPaused(bool paused);
// Whether the page becoming hidden pauses the game (people play it) or only holds it until
// the page is seen again (a recording or the computer plays itself).
void pausesWhenHidden(bool pauses);
// F1's controls over the picture, on and off.
void toggleHelp();
// A setting the page keeps between visits (in localStorage), if any, and keeping one.
std::optional<std::string> kept(const char* name);
void keep(const char* name, const std::string& value);
// The keys in force for the help: each player's left, right, straight and fire.
void keys(const std::string& player1, const std::string& player2);
// The name the browser gives the game pad at this index.
std::string padName(int index);
// Which ship a pad just took or left, said under the picture; every pad and its ship, one a
// line, for the help.
void pads(const std::string& notice, const std::string& helpLines);

// The game in progress ended: the last picture stays, with this line, the button to play
// again and the one to save it. Sleeps until the button is pressed or a recording dropped.
void ended(const std::string& line);
// The picture of a ?ticks link is final: nothing around it, nothing more to do.
void still(double playedMs);
// The link cannot be played: the page says why.
void failed(const std::string& message);

}  // namespace page
}  // namespace rymd
