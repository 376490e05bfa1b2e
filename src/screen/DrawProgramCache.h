#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "screen/DrawStringReader.h"

namespace rymd {

// What DrawStringReader made of a text, kept for the turn angle it was read from. A frame
// draws the same few shapes, each at one or two angles, a dozen times, and reading a text
// costs far more than finding it again. Only texts that draw are kept: the colours, turns and
// placements sent between the shapes change the pen alone, cost less to read than to keep,
// and the placements change every frame, so they would only evict shapes. The table is fixed,
// so a frame allocates nothing, and a text that has been evicted is simply read again.
class DrawProgramCache {
  public:
    static constexpr std::size_t longest = 32;
    static constexpr std::size_t maxOps = DrawStringReader::mostOpsIn(longest);
    static constexpr std::size_t slotCount = 64;

    struct Program {
        std::span<const PenOp> ops;
        int endAngle;
    };

    // Texts short enough to be read whole into one slot.
    static bool holds(std::string_view text) { return !text.empty() && text.size() <= longest; }
    // Where (text, angle) lives; shown to the tests, which need two texts in one slot.
    static std::size_t slotOf(std::string_view text, int angle);

    // The ops of `text` from `angle`: found, or read now and kept if they draw. Only for a text
    // the cache holds; the ops stay valid until the next call.
    Program programOf(std::string_view text, int angle);

  private:
    struct Slot {
        std::array<char, longest> text;
        std::uint8_t length = 0;  // 0: empty, as no empty text is held
        std::uint8_t opCount = 0;
        std::int16_t startAngle = 0;
        std::int16_t endAngle = 0;
        std::array<PenOp, maxOps> ops;
    };

    std::array<Slot, slotCount> slots_{};
    Slot read_{};  // a text just read, before it is known to draw
};

}  // namespace rymd
