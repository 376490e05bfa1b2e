#include "screen/Screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "screen/Font.h"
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

void paintCell(Framebuffer& fb, int row, int column, const Glyph& glyph, std::uint8_t colour) {
    std::uint8_t* out = &fb.pixels[(row - 1) * Screen::cellHeight * Framebuffer::width +
                                   (column - 1) * Screen::cellWidth];
    const std::uint64_t ink = colour * 0x0101010101010101ULL;
    for (const std::uint8_t bits : glyph) {
        const std::uint64_t pixels = rowMasks[bits] & ink;
        std::memcpy(out, &pixels, sizeof pixels);
        out += Framebuffer::width;
    }
}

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

void Screen::setTextColour(int colour) {
    textColour_ = static_cast<std::uint8_t>(std::clamp(colour, 0, 15));
    pen_.setColour(textColour_);
}

void Screen::moveCursor(int row, int column) {
    row_ = std::clamp(row, 1, textRows);
    column_ = std::clamp(column, 1, textColumns);
}

void Screen::printCharacters(std::string_view text) {
    for (const char c : text) {
        if (column_ > textColumns) break;
        paintCell(*fb_, row_, column_, glyphFor(static_cast<unsigned char>(c)), textColour_);
        ++column_;
    }
}

void Screen::printText(std::string_view text) {
    printCharacters(text);
}

void Screen::printLine(std::string_view text) {
    printCharacters(text);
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
