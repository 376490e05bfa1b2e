#include "platform/common/TickClock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace rymd {

double timeOfDayNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    const double fraction = duration<double>(now - system_clock::from_time_t(whole)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           std::clamp(fraction, 0.0, 0.999999);
}

std::optional<int> parseFps(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < lowestFps ||
        value > highestFps) {
        return std::nullopt;
    }
    return value;
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define RYMD_FLOAT_CHARCONV 1
#endif

namespace {

#ifndef RYMD_FLOAT_CHARCONV
// Plain decimals only, as from_chars reads them in fixed format: digits with at most one
// point and at least one digit, no sign, exponent, hexadecimals or spaces, which strtod would
// all accept. What passes, strtod rounds correctly, as from_chars does.
bool plainDecimal(std::string_view text) {
    bool digit = false, point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}
#endif

}  // namespace

std::optional<double> parseClock(std::string_view text) {
    double value = 0;
#ifdef RYMD_FLOAT_CHARCONV
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
#else
    // A standard library without floating-point from_chars (the web build's).
    if (!plainDecimal(text)) return std::nullopt;
    value = std::strtod(std::string(text).c_str(), nullptr);
#endif
    if (!std::isfinite(value) || value < 0 || value >= secondsPerDay) return std::nullopt;
    return value;
}

std::string clockText(double clock) {
    // The shortest plain decimal that reads back as the same double: a window's clock has a
    // fraction of a second, and a replay must start from exactly it.
    char text[64];
#ifdef RYMD_FLOAT_CHARCONV
    const auto [ptr, ec] = std::to_chars(text, text + sizeof text, clock, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, ptr) : std::to_string(clock);
#else
    // The fewest decimals that read back the same; a clock below a day needs at most 17.
    for (int decimals = 0; decimals <= 17; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, clock);
        if (std::strtod(text, nullptr) == clock) break;
    }
    return text;
#endif
}

}  // namespace rymd
