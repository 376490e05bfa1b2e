#include "combat/Hits.h"

#include "state/Bout.h"
#include "screen/MessageBox.h"
#include "screen/Numbers.h"

namespace rymd {
namespace {

constexpr int hitBox = 10;             // up to 9 pixels on each axis hits
constexpr int collisionDistance = 15;  // up to 14 pixels on each axis collides
constexpr int explosionRadii = 50;
constexpr int explosionColour = 4;

// Red rings around the ship. They are left on the screen, under the box that follows, until
// the next bout clears it. Kept on purpose: docs/rules.md, "The explosion stays under the box".
void explode(Screen& screen, const Ship& ship, int player) {
    screen.cue(Cue::explosion, player);
    for (int r = 1; r <= explosionRadii; ++r) {
        screen.drawCircle(ship.x, ship.y, static_cast<float>(r), explosionColour);
    }
}

}  // namespace

std::string scoreText(const GameState& game) {
    return "Spelare 1:" + numberText(game.scores[1]) + " Spelare 2:" + numberText(game.scores[2]);
}

std::string winnerText(int winner) {
    return "Spelare" + numberText(winner) + " vann. Grattis!";
}

void resolveHit(GameState& game, Screen& screen, int player) {
    const Missile& m = game.missiles[player];
    Ship& target = game.ships[opponentOf(player)];

    const bool hit = m.y + hitBox > target.y && target.y > m.y - hitBox &&
                     m.x + hitBox > target.x && target.x > m.x - hitBox;
    if (!hit) return;

    // Kept on purpose: docs/rules.md, "A shield absorbs the hit silently".
    if (target.tinted == yes) {
        target.tinted = no;
        game.ships[player].missileLive = no;
        screen.cue(Cue::shieldAbsorbed, opponentOf(player));
        return;
    }

    game.scores[player] += 1;
    explode(screen, target, opponentOf(player));
    if (game.scores[player] == winningScore) announceWinner(screen, player);
    showMessageBox(screen, scoreText(game));
    startBout(game, screen);
}

void checkShipCollision(GameState& game, Screen& screen, int player) {
    Ship& one = game.ships[1];
    Ship& two = game.ships[2];
    const bool collide = two.x - collisionDistance < one.x && one.x < two.x + collisionDistance &&
                         two.y - collisionDistance < one.y && one.y < two.y + collisionDistance;
    if (!collide) return;

    one.tinted = no;
    two.tinted = no;
    // Kept on purpose: docs/rules.md, "A collision explodes around the stepping player's ship".
    explode(screen, game.ships[player], player);
    showMessageBox(screen, scoreText(game));
    startBout(game, screen);
}

void announceWinner(Screen& screen, int winner) {
    screen.cue(Cue::winner, winner);
    showMessageBox(screen, winnerText(winner));
    screen.terminate();
}

}  // namespace rymd
