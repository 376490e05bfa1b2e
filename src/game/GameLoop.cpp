#include "game/GameLoop.h"

#include "combat/BonusItems.h"
#include "combat/Hits.h"
#include "combat/Missiles.h"
#include "combat/ShipMovement.h"
#include "state/Bout.h"
#include "state/Shapes.h"
#include "screen/Numbers.h"
#include "game/Renderer.h"
#include "screen/TitlePicture.h"

namespace rymd {
namespace {

constexpr std::int16_t startingSpeed = 2;
constexpr std::int16_t lowestSpeed = 2;
constexpr float decayOdds = 1500;  // each upgrade fades with odds of 1 in this a step

// The random fading of player p's missile upgrades, rolled whether or not there is anything
// to lose, so the draws of a step always come in the same order.
void decayUpgrades(GameState& game, Screen& screen, int player) {
    Missile& missile = game.missiles[player];
    if (floorOf(screen.randomUnit() * decayOdds) == 1) missile.homing = 0;
    if (floorOf(screen.randomUnit() * decayOdds) == 1) {
        missile.speed = static_cast<std::int16_t>(missile.speed - 1);
    }
    if (missile.speed < lowestSpeed) missile.speed = lowestSpeed;
}

}  // namespace

void startUp(GameState& game, Screen& screen) {
    screen.openScreen();
    showTitle(screen);
    prepareGame(game, screen);
}

void prepareGame(GameState& game, Screen& screen) {
    game.missileShape = missileShapeText;
    game.shipShape = shipShapeText;
    game.itemShape = itemShapeText;
    startBout(game, screen);
    game.missiles[1].speed = startingSpeed;
    game.missiles[2].speed = startingSpeed;
}

void applyKey(GameState& game, Screen& screen, std::string_view key) {
    // Kept on purpose: docs/rules.md, "Keys are never lost to the wrong player".
    if (key == "1") {
        game.ships[1].turn = turnCounterClockwise;
    } else if (key == "3") {
        game.ships[1].turn = turnClockwise;
    } else if (key == "7") {
        game.ships[2].turn = turnCounterClockwise;
    } else if (key == "9") {
        game.ships[2].turn = turnClockwise;
    } else if (key == "2") {
        game.ships[1].turn = flyStraight;
    } else if (key == "8") {
        game.ships[2].turn = flyStraight;
    } else if (key == "0") {
        if (game.ships[2].missileLive == no) {
            launchMissile(game, 2);
            screen.cue(Cue::missileLaunched, 2);
        }
    } else if (key == "4") {
        if (game.ships[1].missileLive == no) {
            launchMissile(game, 1);
            screen.cue(Cue::missileLaunched, 1);
        }
    } else if (key == "q") {
        screen.terminate();
    }
}

void turnShip(Ship& ship) {
    // Kept on purpose: docs/rules.md, "Pointing right takes two steps".
    int heading = ship.heading;
    if (ship.turn == turnCounterClockwise) heading += 2;
    if (ship.turn == turnClockwise) heading -= 2;
    if (heading > 360) heading = 0;
    if (heading < 0) heading = 360;
    ship.heading = static_cast<std::int16_t>(heading);
}

void playerStep(GameState& game, Screen& screen, int player) {
    if (game.ships[player].missileLive == yes) updateMissile(game, screen, player);

    game.polledKey = screen.pollKey();
    applyKey(game, screen, game.polledKey);

    turnShip(game.ships[player]);

    // Before any draw of the step. The clock usually reads the same in both steps of a frame;
    // the generator folds it in rather than starting over, so the draws stay independent.
    screen.reseed(screen.clockSeconds());
    decayUpgrades(game, screen, player);

    for (int item = 1; item <= 3; ++item) bonusItemStep(game, screen, item, player);

    checkShipCollision(game, screen, player);
    // Also right after a collision: the ship leaves its fresh starting pose at once.
    moveShip(game, player);
}

void playFrame(GameState& game, Screen& screen) {
    screen.beginFrame();
    renderFrame(game, screen);
    screen.showFrame();
    // Kept on purpose: docs/rules.md, "Player 1 wins a double hit".
    playerStep(game, screen, 1);
    playerStep(game, screen, 2);
}

void runGame(GameState& game, Screen& screen) {
    startUp(game, screen);
    for (;;) playFrame(game, screen);
}

}  // namespace rymd
