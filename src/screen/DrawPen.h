#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "screen/DrawProgramCache.h"
#include "screen/DrawStringReader.h"
#include "machine/Framebuffer.h"

namespace rymd {

// The turtle that carries out draw strings. It keeps its position, colour and turn angle from
// one string to the next, because the game sends colour, angle and placement each as a string
// of its own before the shape. The same string from the same pen state always sets the same
// pixels, which is what lets the renderer erase a shape by drawing it again in black.
//
// Commands (either case, blanks anywhere, a command may follow a number directly):
//   U D L R E F G H n   move n pixels up, down, left, right or diagonally, turned by the angle
//   M x,y               x without a sign: move to the point (x, y)
//   M +x,y  M -x,y      x with a sign: move by (x, y); like the absolute move, never turned
//   B                   the next move does not draw
//   C n                 colour n (0 to 15; other numbers leave the colour alone)
//   TA n                turn angle n degrees counter-clockwise on the screen, set, not added
// Anything else is skipped one character at a time, and a command without its number does
// nothing, so no string can stall the pen or draw outside the framebuffer.
//
// Every text is read by DrawStringReader; the shapes the game sends every frame are kept as
// read, for the angle they start at, in a cache of the pen's own (DrawProgramCache), so a
// string sets the same pixels and leaves the same pen whether it was found there or read.
class DrawPen {
  public:
    void run(Framebuffer& fb, std::string_view commands);

    void setColour(std::uint8_t colour) { colour_ = colour; }

    int x() const { return x_; }
    int y() const { return y_; }
    std::uint8_t colour() const { return colour_; }
    int angle() const { return angle_; }

  private:
    void carryOut(Framebuffer& fb, std::span<const PenOp> ops);

    int x_ = 0;
    int y_ = 0;
    std::uint8_t colour_ = 15;
    int angle_ = 0;
    DrawProgramCache cache_;
};

// The draw string that places the pen at (x, y) without drawing: "BM" + x + "," + y in the
// game's number texts. The notation reads a sign right after M as a relative move, so for a
// negative x the pen goes to (0, y) first and then steps left by -x, which is still an
// absolute placement because relative moves are never turned.
std::string placePenText(int x, int y);

// The draw string that sets the turn angle: "Ta" + the game's number text of `degrees`.
std::string turnPenText(int degrees);

}  // namespace rymd
