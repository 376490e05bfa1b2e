#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace rymd {

// Numbers and pen positions are held within this either way: far beyond the screen yet far
// from overflow. Lines clip exactly however long they are, so no picture the game can make is
// changed by it. Everything that must stay clear of overflow is tied to it below and at the pen.
inline constexpr std::int32_t penLimit = 1 << 24;

// A turned step is at most sqrt(2) times its held length, and a held position plus one op is
// at most twice the limit further: both must fit the 32-bit fields and positions.
static_assert(2 * std::int64_t{penLimit} <= std::numeric_limits<std::int32_t>::max());

// One thing a draw string has the pen do, with the turn angle already applied: carrying it out
// needs neither the text nor the angle again.
struct PenOp {
    enum class Kind : std::uint8_t { step, place, colour };
    Kind kind;
    bool draw;          // step and place: draw the line to the new position
    std::int32_t x, y;  // step: offset from the pen; place: the point; colour: x alone
};

// The one reader of the draw-string notation (described at DrawPen): reads a text into PenOps
// from the turn angle the pen has when the text starts, following its TA commands along the
// way. It hands out as many ops as the caller has room for and carries on where it stopped, so
// that a text of any length is carried out in pieces and nothing is allocated.
class DrawStringReader {
  public:
    // Every op takes a letter and a digit at least, so a text of n characters gives at most
    // n / 2 ops.
    static constexpr std::size_t mostOpsIn(std::size_t characters) { return characters / 2; }

    DrawStringReader(std::string_view text, int angle);

    // Fills `out` from the front until it is full or the text has ended; the count filled.
    std::size_t read(std::span<PenOp> out);

    bool done() const { return pos_ >= text_.size(); }
    // The turn angle after what has been read so far.
    int angle() const { return angle_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    bool blank_ = false;  // a B waits for the next move, even one a later read hands out
    int angle_;
    double cos_, sin_;
};

}  // namespace rymd
