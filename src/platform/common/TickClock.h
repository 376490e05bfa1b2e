#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rymd {

// The pace and the clock every front end shares, so a game played in one replays the same in
// any other: the game's clock is the clock at start plus tick / fps, wrapped at midnight.
inline constexpr int lowestFps = 10;
inline constexpr int highestFps = 240;
inline constexpr int defaultFps = 60;
inline constexpr double secondsPerDay = 86400;
inline constexpr double defaultClock = 43200;  // noon

inline double clockAt(double startClock, int fps, std::int64_t tick) {
    return std::fmod(startClock + static_cast<double>(tick) / fps, secondsPerDay);
}

// The local time of day now, in seconds since midnight with their fraction: where a game
// played by people starts its clock.
double timeOfDayNow();

// A pace as a whole number from lowestFps to highestFps; nothing for anything else.
std::optional<int> parseFps(std::string_view text);
// Seconds since midnight in plain decimals, 0 to below 86400; nothing for anything else.
std::optional<double> parseClock(std::string_view text);
// The clock as text that reads back as exactly the same number.
std::string clockText(double clock);

}  // namespace rymd
