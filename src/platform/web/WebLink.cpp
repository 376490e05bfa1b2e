/*
 * Turns the page's link, or a recording's text, into the settings of one game. Both readers start
 * from playByPeople and overwrite what the text decides. playOfLink checks the parameters one by
 * one before it parses the keys, and the first bad value ends it with a message, so no half-read
 * game gets out. Pace and end come last, since the keys' text may carry its own.
 */
#include "platform/web/WebLink.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "platform/common/Joined.h"

namespace rymd {

namespace {

// The headless --ticks bound: a link that goes further is as wrong as a negative one.
constexpr std::int64_t mostTicks = std::numeric_limits<std::int64_t>::max() / 2;

}  // namespace

WebPlay playByPeople(double timeOfDay) {
    WebPlay play;
    play.clock = timeOfDay;
    return play;
}

std::variant<WebPlay, std::string> playOfLink(const LinkParam& param,
                                              const std::optional<std::string>& recording,
                                              double timeOfDay) {
    // A recording in hand shuts out ?script: the link is then not even asked for it. The messages
    // below name whichever of the two was read.
    const auto script = recording ? recording : param("script");
    const auto fpsText = param("fps");
    const auto clockText = param("clock");
    const auto ticksText = param("ticks");
    const auto computerText = param("computer");
    const auto levelText = param("level");
    const char* source = recording ? "the recording" : "?script";

    WebPlay play = playByPeople(timeOfDay);
    play.watch = recording.has_value();
    std::optional<int> fps;
    std::optional<double> clock;
    if (fpsText) {
        fps = parseFps(*fpsText);
        if (!fps)
            return joined({"?fps=", *fpsText, ": ticks a second are a whole number, 10 to 240"});
    }
    if (clockText) {
        clock = parseClock(*clockText);
        if (!clock)
            return joined({"?clock=", *clockText, ": seconds since midnight, 0 to below 86400"});
    }
    if (ticksText) {
        std::int64_t ticks = 0;
        const char* end = ticksText->data() + ticksText->size();
        // from_chars takes no leading space or plus sign and stops at the first character that is
        // no digit, so "12x" leaves ptr short of end and is refused; too large a number shows in
        // ec. 0 passes, and gives a game that stops as tick 0 begins.
        const auto [ptr, ec] = std::from_chars(ticksText->data(), end, ticks);
        if (ticksText->empty() || ec != std::errc() || ptr != end || ticks < 0 ||
            ticks > mostTicks) {
            return joined({"?ticks=", *ticksText, ": a whole number of ticks, 0 to ",
                           std::to_string(mostTicks)});
        }
        play.end = ticks;
        play.still = true;
    }
    // As --computer and --level: the computer flies ship 1, ship 2 or both.
    if (computerText && *computerText != "1" && *computerText != "2" && *computerText != "both") {
        return joined({"?computer=", *computerText, ": the computer flies 1, 2 or both"});
    }
    const auto level = levelText ? levelNamed(*levelText) : std::optional<Level>(Level::normal);
    if (!level) return joined({"?level=", *levelText, ": easy, normal, hard or auto"});
    if (levelText && !computerText) return "?level works only with ?computer";
    if (computerText && recording) {
        return "?computer does not work with a recording: it holds the computer's keys already";
    }
    if (computerText) {
        // "both" passes both tests and fills both seats; "1" fills only seats[0] and "2" only
        // seats[1].
        if (*computerText != "2") play.computer.seats[0] = *level;
        if (*computerText != "1") play.computer.seats[1] = *level;
    }
    Recording keys;
    if (script) {
        auto parsed = parseRecording(std::string_view(*script));
        if (const auto* error = std::get_if<ScriptError>(&parsed)) {
            return joined({source, ", line ", std::to_string(error->line), ": ", error->message});
        }
        keys = std::get<Recording>(std::move(parsed));
    }
    // Without the time of day, a link's keys play from noon, as headless.
    if (script || ticksText) play.clock = defaultClock;
    // The current play.fps and play.clock go in here, so the choice of noon has to come before
    // this call.
    const auto pace = settlePace(keys, {fps, clock, "?fps=", "?clock="}, {play.fps, play.clock},
                                 joined({source, "'s"}));
    if (const auto* error = std::get_if<std::string>(&pace)) return *error;
    play.fps = std::get<Pace>(pace).fps;
    play.clock = std::get<Pace>(pace).clock;
    // The earlier end wins: ?ticks=500 with keys that end at 300 stops at 300, ?ticks=200 stops at
    // 200. With neither, play.end stays empty.
    if (keys.end) play.end = play.end ? std::min(*play.end, *keys.end) : *keys.end;
    play.keys = std::move(keys.keys);
    return play;
}

// No link is consulted here: a pace or clock the recording leaves out falls back to defaultFps or
// defaultClock.
std::variant<WebPlay, ScriptError> playOfRecording(std::string_view text) {
    auto parsed = parseRecording(text);
    if (auto* error = std::get_if<ScriptError>(&parsed)) return std::move(*error);
    auto& recording = std::get<Recording>(parsed);
    WebPlay play = playByPeople(recording.clock.value_or(defaultClock));
    play.watch = true;
    if (recording.fps) play.fps = *recording.fps;
    play.end = recording.end;
    play.keys = std::move(recording.keys);
    return play;
}

}  // namespace rymd
