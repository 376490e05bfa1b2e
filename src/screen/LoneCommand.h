#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rymd {

// The texts the renderer sends around every shape, each one command written as it writes
// them: a colour "C7", a turn "Ta 180", a placement "BM 300, 240". Two dozen a frame, and
// spotting them in one pass costs a fraction of reading them. The number is at most six
// digits, so nothing is clamped; a turn is already within one turn either way.
struct LoneCommand {
    enum class Kind : std::uint8_t { colour, turn, place };
    Kind kind;
    std::int32_t x, y;  // colour: x the colour; turn: x the angle; place: the point
};

// The command when `text` is exactly one of those forms, nothing otherwise. What it gives is
// what DrawStringReader makes of the same text; any other way of writing it, a blank before
// or after included, is left to the reader.
std::optional<LoneCommand> readLoneCommand(std::string_view text);

}  // namespace rymd
