/*
 * Draws font glyphs into the framebuffer in two ways. Text cells go through a mask table built
 * while compiling and overwrite whole eight-pixel rows without a bounds check; free-standing
 * glyphs go pixel by pixel, keeping the background.
 */
#include "screen/TextCell.h"

#include <array>
#include <bit>
#include <cstring>

#include "screen/Font.h"

namespace rymd {
namespace {

static_assert(std::tuple_size_v<Glyph> == cellHeight, "a glyph holds one byte a pixel row");
static_assert(cellWidth == 8, "a glyph row is one byte, a bit a pixel");

// For each glyph row byte, the eight pixel bytes it sets (0xFF) and clears (0x00), in memory
// order, so a cell row is one mask and one 8-byte store.
constexpr std::array<std::uint64_t, 256> rowMasks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (int pixel = 0; pixel < 8; ++pixel) {
            if (bits & (0x80u >> pixel)) {
                // The top bit is the leftmost pixel and must land at the lowest address: bits 0x80
                // give 0xFF on a little-endian machine, 0xFF shifted up 56 on a big-endian one.
                const int byte = std::endian::native == std::endian::little ? pixel : 7 - pixel;
                masks[bits] |= std::uint64_t{0xFF} << (8 * byte);
            }
        }
    }
    return masks;
}();

}  // namespace

void paintTextCell(Framebuffer& fb, int row, int column, unsigned char code, std::uint8_t colour) {
    const Glyph& glyph = glyphFor(code);
    // Repeats the colour in all eight bytes: 4 becomes 0x0404040404040404.
    const std::uint64_t ink = colour * 0x0101010101010101ULL;
    std::uint8_t* out =
        &fb.pixels[(row - 1) * cellHeight * Framebuffer::width + (column - 1) * cellWidth];
    for (int y = 0; y < cellHeight; ++y, out += Framebuffer::width) {
        const std::uint64_t pixels = rowMasks[glyph[y]] & ink;
        std::memcpy(out, &pixels, sizeof pixels);
    }
}

void paintGlyph(Framebuffer& fb, int x, int y, unsigned char code, std::uint8_t colour) {
    const Glyph& glyph = glyphFor(code);
    for (int row = 0; row < cellHeight; ++row) {
        for (int column = 0; column < cellWidth; ++column) {
            if (!(glyph[row] & (0x80u >> column))) continue;
            // Tested per pixel, before indexing: an x past the right edge would otherwise land in
            // the next pixel row.
            if (Framebuffer::contains(x + column, y + row)) {
                fb.pixels[(y + row) * Framebuffer::width + x + column] = colour;
            }
        }
    }
}

}  // namespace rymd
