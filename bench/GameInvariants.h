#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "state/GameState.h"

namespace rymd::bench {

// What must hold of a game after every player step from start-up on, whatever keys were
// pressed and whenever: the soak test and the game fuzzer both check it. Returns what is
// broken, or nothing. Cheap when all is well, as it runs twice a frame for millions of frames.
inline std::optional<std::string> brokenInvariant(const GameState& game) {
    const char* field = nullptr;
    int number = 0;
    double value = 0;
    auto require = [&](bool holds, const char* name, int n, double v) {
        if (!holds && !field) {
            field = name;
            number = n;
            value = v;
        }
    };
    auto flag = [](int v) { return v == yes || v == no; };
    auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };

    for (int p = 1; p <= 2; ++p) {
        const Ship& ship = game.ships[p];
        const Missile& missile = game.missiles[p];
        const float score = game.scores[p];
        require(within(ship.heading, 0, 360), "ship heading", p, ship.heading);
        require(within(ship.x, 0, 640), "ship x", p, ship.x);
        require(within(ship.y, 0, 480), "ship y", p, ship.y);
        require(flag(ship.missileLive), "missileLive", p, ship.missileLive);
        require(flag(ship.tinted), "tinted", p, ship.tinted);
        require(within(ship.turn, flyStraight, turnClockwise), "turn", p, ship.turn);
        require(within(missile.speed, 2, 6), "missile speed", p, missile.speed);
        require(missile.homing == 0 || missile.homing == 1, "homing", p, missile.homing);
        require(within(score, 0, 5) && std::floor(score) == score, "score", p, score);
    }
    for (int k = 1; k <= 3; ++k) {
        const BonusItem& item = game.items[k];
        require(flag(item.active), "item active", k, item.active);
        // An active box is one on the screen, at a point a ship can reach.
        if (item.active == yes) {
            require(within(item.x, 1, 640), "active item x", k, item.x);
            require(within(item.y, 1, 480), "active item y", k, item.y);
        }
    }
    if (!field) return std::nullopt;
    return std::string(field) + " of " + std::to_string(number) + " is " + std::to_string(value);
}

}  // namespace rymd::bench
