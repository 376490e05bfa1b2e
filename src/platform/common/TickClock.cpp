#include "platform/common/TickClock.h"

#include <charconv>
#include <string>

namespace rymd {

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
