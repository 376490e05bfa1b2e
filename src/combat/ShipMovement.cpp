#include "combat/ShipMovement.h"

namespace rymd {

SectorStep sectorStep(int h) {
    // Tested in this order, strict bounds, first match wins.
    // Kept on purpose: docs/rules.md, "The headings are not evenly divided".
    if (h > 339 || h < 10) return {3, 0};
    if (h > 9 && h < 45) return {2, -1};
    if (h > 44 && h < 80) return {1, -2};
    if (h > 79 && h < 100) return {0, -3};
    if (h > 99 && h < 135) return {-1, -2};
    if (h > 134 && h < 170) return {-2, -1};
    if (h > 169 && h < 190) return {-3, 0};
    if (h > 189 && h < 225) return {-2, 1};
    if (h > 224 && h < 250) return {-1, 2};
    if (h > 249 && h < 280) return {0, 3};
    if (h > 279 && h < 315) return {1, 2};
    return {2, 1};  // 315 to 339
}

void moveShip(GameState& game, int player) {
    Ship& ship = game.ships[player];
    const SectorStep step = sectorStep(ship.heading);
    int x = ship.x + step.dx;
    int y = ship.y + step.dy;
    if (x < 0) x = 640;
    if (x > 640) x = 0;
    if (y < 0) y = 480;
    if (y > 480) y = 0;
    ship.x = static_cast<std::int16_t>(x);
    ship.y = static_cast<std::int16_t>(y);
}

}  // namespace rymd
