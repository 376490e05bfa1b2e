#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rymd {

// Numbers and pen positions are held within this either way: far beyond the screen yet far
// from overflow. Lines clip exactly however long they are, so no picture the game can make is
// changed by it.
inline constexpr std::int32_t penLimit = 1 << 24;

// One thing a draw string has the pen do, with the turn angle already applied: carrying it out
// needs neither the text nor the angle again.
struct PenOp {
    enum class Kind : std::uint8_t { step, place, colour };
    Kind kind;
    bool draw;          // step and place: draw the line to the new position
    std::int32_t x, y;  // step: offset from the pen; place: the point; colour: x alone
};

// Reads a draw string (the notation is described at DrawPen) into PenOps from the turn angle the
// pen has when the string starts, following its TA commands along the way. It hands out as many
// ops as the caller has room for and carries on where it stopped, so that a string of any length
// is carried out in pieces and nothing is allocated.
class DrawStringReader {
  public:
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

// Shape strings read once for each turn angle they are drawn at. A frame draws the same few
// shapes, each at one or two angles, a dozen times, and reading a text costs far more than
// finding it again: the cache holds (text, angle) -> ops in a fixed table, so a frame allocates
// nothing and a text that has been evicted is simply read again.
class DrawProgramCache {
  public:
    // Placements ("BM 320, 240"), colours and turns are at most 16 characters; they cost less to
    // read than to look up, and placements change every frame, so they would only evict shapes.
    // Every shape the game draws each frame is longer.
    static constexpr std::size_t shortest = 17;
    static constexpr std::size_t longest = 32;
    // Every op takes a letter and a digit at least, so a text that fits always has room.
    static constexpr std::size_t maxOps = longest / 2;
    static constexpr std::size_t slotCount = 64;

    struct Program {
        std::span<const PenOp> ops;
        int endAngle;
        // How far the ops can take either coordinate of a pen that starts at 0, 0, or further
        // than the pen may go: a pen within limit - reach of 0, 0 needs no clamping.
        std::int32_t reach;
    };

    static bool holds(std::string_view text) {
        return text.size() >= shortest && text.size() <= longest;
    }
    // Where (text, angle) lives; shown to the tests, which need two texts in one slot.
    static std::size_t slotOf(std::string_view text, int angle);

    // The ops of `text` from `angle`, read now unless the slot has them already. Only for a text
    // the cache holds.
    Program find(std::string_view text, int angle);

  private:
    struct Slot {
        std::array<char, longest> text;
        std::uint8_t length = 0;  // 0: empty, as no text this short is held
        std::uint8_t opCount = 0;
        std::int16_t startAngle = 0;
        std::int16_t endAngle = 0;
        std::int32_t reach = 0;
        std::array<PenOp, maxOps> ops;
    };

    std::array<Slot, slotCount> slots_{};
};

}  // namespace rymd
