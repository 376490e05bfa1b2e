#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "game/GameState.h"
#include "screen/Screen.h"

namespace rymd::bench {

// One frame's drawing written down as the screen calls renderFrame makes, in its order, so
// the very same work can be done again through our pen and through another rasteriser.
struct SetTextColour {
    int colour;
};
struct MoveCursor {
    int row, column;
};
struct PrintLine {
    std::string text;
};
struct DrawCircle {
    int x, y;
    float radius;
    int colour;
};
struct RunDraw {
    std::string commands;
};
using ScreenCall = std::variant<SetTextColour, MoveCursor, PrintLine, DrawCircle, RunDraw>;

// The calls renderFrame makes for this state (the previous poses included). The benchmark
// checks, before it measures, that replaying them sets exactly the pixels renderFrame sets.
std::vector<ScreenCall> frameDrawing(const GameState& game);

void replay(const std::vector<ScreenCall>& calls, Screen& screen);

// The same drawing as plain shapes in palette colours, for a rasteriser that knows no draw
// strings and no text grid: pen strokes as line segments (found by running each stroke of a
// draw string through our own pen and noting where it went), text cells as filled 8 x 16
// rectangles, circles as their outline points.
struct Line {
    int x0, y0, x1, y1;
};
struct Rect {
    int x, y, w, h;
};
struct Points {
    std::vector<int> xy;  // x, y, x, y, ...
};
struct Shape {
    std::uint8_t colour;
    std::variant<Line, Rect, Points> form;
};

std::vector<Shape> shapesOf(const std::vector<ScreenCall>& calls);

}  // namespace rymd::bench
