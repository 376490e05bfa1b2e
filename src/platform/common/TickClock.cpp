#include "platform/common/TickClock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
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

std::optional<double> parseClock(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 ||
        value >= secondsPerDay) {
        return std::nullopt;
    }
    return value;
}

std::string clockText(double clock) {
    // The shortest plain decimal that reads back as the same double: a window's clock has a
    // fraction of a second, and a replay must start from exactly it.
    char text[64];
    const auto [ptr, ec] = std::to_chars(text, text + sizeof text, clock, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, ptr) : std::to_string(clock);
}

}  // namespace rymd
