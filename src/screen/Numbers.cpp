#include "screen/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace rymd {

char* putNumberText(char* out, int value) {
    static_assert(numberTextRoom == 1 + std::numeric_limits<int>::digits10 + 1);
    char* const room = out + numberTextRoom;
    // to_chars writes the minus sign itself.
    if (value >= 0) *out++ = ' ';
    return std::to_chars(out, room, value).ptr;
}

std::string numberText(int value) {
    char buffer[numberTextRoom];
    return std::string(buffer, putNumberText(buffer, value));
}

std::string numberText(float value) {
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
    // Decimal digits whatever the size, never an exponent: room for the 39 digits of the
    // largest single and the 45 places of the smallest.
    char buffer[96];
    if (value == std::floor(value)) {
        if (std::fabs(value) < 1e9f) return numberText(static_cast<int>(value));
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
    } else {
        // Seven significant digits, what a single holds, trailing zeros dropped.
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        const int places = std::max(0, 6 - magnitude);
        std::snprintf(buffer, sizeof buffer, "%.*f", places, static_cast<double>(value));
        char* end = buffer + std::strlen(buffer);
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
        *end = '\0';
    }
    const std::string text = buffer;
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
