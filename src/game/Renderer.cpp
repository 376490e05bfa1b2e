/*
 * Redraws the moving parts of the picture on a screen that keeps what was drawn before.
 * renderFrame paints the ships, then the missiles, each first in black at the pose remembered in
 * the game state and then in colour at the present one. It then stores the new poses for the next
 * frame and ends with the gauges at both sides. The pen's colour carries over from one draw string
 * to the next, so it has to be set before the shape it is meant for.
 */
#include "game/Renderer.h"

#include <string>

#include "screen/DrawPen.h"
#include "screen/Glyphs.h"

namespace rymd {
namespace {

const std::string blockCell(1, fullBlock);

void placePen(Screen& screen, int heading, int x, int y) {
    screen.runDraw(turnPenText(heading));
    screen.runDraw(placePenText(x, y));
}

const char* shipColour(int player, const Ship& ship) {
    const bool shielded = ship.tinted == yes;
    if (player == 1) return shielded ? "C1" : "C7";
    return shielded ? "C9" : "C8";
}

const char* missileColour(int player) {
    return player == 1 ? "C7" : "C8";
}

// Cells 1 to 4 of a bar light up in colours 1 to 4 for speeds 3 to 6; the rest are blanked,
// so every cell is written every frame.
void drawSpeedBar(Screen& screen, int speed, int column) {
    // Speed 4 lights cells 1 and 2 and leaves 3 and 4 to be blanked below; at speed 2 this loop
    // does not run and all four go black.
    for (int n = 1; n <= speed - 2; ++n) {
        screen.setTextColour(n);
        screen.moveCursor(n, column);
        screen.printLine(blockCell);
    }
    screen.setTextColour(0);
    for (int n = speed - 1; n <= 4; ++n) {
        screen.moveCursor(n, column);
        screen.printLine(blockCell);
    }
}

void drawHomingIndicator(Screen& screen, int homing, int cx, int cy, const char* plusSign) {
    screen.setTextColour(homing == 1 ? 2 : 4);
    screen.drawCircle(cx, cy, 3, -1);
    screen.runDraw(plusSign);
}

}  // namespace

void renderFrame(GameState& game, Screen& screen) {
    // Erased by drawing again in black, missiles after ships.
    // Kept on purpose: docs/rules.md, "Erasing leaves scars".
    for (int k = 1; k <= 2; ++k) {
        const Ship& ship = game.ships[k];
        const ShipPose& before = game.prevShipPose[k];
        screen.runDraw("C0");
        placePen(screen, before.heading, before.x, before.y);
        screen.runDraw(game.shipShape);
        screen.runDraw(shipColour(k, ship));
        placePen(screen, ship.heading, ship.x, ship.y);
        screen.runDraw(game.shipShape);
    }
    for (int k = 1; k <= 2; ++k) {
        const Missile& missile = game.missiles[k];
        const MissilePose& before = game.prevMissilePose[k];
        // Done even with no missile in flight, so one whose flight has just ended disappears from
        // where it was last drawn.
        screen.runDraw("C0");
        placePen(screen, before.heading, before.x, before.y);
        screen.runDraw(game.missileShape);
        screen.runDraw(missileColour(k));
        if (game.ships[k].missileLive == yes) {
            placePen(screen, missile.heading, missile.x, missile.y);
            screen.runDraw(game.missileShape);
        }
    }
    // The old poses may be overwritten only now, after both loops above have erased with them.
    for (int k = 1; k <= 2; ++k) {
        const Ship& ship = game.ships[k];
        const Missile& missile = game.missiles[k];
        game.prevShipPose[k] = {.heading = ship.heading, .x = ship.x, .y = ship.y};
        game.prevMissilePose[k] = {.heading = missile.heading, .y = missile.y, .x = missile.x};
    }
    // The plus signs below set no angle themselves and would otherwise be tilted by the last
    // heading drawn.
    screen.runDraw("Ta 0");

    drawSpeedBar(screen, game.missiles[1].speed, 1);
    drawHomingIndicator(screen, game.missiles[1].homing, 5, 75, "BM 5,75  R5 L10 R5 U5 D10");
    drawSpeedBar(screen, game.missiles[2].speed, Screen::textColumns);
    drawHomingIndicator(screen, game.missiles[2].homing, 635, 75, "BM 635,75  R5 L10 R5 U5 D10");
}

}  // namespace rymd
