#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/GameState.h"
#include "screen/Framebuffer.h"

namespace rymd {

// How a headless run ended and where it stood then.
struct RunSummary {
    std::string end;  // "terminated", "frames", "waiting" or "ticks"
    std::int64_t frames = 0;
    std::int64_t tick = 0;
};

// The end state as JSON: the run's summary and every game field, whole numbers throughout,
// arrays in the order player 1, 2 and item 1, 2, 3.
std::string stateJson(const RunSummary& summary, const GameState& game);

// Writes a file whole or not at all: the bytes go to a temporary file beside it, which is
// renamed into place only once everything is written. Returns an error message on failure.
std::optional<std::string> writeFileAtomically(const std::string& path, const std::string& bytes);

// The picture as a 640 x 480 RGB PNG through the palette, written the same all-or-nothing way.
std::optional<std::string> writeScreenshotPng(const std::string& path, const Framebuffer& picture);

}  // namespace rymd
