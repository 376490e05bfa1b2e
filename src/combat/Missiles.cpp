#include "combat/Missiles.h"

#include <cmath>

#include "combat/Hits.h"
#include "combat/ShipMovement.h"

namespace rymd {

void launchMissile(GameState& game, int player) {
    Ship& ship = game.ships[player];
    Missile& missile = game.missiles[player];
    ship.missileLive = yes;
    missile.heading = ship.heading;
    missile.x = ship.x;
    missile.y = ship.y;
}

std::optional<float> bearingTo(int x, int y, int tx, int ty) {
    const float dx = static_cast<float>(tx - x);
    const float up = static_cast<float>(y - ty);  // positive when the target is higher
    // Radians to degrees by the game's own single-precision constant, not the exact 180/pi.
    auto deg = [](float v) { return std::atan(v) * 57.2958f; };
    if (up > 0 && dx > 0) return 90.0f - deg(dx / up);
    if (up > 0 && dx < 0) return 90.0f + deg(-dx / up);
    if (up < 0 && dx < 0) return 180.0f + deg(up / dx);
    if (up < 0 && dx > 0) return 270.0f + deg(dx / -up);
    return std::nullopt;
}

void updateMissile(GameState& game, Screen& screen, int player) {
    Missile& m = game.missiles[player];
    const Ship& target = game.ships[opponentOf(player)];

    const SectorStep step = sectorStep(m.heading);
    m.y = static_cast<std::int16_t>(m.y + step.dy * m.speed);
    m.x = static_cast<std::int16_t>(m.x + step.dx * m.speed);

    if (m.homing == 1) {
        if (const auto bearing = bearingTo(m.x, m.y, target.x, target.y)) {
            // A plain comparison, no shortest way round, and an uneven turn: speed - 1 one way,
            // speed + 1 the other. A homing missile therefore swings about its bearing and can
            // take the long way round; that weave is part of how the game plays.
            // Kept on purpose: docs/rules.md, "The homing missile weaves" and "It takes the
            // long way round".
            const int heading = static_cast<float>(m.heading) < *bearing ? m.heading + m.speed - 1
                                                                         : m.heading - m.speed - 1;
            m.heading = static_cast<std::int16_t>(heading);
        }
    }

    if (m.x < 0 || m.x > 640 || m.y < 0 || m.y > 480) {
        game.ships[player].missileLive = no;
        screen.cue(Cue::missileLeft, player);
    }

    // Kept on purpose: docs/rules.md, "A missile's turn stops at the bound".
    if (m.heading > 360) m.heading = 0;
    if (m.heading < 0) m.heading = 360;

    // Also in the step that left the screen: a missile just past the edge can still hit.
    resolveHit(game, screen, player);
}

}  // namespace rymd
