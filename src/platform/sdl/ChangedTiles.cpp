/*
 * Finds which parts of a picture changed and keeps a copy of the one last taken. findChangedTiles
 * folds each row of tiles into a 64-bit word, one bit a column, and turns each run of set bits
 * into a rectangle. ShownPicture compares against its copy this way and then copies just those
 * rectangles, which leaves the copy equal to the new picture.
 */
#include "platform/sdl/ChangedTiles.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace rymd {

namespace {

constexpr int widestPicture = 64 * tileSize;  // one bit a tile column in a 64-bit word

// memcpy reads from any alignment. Byte order does not matter, since the words are only tested for
// being equal.
std::uint64_t word(const std::uint8_t* at) {
    std::uint64_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The tile columns of one pixel row that hold a difference. Rows nearly always match whole,
// which the library's compare tells fastest; only a row that differs is looked at a tile at
// a time.
std::uint64_t changedColumns(const std::uint8_t* shown, const std::uint8_t* next, int width) {
    if (std::memcmp(shown, next, static_cast<std::size_t>(width)) == 0) return 0;
    std::uint64_t columns = 0;
    int x = 0;
    int column = 0;
    for (; x + tileSize <= width; x += tileSize, ++column) {
        // Two words of 8 bytes cover the 16 pixels of a tile, so this line is tied to tileSize
        // being 16.
        const std::uint64_t differ =
            (word(shown + x) ^ word(next + x)) | (word(shown + x + 8) ^ word(next + x + 8));
        columns |= std::uint64_t{differ != 0} << column;
    }
    // The part of a tile left at the right edge: a width of 40 gives columns 0 and 1 above and 8
    // pixels for column 2 here.
    if (x < width && std::memcmp(shown + x, next + x, static_cast<std::size_t>(width - x)) != 0) {
        columns |= std::uint64_t{1} << column;
    }
    return columns;
}

}  // namespace

void findChangedTiles(const std::uint8_t* shown, const std::uint8_t* next, int width, int height,
                      std::vector<PixelRect>& runs) {
    // A wider picture would need a shift by 64 or more, which is undefined.
    if (width > widestPicture) throw std::invalid_argument("picture too wide for its tiles");
    runs.clear();
    for (int top = 0; top < height; top += tileSize) {
        const int rows = std::min(tileSize, height - top);
        std::uint64_t columns = 0;
        for (int y = top; y < top + rows; ++y) {
            const std::size_t offset =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            columns |= changedColumns(shown + offset, next + offset, width);
        }
        while (columns != 0) {
            // With columns at 0b0110, first is 1 and count 2, so the rectangle runs from pixel 16
            // to 48 and both bits are then cleared.
            const int first = std::countr_zero(columns);
            const int count = std::countr_one(columns >> first);
            const int left = first * tileSize;
            const int right = std::min(width, (first + count) * tileSize);
            runs.push_back({left, top, right - left, rows});
            // A run of 64 columns is handled apart, because shifting a 64-bit value by 64 is
            // undefined.
            columns &= count == 64 ? 0 : ~(((std::uint64_t{1} << count) - 1) << first);
        }
    }
}

ShownPicture::ShownPicture() : shown_(std::make_unique<Framebuffer>()) {}

// The reference is to a member that the next call overwrites, so use it before then. An empty list
// means nothing changed.
const std::vector<PixelRect>& ShownPicture::take(const Framebuffer& picture) {
    constexpr int width = Framebuffer::width;
    if (!valid_) {
        shown_->pixels = picture.pixels;
        valid_ = true;
        changed_.assign(1, PixelRect{0, 0, width, Framebuffer::height});
        return changed_;
    }
    findChangedTiles(shown_->pixels.data(), picture.pixels.data(), width, Framebuffer::height,
                     changed_);
    for (const PixelRect& run : changed_) {
        for (int y = run.y; y < run.y + run.h; ++y) {
            const std::size_t at = static_cast<std::size_t>(y * width + run.x);
            std::memcpy(shown_->pixels.data() + at, picture.pixels.data() + at,
                        static_cast<std::size_t>(run.w));
        }
    }
    return changed_;
}

}  // namespace rymd
