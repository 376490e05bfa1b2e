/*
 * Plays a ship as a person would, with late eyes and inexact hands. Person::decide, called once a
 * frame, stores the state shown, looks up the one from lateBy frames ago and, if the key gap has
 * passed, either lets go of a turn that is due or asks act for a key. Beginner acts on the late
 * picture as it is; GoodPlayer first carries it forward to the present. Both steer through turnBy
 * and holdTurn, which set the frame of release that decide later acts on.
 */
#include "PersonModels.h"

#include <algorithm>
#include <cmath>

#include "combat/ShipMovement.h"

namespace rymd {
namespace {

// Must equal the size of history_. Since decide also reads the frame before the late one, lateBy
// can be at most 30, or that slot would already be overwritten.
constexpr int historyFrames = 32;

// The shorter way round a ring, negative for backwards. From 10 to 630 on a ring of 641 the
// difference 620 is over half, so it becomes -21: ten steps to 0, one across the edge, ten more to
// 630.
int ringDelta(int from, int to, int ring) {
    int d = (to - from) % ring;
    if (d > ring / 2) d -= ring;
    if (d < -ring / 2) d += ring;
    return d;
}

// Degrees counter-clockwise from +x, as a person judges a direction on the screen.
float directionOf(int dx, int dy) {
    // Screen y grows downwards, so dy is negated to make up 90 degrees. Two equal points give 0.
    const float degrees = std::atan2(static_cast<float>(-dy), static_cast<float>(dx)) * 57.29578f;
    return degrees < 0 ? degrees + 360.0f : degrees;
}

// From heading `from` to `to` the short way, -180 to 180.
float turnBetween(float from, float to) {
    // Adding 540 keeps the argument of fmod positive for headings of 0 to 360. From 350 to 10 it
    // is 200, which gives 20, counter-clockwise; an exact half turn gives -180.
    return std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
}

struct Apart {
    int dx, dy;
    float distance;
};
Apart apart(int x, int y, int tx, int ty) {
    const int dx = ringDelta(x, tx, 641);
    const int dy = ringDelta(y, ty, 481);
    return {dx, dy, std::hypot(static_cast<float>(dx), static_cast<float>(dy))};
}

// A steered ship turns 2 degrees a frame, and 360 and 0 follow each other at the wrap. Any other
// jump counts as flying straight.
std::int16_t steeringBetween(int before, int now) {
    if (now - before == 2 || (before == 360 && now == 0)) return turnCounterClockwise;
    if (before - now == 2 || (before == 0 && now == 360)) return turnClockwise;
    return flyStraight;
}

}  // namespace

Person::Person(int player, PersonTraits traits, std::uint64_t seed)
    : player_(player), other_(opponentOf(player)), keys_(keysOf(player)), traits_(traits) {
    chance_.reseed(static_cast<double>(seed));
    chance_.reseed(player + 17);
}

std::optional<char> Person::decide(const GameState& shown, int keyStep) {
    ++frame_;
    history_[static_cast<std::size_t>(frame_ % historyFrames)] = {shown.ships, shown.missiles,
                                                                  shown.items, shown.scores};
    // Frames count from 1. Until lateBy frames have passed it keeps looking at frame 1, so no
    // unfilled slot is read.
    const std::int64_t late = std::max<std::int64_t>(1, frame_ - traits_.lateBy);
    const Seen& then = history_[static_cast<std::size_t>(late % historyFrames)];
    const Seen& before =
        history_[static_cast<std::size_t>(std::max<std::int64_t>(1, late - 1) % historyFrames)];
    // These four are all that is refreshed in seen_; act must not rely on its other fields.
    seen_.ships = then.ships;
    seen_.missiles = then.missiles;
    seen_.items = then.items;
    seen_.scores = then.scores;
    // The other ship's steering is judged from two headings in a row, not read from the game.
    seen_.ships[other_].turn =
        steeringBetween(before.ships[other_].heading, then.ships[other_].heading);
    // Letting go waits for the gap too: with a gap of 6, a turn begun at frame 100 for 2 frames
    // ends at 106.
    if (frame_ - lastKeyAt_ < traits_.keyGap) return std::nullopt;
    std::optional<char> key;
    if (releaseAt_ > 0 && frame_ >= releaseAt_) {
        releaseAt_ = 0;
        releasedAt_ = frame_;
        key = keys_.straight;
    } else {
        key = act(seen_, shown, keyStep);
    }
    if (key) {
        lastKeyAt_ = frame_;
        if (*key == keys_.fire) firedAt_ = frame_;
    }
    return key;
}

// Anything but turnCounterClockwise gives the clockwise key, so flyStraight must not be passed. A
// new turn replaces the release time of the one before.
std::optional<char> Person::holdTurn(std::int16_t turn, int frames) {
    releaseAt_ = frame_ + std::max(1, frames);
    return turn == turnCounterClockwise ? keys_.counterClockwise : keys_.clockwise;
}

std::optional<char> Person::turnBy(float degrees, float within) {
    if (std::abs(degrees) < within) return std::nullopt;
    // At 2 degrees a frame, 40 degrees take 20 frames; a beginner holds the key for 11 to 30.
    const float frames = std::abs(degrees) / 2.0f * uniform(traits_.holdLow, traits_.holdHigh);
    return holdTurn(degrees > 0 ? turnCounterClockwise : turnClockwise,
                    static_cast<int>(std::lround(frames)));
}

Beginner::Beginner(int player, std::uint64_t seed)
    : Person(player, {.lateBy = 15, .holdLow = 0.55f, .holdHigh = 1.5f, .keyGap = 6}, seed) {}

std::optional<char> Beginner::act(const GameState& seen, const GameState&, int) {
    const Ship& me = seen.ships[player_];
    const Ship& them = seen.ships[other_];
    const bool coming = them.missileLive == yes;
    // Each missile is judged once, when first noticed, so the chance of swerving is not drawn
    // again while it flies.
    if (coming && !missileWasLive_) {
        missileWasLive_ = true;
        const Missile& missile = seen.missiles[other_];
        const Apart toMe = apart(missile.x, missile.y, me.x, me.y);
        const float off = turnBetween(missile.heading, directionOf(toMe.dx, toMe.dy));
        if (std::abs(off) < 25.0f && chance_.next() < 0.5f) {
            // Across the missile's line, to the side it is already on.
            const float away = static_cast<float>(missile.heading) + (off >= 0 ? 90.0f : -90.0f);
            const float turn = turnBetween(me.heading, away);
            // At least 15 frames, so it turns about 30 degrees even if it already points across
            // the line.
            return holdTurn(turn > 0 ? turnCounterClockwise : turnClockwise,
                            std::max(15, static_cast<int>(std::abs(turn) / 2)));
        }
    }
    if (!coming) missileWasLive_ = false;
    if (holding() || frame_ < nextThink_) return std::nullopt;
    nextThink_ = frame_ + 6 + static_cast<int>(chance_.next() * 7.0f);
    const Apart toThem = apart(me.x, me.y, them.x, them.y);
    const float off = turnBetween(me.heading, directionOf(toThem.dx, toThem.dy));
    // The late picture does not show its own new missile yet, so it waits lateBy frames after
    // firing before it trusts that none is flying.
    if (me.missileLive == no && frame_ - firedAt_ > traits_.lateBy && std::abs(off) <= 20.0f &&
        toThem.distance <= 350.0f) {
        return keys_.fire;
    }
    // Having let go of a turn, it watches where it goes before it turns again.
    if (frame_ - releasedAt_ < traits_.lateBy) return std::nullopt;
    return turnBy(off, 15.0f);
}

GoodPlayer::GoodPlayer(int player, std::uint64_t seed)
    : Person(player, {.lateBy = 9, .holdLow = 0.85f, .holdHigh = 1.15f, .keyGap = 3}, seed) {}

std::optional<std::int16_t> GoodPlayer::dodge(const GameState& view) {
    const Ship& me = view.ships[player_];
    const bool coming = view.ships[other_].missileLive == yes;
    const int frames = coming ? 50 : 20;
    // The present steering comes first, so if that is safe no key is pressed. The others follow in
    // order and the first safe one is taken.
    const std::int16_t tries[] = {me.turn, flyStraight, turnCounterClockwise, turnClockwise};
    int latest = -1;
    std::int16_t best = me.turn;
    for (std::size_t i = 0; i < std::size(tries); ++i) {
        if (i > 0 && tries[i] == me.turn) continue;
        const DangerSeen seen = foresight_.danger(view, player_, tries[i], frames, coming);
        if (seen.safe()) {
            if (i == 0) return std::nullopt;
            return tries[i];
        }
        const int trouble = std::max(seen.hitIn, seen.collisionIn);
        // With nothing safe, the manoeuvre whose trouble comes latest wins; a tie keeps the
        // earlier try, so the present steering is not changed for no gain.
        if (trouble > latest) {
            latest = trouble;
            best = tries[i];
        }
    }
    return best == me.turn ? std::nullopt : std::optional<std::int16_t>(best);
}

std::optional<char> GoodPlayer::act(const GameState& seen, const GameState& now, int keyStep) {
    // Its own ship it knows from its own hands; the rest it carries forward from what it saw.
    GameState view;
    view.ships = seen.ships;
    view.missiles = seen.missiles;
    view.items = seen.items;
    view.ships[player_] = now.ships[player_];
    view.missiles[player_].speed = now.missiles[player_].speed;
    view.missiles[player_].homing = now.missiles[player_].homing;
    // For lateBy frames after pressing fire its missile counts as flying, though the late picture
    // may not show it.
    const bool mineLive =
        seen.ships[player_].missileLive == yes || frame_ - firedAt_ <= traits_.lateBy;
    view.ships[player_].missileLive = mineLive ? yes : no;
    const Ship seenThem = seen.ships[other_];
    view.ships[other_] =
        foresight_.pathOf(seenThem, seenThem.turn, traits_.lateBy).at(traits_.lateBy);
    view.ships[other_].missileLive = seenThem.missileLive;
    Missile& theirs = view.missiles[other_];
    // A missile that is not homing keeps its heading, so it can be moved on in a straight line. A
    // homing one stays where it was seen.
    if (seenThem.missileLive == yes && theirs.homing != 1) {
        const SectorStep step = sectorStep(theirs.heading);
        theirs.x = static_cast<std::int16_t>(theirs.x + step.dx * theirs.speed * traits_.lateBy);
        theirs.y = static_cast<std::int16_t>(theirs.y + step.dy * theirs.speed * traits_.lateBy);
        // Missiles do not wrap here as ships do: one past the edge counts as gone, and dodge then
        // looks 20 frames ahead instead of 50.
        if (theirs.x < 0 || theirs.x > 640 || theirs.y < 0 || theirs.y > 480) {
            view.ships[other_].missileLive = no;
        }
    }
    const Ship& me = view.ships[player_];
    const Ship& them = view.ships[other_];

    // Dodging comes before all else and may break into a turn being held. Firing may too; aiming,
    // further down, waits until the hands are free.
    if (const auto away = dodge(view)) {
        if (*away == flyStraight) return keys_.straight;
        return holdTurn(*away, 12);
    }
    if (!mineLive) {
        const ShipPath target = foresight_.pathOf(them, them.turn, 44);
        const int lag = player_ == 2 && keyStep == 2 ? 1 : 0;
        const ShotSeen shot = foresight_.shot(view, player_, me, target, 0, lag, 40);
        if (shot.hitAfter >= 0 || shot.closest <= 6) return keys_.fire;
    }
    if (holding()) return std::nullopt;
    if (frame_ - releasedAt_ < 3) return std::nullopt;
    if (them.missileLive != yes) {
        // The order must match the item numbers: 1 for speed, 2 for homing, 3 for the tint. A box
        // it has no use for is passed over.
        const bool wanted[] = {view.missiles[player_].speed < 6, view.missiles[player_].homing != 1,
                               me.tinted != yes};
        for (int item = 1; item <= 3; ++item) {
            const BonusItem& box = view.items[item];
            if (box.active != yes || !wanted[item - 1]) continue;
            const Apart toBox = apart(me.x, me.y, box.x - 5, box.y - 5);
            if (toBox.distance > 180.0f) continue;
            // The first wanted box in range is taken, not the nearest. Already heading for it
            // within 8 degrees, it presses nothing and does not go on to aim at the ship.
            return turnBy(turnBetween(me.heading, directionOf(toBox.dx, toBox.dy)), 8.0f);
        }
    }
    const Apart toThem = apart(me.x, me.y, them.x, them.y);
    if (toThem.distance < 70.0f) {
        // Too close, it turns to the opposite direction, hence the negated differences.
        return turnBy(turnBetween(me.heading, directionOf(-toThem.dx, -toThem.dy)), 30.0f);
    }
    // Where the other ship will be when a shot gets there.
    const float missileStep =
        2.6f * static_cast<float>(std::max<int>(2, view.missiles[player_].speed));
    // At speed 4 a missile covers 10.4 pixels a frame, so 210 pixels take 20 frames. The floor of
    // 2 on the speed keeps the divisor above zero.
    const int flight = std::clamp(static_cast<int>(toThem.distance / missileStep), 0, 40);
    const Ship lead = foresight_.pathOf(them, them.turn, flight).at(flight);
    const Apart toLead = apart(me.x, me.y, lead.x, lead.y);
    return turnBy(turnBetween(me.heading, directionOf(toLead.dx, toLead.dy)), 6.0f);
}

}  // namespace rymd
