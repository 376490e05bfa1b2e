#include "pilot/Foresight.h"

#include <algorithm>
#include <cstdlib>

#include "combat/Hits.h"
#include "combat/Missiles.h"
#include "combat/ShipMovement.h"
#include "game/GameLoop.h"

namespace rymd {
namespace {

// A ship moves at most 3 pixels an axis a frame, and crossing an edge moves it by 2 more in
// the screen's round-the-edge sense, so two ships close in by at most this much a frame.
constexpr int closingPerFrame = 8;
constexpr int nearestApart = 14;  // the most two colliding ships can be apart on an axis

// How far apart two coordinates are when the screen's edges meet: the ships wrap round.
int apartOnRing(int a, int b, int ring) {
    const int d = std::abs(a - b) % ring;
    return std::min(d, ring - d);
}

}  // namespace

std::optional<char> Foresight::NoMachine::pollKey() {
    space_ = !space_;
    if (space_) return ' ';
    return std::nullopt;
}

Foresight::Foresight() : screen_(machine_, chance_) {}

void Foresight::load(const GameState& game) {
    copy_.ships = game.ships;
    copy_.missiles = game.missiles;
    copy_.items = game.items;
    copy_.scores = game.scores;
}

ShipPath Foresight::pathOf(const Ship& start, std::int16_t turn, int frames) {
    ShipPath path;
    path.frames = std::clamp(frames, 0, foresightFrames);
    Ship& ship = copy_.ships[1];
    ship = start;
    ship.turn = turn;
    path.pose[0] = ship;
    for (int f = 0; f < path.frames; ++f) {
        turnShip(ship);
        moveShip(copy_, 1);
        path.pose[static_cast<std::size_t>(f + 1)] = ship;
    }
    return path;
}

ShotSeen Foresight::shot(const GameState& game, int player, const Ship& from,
                         const ShipPath& target, int launchFrame, int lag, int steps) {
    const int other = opponentOf(player);
    copy_.missiles[player] = game.missiles[player];
    copy_.ships[player] = from;
    launchMissile(copy_, player);
    ShotSeen seen;
    const Missile& missile = copy_.missiles[player];
    for (int step = 1; step <= steps; ++step) {
        Ship& ship = copy_.ships[other];
        ship = target.at(launchFrame + step + lag);
        // A shield stands for the ship: the hit is absorbed rather than scored, so it shows
        // as the shield gone, and no explosion or score box is drawn even on the copy.
        ship.tinted = yes;
        updateMissile(copy_, screen_, player);
        seen.closest = std::min(
            seen.closest, std::max(std::abs(missile.x - ship.x), std::abs(missile.y - ship.y)));
        if (ship.tinted == no) {
            seen.hitAfter = step;
            break;
        }
        if (copy_.ships[player].missileLive == no) break;
    }
    return seen;
}

int Foresight::flightLeft(const GameState& game, int player, const ShipPath& target, int steps) {
    const int other = opponentOf(player);
    load(game);
    // Player 2's missile moves after ship 1 has: a frame later on ship 1's path.
    const int lag = player == 2 ? 1 : 0;
    for (int step = 0; step < steps; ++step) {
        if (copy_.ships[player].missileLive == no) return step;
        Ship& ship = copy_.ships[other];
        ship = target.at(step + lag);
        ship.tinted = yes;
        updateMissile(copy_, screen_, player);
    }
    return steps;
}

DangerSeen Foresight::danger(const GameState& game, int player, std::int16_t turn, int frames,
                             bool watchMissile) {
    const int other = opponentOf(player);
    load(game);
    Ship& mine = copy_.ships[player];
    Ship& theirs = copy_.ships[other];
    mine.turn = turn;
    mine.missileLive = no;  // its own missile cannot harm it
    if (!watchMissile) theirs.missileLive = no;
    // Shields stand for the ships, so a hit shows as a shield gone without a score box. A
    // collision takes both; a missile only the one it strikes.
    mine.tinted = yes;
    theirs.tinted = yes;
    DangerSeen seen;
    for (int f = 0; f < frames; ++f) {
        if (theirs.missileLive == no &&
            (apartOnRing(mine.x, theirs.x, 641) > closingPerFrame * (frames - f) + nearestApart ||
             apartOnRing(mine.y, theirs.y, 481) > closingPerFrame * (frames - f) + nearestApart)) {
            break;  // out of reach of each other for the rest of the look
        }
        for (int step = 1; step <= 2; ++step) {
            if (copy_.ships[step].missileLive == yes) {
                updateMissile(copy_, screen_, step);
                if (mine.tinted == no) {
                    seen.hitIn = f;
                    return seen;
                }
            }
            turnShip(copy_.ships[step]);
            checkShipCollision(copy_, screen_, step);
            if (theirs.tinted == no) {
                seen.collisionIn = f;
                return seen;
            }
            moveShip(copy_, step);
        }
    }
    return seen;
}

}  // namespace rymd
