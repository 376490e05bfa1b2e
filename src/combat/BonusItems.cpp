#include "combat/BonusItems.h"

#include "screen/DrawPen.h"
#include "screen/Numbers.h"

namespace rymd {
namespace {

constexpr int maxSpeed = 6;

// The odds of an absent item appearing in one player step are 1 in this many.
int spawnOdds(int item) {
    switch (item) {
        case 1:
            return 1000;
        case 2:
            return 4000;
        default:
            return 2000;
    }
}

const char* colourCommand(int item) {
    switch (item) {
        case 1:
            return "C4";  // red: faster missile
        case 2:
            return "C2";  // green: homing
        default:
            return "C1";  // blue: shield
    }
}

}  // namespace

void spawnItem(GameState& game, Screen& screen, int item) {
    BonusItem& box = game.items[item];
    box.active = yes;
    box.x = static_cast<std::int16_t>(floorOf(screen.randomUnit() * 640) + 1);
    box.y = static_cast<std::int16_t>(floorOf(screen.randomUnit() * 480) + 1);
    screen.runDraw(placePenText(box.x, box.y));
    screen.runDraw(colourCommand(item));
    screen.runDraw(game.itemShape);
    screen.cue(Cue::boxAppeared, item);
}

void bonusItemStep(GameState& game, Screen& screen, int item, int player) {
    BonusItem& box = game.items[item];
    if (box.active == no) {
        // The compared value is 1, not 0; any single value gives the same odds.
        if (floorOf(screen.randomUnit() * static_cast<float>(spawnOdds(item))) == 1) {
            spawnItem(game, screen, item);
        }
        return;  // a box that has just appeared is not collected in the same block
    }

    Ship& ship = game.ships[player];
    // Centred on the box's lower right corner, wider than it is tall.
    const bool over =
        box.x - 15 < ship.x && ship.x < box.x + 15 && box.y - 10 < ship.y && ship.y < box.y + 10;
    if (!over) return;

    box.active = no;
    screen.runDraw(placePenText(box.x, box.y));
    screen.runDraw("C0" + game.itemShape);
    screen.cue(Cue::boxPicked, item);
    Missile& missile = game.missiles[player];
    switch (item) {
        case 1:
            missile.speed = static_cast<std::int16_t>(missile.speed + 1);
            if (missile.speed > maxSpeed) missile.speed = maxSpeed;
            break;
        case 2:
            missile.homing = 1;
            break;
        default:
            ship.tinted = yes;
            break;  // shields do not add up: one absorbs one hit
    }
}

}  // namespace rymd
