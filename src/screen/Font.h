#pragma once

#include <array>
#include <cstdint>

namespace rymd {

// One 8 x 16 character cell: sixteen rows from the top, bit 7 of each byte is the leftmost
// pixel. The text grid paints set bits in the text colour and clear bits black.
using Glyph = std::array<std::uint8_t, 16>;

// The glyph of a code page 437 character. Characters the font does not draw come out as a
// hollow box, so a stray byte is visible rather than silently blank (the blank 32 and the NUL
// 0 are both empty cells).
const Glyph& glyphFor(unsigned char code);

}  // namespace rymd
