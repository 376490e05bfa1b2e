#pragma once

#include <array>
#include <cstdint>

#include "screen/Framebuffer.h"

namespace rymd {

// Printed cells on their way to the picture. A cell painted on its own is sixteen 8-byte
// stores, each in a different pixel row, and the title paints fourteen thousand of them; so
// cells printed side by side on one text row are held back and painted together, a pixel row
// of the whole run at a time. The run holds no pixels of its own: whoever owns it paints it
// before anything else draws on the picture or looks at it, and then the picture is exactly
// what painting each cell at once would have made.
class TextRun {
  public:
    static constexpr int cellWidth = 8;
    static constexpr int cellHeight = 16;
    static constexpr int maxCells = 80;  // a whole text row

    // Whether a cell at (row, column) carries the run on: the next column of the same row.
    bool continuesAt(int row, int column) const { return row == row_ && column == endColumn_; }
    // Paints what the run holds and starts it afresh at (row, column).
    void restartAt(Framebuffer& fb, int row, int column) {
        paint(fb);
        row_ = row;
        firstColumn_ = column;
        endColumn_ = column;
    }
    // Only at a column where continuesAt says so, 1 to maxCells.
    void add(int column, char code, std::uint8_t colour) {
        // Kept by column rather than counted, so that a cell does not wait for the one before.
        codes_[column - 1] = static_cast<unsigned char>(code);
        inks_[column - 1] = colour * 0x0101010101010101ULL;
        endColumn_ = column + 1;
    }
    // Paints the run's cells into the picture and empties the run. Asked before every draw
    // string and every look at the picture, mostly with nothing to paint: that answer stays
    // here, without a call.
    void paint(Framebuffer& fb) {
        if (row_ != 0) paintCells(fb);
    }
    // Empties the run without painting it, for a picture about to be cleared anyway.
    void drop() { row_ = 0; }

  private:
    void paintCells(Framebuffer& fb);

    int row_ = 0;  // 0 while the run is empty
    int firstColumn_ = 1;
    int endColumn_ = 1;  // the column after the last cell
    // Each cell's character, and its colour in all eight bytes of a pixel row. Neither is kept
    // in bytes: a byte store may alias anything and would make the compiler read the cursor
    // back from memory after every cell.
    std::array<std::uint16_t, maxCells> codes_{};
    std::array<std::uint64_t, maxCells> inks_{};
};

}  // namespace rymd
