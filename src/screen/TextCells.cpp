#include "screen/TextCells.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "screen/Font.h"
#include "screen/Glyphs.h"

namespace rymd {
namespace {

// For each glyph row byte, the eight pixel bytes it sets (0xFF) and clears (0x00), in memory
// order, so a cell row is one mask and one 8-byte word.
constexpr std::array<std::uint64_t, 256> rowMasks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (int pixel = 0; pixel < 8; ++pixel) {
            if (bits & (0x80u >> pixel)) {
                const int byte = std::endian::native == std::endian::little ? pixel : 7 - pixel;
                masks[bits] |= std::uint64_t{0xFF} << (8 * byte);
            }
        }
    }
    return masks;
}();

// Whether the font's full block does light every pixel of its cell. The font is a table built
// while compiling, so this can be worked out once before main starts.
const bool fullBlockIsSolid = [] {
    const Glyph& full = glyphFor(static_cast<unsigned char>(fullBlock));
    return std::all_of(full.begin(), full.end(), [](std::uint8_t bits) { return bits == 0xFF; });
}();

// One cell on its own, as every frame's speed bars print eight of them: sixteen plain stores.
void paintLoneCell(std::uint8_t* out, std::uint16_t code, std::uint64_t ink) {
    if (code == static_cast<unsigned char>(fullBlock) && fullBlockIsSolid) {
        for (int y = 0; y < TextRun::cellHeight; ++y, out += Framebuffer::width) {
            std::memcpy(out, &ink, sizeof ink);
        }
        return;
    }
    const Glyph& glyph = glyphFor(static_cast<unsigned char>(code));
    for (int y = 0; y < TextRun::cellHeight; ++y, out += Framebuffer::width) {
        const std::uint64_t pixels = rowMasks[glyph[y]] & ink;
        std::memcpy(out, &pixels, sizeof pixels);
    }
}

}  // namespace

void TextRun::paintCells(Framebuffer& fb) {
    const int first = firstColumn_ - 1;
    const int count = endColumn_ - firstColumn_;
    std::uint8_t* out =
        &fb.pixels[(row_ - 1) * cellHeight * Framebuffer::width + first * cellWidth];
    row_ = 0;
    if (count == 1) return paintLoneCell(out, codes_[first], inks_[first]);
    const std::size_t bytes = static_cast<std::size_t>(count) * cellWidth;

    // The title's curtain and the box frames: every pixel row of the run is its inks.
    // Checked without an early way out, which lets the compiler check many at once.
    unsigned notSolid = !fullBlockIsSolid;
    for (int i = first; i < first + count; ++i) {
        notSolid |= codes_[i] ^ static_cast<unsigned char>(fullBlock);
    }
    if (notSolid == 0) {
        for (int y = 0; y < cellHeight; ++y, out += Framebuffer::width) {
            std::memcpy(out, &inks_[first], bytes);
        }
        return;
    }
    std::array<const Glyph*, maxCells> glyphs;
    for (int i = 0; i < count; ++i) glyphs[i] = &glyphFor(codes_[first + i]);
    // One pixel row of the whole run, stored with one copy into the picture.
    std::array<std::uint64_t, maxCells> line;
    for (int y = 0; y < cellHeight; ++y, out += Framebuffer::width) {
        for (int i = 0; i < count; ++i) line[i] = rowMasks[(*glyphs[i])[y]] & inks_[first + i];
        std::memcpy(out, line.data(), bytes);
    }
}

}  // namespace rymd
