#include "screen/Screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "screen/Font.h"
#include "screen/Glyphs.h"
#include "screen/Numbers.h"
#include "screen/Raster.h"

namespace rymd {
namespace {

// For each glyph row byte, the eight pixel bytes it sets (0xFF) and clears (0x00), in memory
// order, so a cell row is painted with one mask and one 8-byte store.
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

std::uint8_t* cellStart(Framebuffer& fb, int row, int column) {
    return &fb.pixels[(row - 1) * Screen::cellHeight * Framebuffer::width +
                      (column - 1) * Screen::cellWidth];
}

void paintCell(std::uint8_t* out, const Glyph& glyph, std::uint8_t colour) {
    const std::uint64_t ink = colour * 0x0101010101010101ULL;
    for (const std::uint8_t bits : glyph) {
        const std::uint64_t pixels = rowMasks[bits] & ink;
        std::memcpy(out, &pixels, sizeof pixels);
        out += Framebuffer::width;
    }
}

// The full block, which the title, the speed bars and the box frame are built of, fills its
// cell: sixteen plain stores, no glyph and no masks to look up. The title alone paints
// fourteen thousand of them.
void paintSolidCell(std::uint8_t* out, std::uint8_t colour) {
    const std::uint64_t ink = colour * 0x0101010101010101ULL;
    for (int row = 0; row < Screen::cellHeight; ++row) {
        std::memcpy(out, &ink, sizeof ink);
        out += Framebuffer::width;
    }
}

// Whether the font's full block does light every pixel of its cell. The font is a table built
// while compiling, so this can be worked out once before main starts.
const bool fullBlockIsSolid = [] {
    const Glyph& full = glyphFor(static_cast<unsigned char>(fullBlock));
    return std::all_of(full.begin(), full.end(), [](std::uint8_t bits) { return bits == 0xFF; });
}();

}  // namespace

Screen::Screen(Platform& platform, RandomSource& random)
    : platform_(platform), random_(random), fb_(std::make_unique<Framebuffer>()) {}

void Screen::openScreen() {
    clearScreen();
}

void Screen::clearScreen() {
    fb_->pixels.fill(0);
    row_ = 1;
    column_ = 1;
}

void Screen::printCharacters(std::string_view text) {
    for (const char c : text) {
        if (column_ > textColumns) break;
        std::uint8_t* const out = cellStart(*fb_, row_, column_);
        if (c == fullBlock && fullBlockIsSolid) {
            paintSolidCell(out, textColour_);
        } else {
            paintCell(out, glyphFor(static_cast<unsigned char>(c)), textColour_);
        }
        ++column_;
    }
}

void Screen::printText(std::string_view text) {
    printCharacters(text);
}

void Screen::printLine(std::string_view text) {
    // One full block a line is how the title paints its curtain, cell by cell, and how the
    // speed bars are drawn: painted here, without the loop and what it keeps in registers.
    if (text.size() == 1 && text[0] == fullBlock && fullBlockIsSolid && column_ <= textColumns) {
        paintSolidCell(cellStart(*fb_, row_, column_), textColour_);
    } else {
        printCharacters(text);
    }
    column_ = 1;
    row_ = std::min(row_ + 1, textRows);
}

void Screen::drawCircle(int x, int y, float radius, int colour) {
    const std::uint8_t ink =
        colour < 0 ? textColour_ : static_cast<std::uint8_t>(std::min(colour, 15));
    drawCircleOutline(*fb_, x, y, roundToInt(radius), ink);
}

void Screen::runDraw(std::string_view commands) {
    pen_.run(*fb_, commands);
}

std::string Screen::pollKey() {
    const auto key = platform_.pollKey();
    return key ? std::string(1, *key) : std::string();
}

float Screen::randomUnit() {
    return random_.next();
}

void Screen::reseed(double seed) {
    random_.reseed(seed);
}

float Screen::clockSeconds() {
    return static_cast<float>(platform_.secondsSinceMidnight());
}

void Screen::terminate() {
    throw GameTerminated{};
}

}  // namespace rymd
