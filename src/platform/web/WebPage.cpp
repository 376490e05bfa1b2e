/*
 * Passes calls between the game's C++ and the page's JavaScript. The EM_JS functions take numbers
 * and pointers into the program's memory, so the wrappers further down turn strings, bools and
 * ticks into those, and the answers back. Text sent out is read by UTF8ToString during the call
 * and need not live longer; text coming in is allocated with _malloc and must be freed on the C++
 * side. The EM_ASYNC_JS functions suspend the C++ until their promise settles, while the browser
 * goes on running.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdlib>

// The JavaScript halves live in page.js, as RymdPage; each of these only passes the call on.
// clang-format reads the JavaScript as C++ and tears "===" apart: off for these.
// clang-format off

EM_JS(double, rymd_page_now, (), { return performance.now(); });
// rgba arrives as a byte address in the program's memory, not as an array. The tick comes as a
// double, because an int64_t cannot cross here as a plain JavaScript number.
EM_JS(void, rymd_page_show, (const void* rgba, int x0, int y0, int x1, int y1, double tick),
      { RymdPage.show(rgba, x0, y0, x1, y1, tick); });
// The C++ stack is set aside while this waits, so key handlers and other exported functions may
// run before it returns.
EM_ASYNC_JS(void, rymd_page_sleep_until, (double deadline, int wakeOnKey),
            { await RymdPage.sleepUntil(deadline, wakeOnKey); });
// A timer, not an already settled promise: that would resume before the browser got a turn for its
// own events.
EM_ASYNC_JS(void, rymd_page_yield, (), { await new Promise(function(r) { setTimeout(r, 0); }); });
EM_JS(void, rymd_page_began, (const char* header), { RymdPage.began(UTF8ToString(header)); });
EM_JS(void, rymd_page_seats, (const char* text), { RymdPage.seats(UTF8ToString(text)); });
EM_JS(void, rymd_page_key_joined, (const char* line), { RymdPage.keyJoined(UTF8ToString(line)); });
EM_JS(void, rymd_page_finished, (const char* endLine, const char* state),
      { RymdPage.finished(UTF8ToString(endLine), UTF8ToString(state)); });
EM_JS(void, rymd_page_wake, (), { RymdPage.wakeOnKey(); });
EM_JS(int, rymd_page_started, (), { return RymdPage.started ? 1 : 0; });
EM_JS(void, rymd_page_start, (), { RymdPage.start(); });
// 0 stands for a missing value, and takeText makes nullopt of it; an empty text still gets a
// one-byte block and so stays distinct. lengthBytesUTF8 leaves out the closing zero, hence the +
// 1: "å" needs 2 + 1 bytes.
EM_JS(char*, rymd_page_text, (const char* name), {
    var text = RymdPage.text(UTF8ToString(name));
    if (text === null || text === undefined) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
// Hands the fetched bytes over once: fetched is cleared first, so a second call gets 0. The extra
// byte keeps the request above zero for an empty recording. size is a byte address while HEAPU32
// counts four-byte words, so address 1024 is element 256. The views are used only after _malloc,
// which may grow the memory and replace them.
EM_JS(char*, rymd_page_fetched, (std::size_t* size), {
    var bytes = RymdPage.fetched;
    if (bytes === null) return 0;
    RymdPage.fetched = null;
    var at = _malloc(bytes.length + 1);
    if (at === 0) return 0;
    HEAPU8.set(bytes, at);
    HEAPU32[size >> 2] = bytes.length;
    return at;
});
// Clearing dropped is what makes rymd_page_recording_waiting answer 0 again.
EM_JS(void, rymd_page_recording_taken, (), { RymdPage.dropped = null; });
EM_JS(void, rymd_page_icon, (const void* rgba, int size), { RymdPage.icon(rgba, size); });
EM_JS(int, rymd_page_link_broken, (), { return RymdPage.linkBroken ? 1 : 0; });
EM_JS(int, rymd_page_recording_waiting, (), { return RymdPage.dropped !== null ? 1 : 0; });
EM_ASYNC_JS(void, rymd_page_ended, (const char* line),
            { await RymdPage.ended(UTF8ToString(line)); });
EM_JS(void, rymd_page_still, (double playedMs), { RymdPage.still(playedMs); });
EM_JS(void, rymd_page_failed, (const char* message), { RymdPage.failed(UTF8ToString(message)); });
EM_JS(int, rymd_page_paused, (), { return RymdPage.paused ? 1 : 0; });
EM_JS(void, rymd_page_set_paused, (int paused), { RymdPage.setPaused(paused !== 0); });
EM_JS(void, rymd_page_pauses_when_hidden, (int pauses),
      { RymdPage.pausesWhenHidden = pauses !== 0; });
EM_JS(void, rymd_page_toggle_help, (), { RymdPage.toggleHelp(); });
// The caller owns the block, as with rymd_page_text.
EM_JS(char*, rymd_page_kept, (const char* name), {
    var text = RymdPage.kept(UTF8ToString(name));
    if (text === null || text === undefined) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
EM_JS(void, rymd_page_keep, (const char* name, const char* value),
      { RymdPage.keep(UTF8ToString(name), UTF8ToString(value)); });
EM_JS(void, rymd_page_keys, (const char* player1, const char* player2),
      { RymdPage.keys(UTF8ToString(player1), UTF8ToString(player2)); });
EM_JS(char*, rymd_page_pad_name, (int index), {
    var text = RymdPage.padName(index);
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
EM_JS(void, rymd_page_pads, (const char* notice, const char* help),
      { RymdPage.pads(UTF8ToString(notice), UTF8ToString(help)); });
// clang-format on

namespace rymd::page {
namespace {

// Takes over a block from _malloc: it is copied, then freed, so the pointer must not be used
// again.
std::optional<std::string> takeText(char* text) {
    if (!text) return std::nullopt;
    std::string value(text);
    std::free(text);
    return value;
}

}  // namespace

double now() {
    return rymd_page_now();
}
// The tick's cast to double is exact for whole numbers up to 2^53.
void show(const std::uint32_t* rgba, PictureArea changed, std::int64_t tick) {
    rymd_page_show(rgba, changed.left, changed.top, changed.right, changed.bottom,
                   static_cast<double>(tick));
}
void sleepUntil(double deadline, bool wakeOnKey) {
    rymd_page_sleep_until(deadline, wakeOnKey);
}
void yieldNow() {
    rymd_page_yield();
}
void began(const std::string& header) {
    rymd_page_began(header.c_str());
}
void seats(const std::string& text) {
    rymd_page_seats(text.c_str());
}
void keyJoined(const std::string& line) {
    rymd_page_key_joined(line.c_str());
}
void finished(const std::string& endLine, const std::string& state) {
    rymd_page_finished(endLine.c_str(), state.c_str());
}
void wake() {
    rymd_page_wake();
}
bool started() {
    return rymd_page_started() != 0;
}
void start() {
    rymd_page_start();
}
std::optional<std::string> linkParam(const char* name) {
    return takeText(rymd_page_text(name));
}

std::optional<std::string> kept(const char* name) {
    return takeText(rymd_page_kept(name));
}

void keep(const char* name, const std::string& value) {
    rymd_page_keep(name, value.c_str());
}

void keys(const std::string& player1, const std::string& player2) {
    rymd_page_keys(player1.c_str(), player2.c_str());
}
// Built from pointer and size, not as a C string, so a zero byte in the recording does not cut it
// short. The bytes are gone from the page afterwards, so the caller must keep the result.
std::optional<std::string> recording() {
    std::size_t size = 0;
    char* bytes = rymd_page_fetched(&size);
    if (!bytes) return std::nullopt;
    std::string value(bytes, size);
    std::free(bytes);
    return value;
}
void recordingTaken() {
    rymd_page_recording_taken();
}
void icon(const std::uint32_t* rgba, int size) {
    rymd_page_icon(rgba, size);
}
bool linkBroken() {
    return rymd_page_link_broken() != 0;
}
bool recordingWaiting() {
    return rymd_page_recording_waiting() != 0;
}
bool paused() {
    return rymd_page_paused() != 0;
}
void setPaused(bool paused) {
    rymd_page_set_paused(paused ? 1 : 0);
}
void pausesWhenHidden(bool pauses) {
    rymd_page_pauses_when_hidden(pauses ? 1 : 0);
}
void toggleHelp() {
    rymd_page_toggle_help();
}
std::string padName(int index) {
    return takeText(rymd_page_pad_name(index)).value_or("");
}
void pads(const std::string& notice, const std::string& helpLines) {
    rymd_page_pads(notice.c_str(), helpLines.c_str());
}
// Returns only when the page's promise has settled, so the game loop in main waits here before it
// sets up the next game.
void ended(const std::string& line) {
    rymd_page_ended(line.c_str());
}
void still(double playedMs) {
    rymd_page_still(playedMs);
}
void failed(const std::string& message) {
    rymd_page_failed(message.c_str());
}

}  // namespace rymd::page
