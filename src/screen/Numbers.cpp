#include "screen/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace rymd {

std::string numberText(int value) {
    // Written in place behind the room for the blank, as every frame builds a dozen of these.
    char buffer[16];
    char* const digits = buffer + 1;
    char* const end = std::to_chars(digits, buffer + sizeof buffer, value).ptr;
    if (value < 0) return std::string(digits, end);
    buffer[0] = ' ';
    return std::string(buffer, end);
}

std::string numberText(float value) {
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
    if (value == std::floor(value) && std::fabs(value) < 1e9f) {
        return numberText(static_cast<int>(value));
    }
    // Not a whole number: the shortest text up to single precision, trailing zeros dropped.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    std::string text = buffer;
    return value < 0 ? text : " " + text;
}

std::int16_t roundToInt(float value) {
    constexpr float lowest = std::numeric_limits<std::int16_t>::min();
    constexpr float highest = std::numeric_limits<std::int16_t>::max();
    if (std::isnan(value)) return 0;
    // nearbyint rounds halves to even in the default rounding mode, which nothing here changes.
    const float rounded = std::nearbyint(value);
    if (rounded <= lowest) return std::numeric_limits<std::int16_t>::min();
    if (rounded >= highest) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(rounded);
}

float floorOf(float value) {
    return std::floor(value);
}

}  // namespace rymd
