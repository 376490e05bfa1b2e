#pragma once

#include <cstdint>

#include "machine/Framebuffer.h"

namespace rymd {

inline constexpr int cellWidth = 8;
inline constexpr int cellHeight = 16;

// Paints the text cell at (row, column), both counted from 1, with the font's glyph of `code`:
// its pixels in `colour`, the rest of the cell black. Only for a cell on the grid.
void paintTextCell(Framebuffer& fb, int row, int column, unsigned char code, std::uint8_t colour);

// Paints only the pixels of the glyph of `code`, its top left at pixel (x, y) anywhere, cut at
// the picture's edges: for text laid over a picture (a front end's notices), which needs
// neither the grid nor the cell's black.
void paintGlyph(Framebuffer& fb, int x, int y, unsigned char code, std::uint8_t colour);

}  // namespace rymd
