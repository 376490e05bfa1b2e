/*
 * Writes one frame down as a list of screen calls, then either plays the list back on a screen or
 * turns it into plain shapes. frameDrawing fills a Recorder from the game state without touching a
 * screen. replay hands the calls on in order, which matters because the cursor, the colours and
 * the pen carry over from one call to the next. shapesOf follows that same state on a private
 * screen, so it can tell where each cell, circle and stroke lands and in which colour.
 */
#include "FrameDrawing.h"

#include <cctype>
#include <stdexcept>

#include "screen/DrawPen.h"
#include "screen/Glyphs.h"
#include "screen/Numbers.h"
#include "screen/Raster.h"

namespace rymd::bench {
namespace {

// What renderFrame does, step for step; see src/screen/Renderer.cpp.
class Recorder {
  public:
    void draw(std::string text) { calls.push_back(RunDraw{std::move(text)}); }
    void colour(int c) { calls.push_back(SetTextColour{c}); }

    void placePen(int heading, int x, int y) {
        draw("Ta" + numberText(heading));
        draw(placePenText(x, y));
    }

    // Four cells stand in rows 1 to 4, for speeds 2 to 6. Speed 4 prints rows 1 and 2 in colours 1
    // and 2, then rows 3 and 4 in colour 0, which wipes what a higher speed left there. A speed
    // below 2 would start the second loop above row 1.
    void speedBar(int speed, int column) {
        for (int n = 1; n <= speed - 2; ++n) {
            colour(n);
            calls.push_back(MoveCursor{n, column});
            calls.push_back(PrintLine{std::string(1, fullBlock)});
        }
        colour(0);
        for (int n = speed - 1; n <= 4; ++n) {
            calls.push_back(MoveCursor{n, column});
            calls.push_back(PrintLine{std::string(1, fullBlock)});
        }
    }

    void homing(int homing, int cx, int cy, const char* plusSign) {
        colour(homing == 1 ? 2 : 4);
        // Colour -1 stands for the current text colour, so the colour call must come first.
        calls.push_back(DrawCircle{cx, cy, 3, -1});
        draw(plusSign);
    }

    std::vector<ScreenCall> calls;
};

// A is left out on purpose: it occurs as the second letter of TA and must not start a stroke.
bool isCommand(char c) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::string_view("UDLREFGHMBCT").find(u) != std::string_view::npos;
}

// Splits a draw string into strokes: one command with its numbers each, a B kept together
// with the move it blanks and TA kept whole.
std::vector<std::string> strokesOf(const std::string& commands) {
    std::vector<std::string> strokes;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const char c = commands[i];
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The last stroke is compared whole, so a B takes in just the next character. "BM 5,75
        // R5" gives "BM 5,75  " and "R5": M joins the lone B, but by the time R comes the stroke
        // is longer and R starts its own.
        const bool joins =
            !strokes.empty() && ((strokes.back() == "B" || strokes.back() == "b") ||
                                 ((strokes.back() == "T" || strokes.back() == "t") && u == 'A'));
        if (isCommand(c) && !joins) {
            strokes.emplace_back(1, c);
        } else if (!strokes.empty()) {
            // Digits, commas and blanks go to the command before them; those ahead of the first
            // command are dropped.
            strokes.back() += c;
        }
    }
    return strokes;
}

void circlePoints(Points& out, int cx, int cy, int radius) {
    forEachCirclePoint(cx, cy, radius, [&](int x, int y) {
        // A circle near the edge keeps just its points inside the picture.
        if (Framebuffer::contains(x, y)) {
            out.xy.push_back(x);
            out.xy.push_back(y);
        }
    });
}

// A machine that is never asked for anything: the shapes are found without a game.
class NoPlatform final : public Platform {
  public:
    std::optional<char> pollKey() override { return std::nullopt; }
    double secondsSinceMidnight() override { return 0; }
    void showFrame(const Framebuffer&) override {}
    void waitTick(const Framebuffer&) override {}
};

}  // namespace

std::vector<ScreenCall> frameDrawing(const GameState& game) {
    Recorder r;
    for (int k = 1; k <= 2; ++k) {
        const Ship& ship = game.ships[k];
        const ShipPose& before = game.prevShipPose[k];
        // The old outline is erased before the new one is drawn, as the two overlap after a small
        // move and the other order would cut holes in the new one.
        r.draw("C0");
        r.placePen(before.heading, before.x, before.y);
        r.draw(game.shipShape);
        const bool shielded = ship.tinted == yes;
        r.draw(k == 1 ? (shielded ? "C1" : "C7") : (shielded ? "C9" : "C8"));
        r.placePen(ship.heading, ship.x, ship.y);
        r.draw(game.shipShape);
    }
    for (int k = 1; k <= 2; ++k) {
        const Missile& missile = game.missiles[k];
        const MissilePose& before = game.prevMissilePose[k];
        r.draw("C0");
        r.placePen(before.heading, before.x, before.y);
        r.draw(game.missileShape);
        r.draw(k == 1 ? "C7" : "C8");
        // The old missile is erased whether or not it still flies, so one that has just ended
        // leaves nothing behind.
        if (game.ships[k].missileLive == yes) {
            r.placePen(missile.heading, missile.x, missile.y);
            r.draw(game.missileShape);
        }
    }
    // The pen still has the heading of the last pose placed; without this the plus signs would
    // come out turned.
    r.draw("Ta 0");
    r.speedBar(game.missiles[1].speed, 1);
    r.homing(game.missiles[1].homing, 5, 75, "BM 5,75  R5 L10 R5 U5 D10");
    r.speedBar(game.missiles[2].speed, Screen::textColumns);
    r.homing(game.missiles[2].homing, 635, 75, "BM 635,75  R5 L10 R5 U5 D10");
    // A member is not moved out by a plain return, so the move saves copying the whole list.
    return std::move(r.calls);
}

void replay(const std::vector<ScreenCall>& calls, Screen& screen) {
    for (const ScreenCall& call : calls) {
        if (const auto* c = std::get_if<SetTextColour>(&call)) {
            screen.setTextColour(c->colour);
        } else if (const auto* m = std::get_if<MoveCursor>(&call)) {
            screen.moveCursor(m->row, m->column);
        } else if (const auto* p = std::get_if<PrintLine>(&call)) {
            screen.printLine(p->text);
        } else if (const auto* d = std::get_if<DrawCircle>(&call)) {
            screen.drawCircle(d->x, d->y, d->radius, d->colour);
        } else {
            // RunDraw is the one kind left here; a new kind of ScreenCall without its own branch
            // would make std::get throw.
            screen.runDraw(std::get<RunDraw>(call).commands);
        }
    }
}

std::vector<Shape> shapesOf(const std::vector<ScreenCall>& calls) {
    NoPlatform platform;
    MixingRandom random;
    Screen screen(platform, random);
    std::vector<Shape> shapes;
    for (const ScreenCall& call : calls) {
        if (const auto* p = std::get_if<PrintLine>(&call)) {
            if (p->text != std::string(1, fullBlock)) {
                throw std::logic_error("only full block cells are drawn as rectangles");
            }
            // The cell is worked out before the call is replayed, because printing moves the
            // cursor. Rows and columns count from 1: row 3, column 1 has its corner at x 0, y 32.
            shapes.push_back({static_cast<std::uint8_t>(screen.textColour()),
                              Rect{(screen.cursorColumn() - 1) * Screen::cellWidth,
                                   (screen.cursorRow() - 1) * Screen::cellHeight, Screen::cellWidth,
                                   Screen::cellHeight}});
        } else if (const auto* d = std::get_if<DrawCircle>(&call)) {
            Points points;
            circlePoints(points, d->x, d->y, roundToInt(d->radius));
            const int colour = d->colour < 0 ? screen.textColour() : d->colour;
            shapes.push_back({static_cast<std::uint8_t>(colour), std::move(points)});
        } else if (const auto* r = std::get_if<RunDraw>(&call)) {
            for (const std::string& stroke : strokesOf(r->commands)) {
                // The start must be read before the stroke runs, as running it moves the pen.
                const int x0 = screen.pen().x(), y0 = screen.pen().y();
                screen.runDraw(stroke);
                const char u =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(stroke[0])));
                // Blank moves, colours and angles leave no line, but they had to run, since later
                // strokes depend on them.
                if (u != 'B' && u != 'C' && u != 'T') {
                    shapes.push_back(
                        {screen.pen().colour(), Line{x0, y0, screen.pen().x(), screen.pen().y()}});
                }
            }
            // The strokes have already run on this screen; replaying the call would make its
            // relative moves twice.
            continue;
        }
        // Everything but the pen changes the screen state the same way in the real call.
        std::vector<ScreenCall> one{call};
        replay(one, screen);
    }
    return shapes;
}

}  // namespace rymd::bench
