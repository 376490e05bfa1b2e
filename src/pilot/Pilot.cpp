#include "pilot/Pilot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "combat/Missiles.h"

namespace rymd {
namespace {

constexpr int maxSpeed = 6;
constexpr int dodgeLook = 60;      // frames ahead it watches a missile coming
constexpr int collisionLook = 24;  // frames ahead it watches the other ship
constexpr int urgentWithin = 12;   // trouble this close is steered from before anything else
constexpr int pursuitLead = 15;    // frames ahead of the opponent it heads for
constexpr int repeatAfter = 3;     // frames before the same key is pressed again
constexpr int tooClose = 60;       // pixels: nearer than this there is no shot, only a crash

constexpr int restlessSlack = 24;  // pixels a restless pilot's shot may miss by
constexpr int circleFrames = 140;  // frames of turning one way (280 degrees) before it stops
constexpr int nearMiss = 20;       // pixels: a shot that came this near was a real threat
// How an auto level reads the share of the other's shots that came near: at most this share
// it flies as easy as it can, from this one on its strongest match, and that is this strong.
constexpr float harmlessThreat = 0.45f;
constexpr float fullThreat = 0.7f;
constexpr float strongestMatch = 0.95f;
constexpr float shotsToTrust = 0.2f;     // shots seen before its judgement counts half
constexpr float leanALostPoint = 0.05f;  // how much stronger a point lost makes it
constexpr float leanAWonPoint = 0.08f;   // and how much weaker one won: a lead softens it more
constexpr int boutJump = 12;  // pixels its ship moves between two frames only as a bout begins

// The shortest way from a to b when the screen's edges meet.
int ringDelta(int from, int to, int ring) {
    int d = (to - from) % ring;
    if (d > ring / 2) d -= ring;
    if (d < -ring / 2) d += ring;
    return d;
}

// How the other ship's heading changed since the last frame: all a person sees of its
// steering. Both 0 and 360 are on the way round.
std::int16_t steeringSeen(int before, int now) {
    if (now - before == 2 || (before == 360 && now == 0)) return turnCounterClockwise;
    if (before - now == 2 || (before == 0 && now == 360)) return turnClockwise;
    return flyStraight;
}

}  // namespace

PlayerKeys keysOf(int player) {
    if (player == 1) return {'1', '3', '2', '4'};
    return {'7', '9', '8', '0'};
}

Pilot::Pilot(int player, Level level, double seed)
    : player_(player),
      other_(opponentOf(player)),
      level_(level),
      strength_(strengthOf(level)),
      skill_(skillAt(strength_)),
      keys_(keysOf(player)) {
    chance_.reseed(seed);
    chance_.reseed(player);  // two pilots of one run do not think alike
}

char Pilot::turnKey(std::int16_t turn) const {
    if (turn == turnCounterClockwise) return keys_.counterClockwise;
    if (turn == turnClockwise) return keys_.clockwise;
    return keys_.straight;
}

std::string Pilot::strengthNow() const {
    if (level_ != Level::adaptive) return nameOf(level_);
    return std::string("auto: ") + nameOf(levelNear(strength_));
}

void Pilot::newBout() {
    comeRoundAt_ = static_cast<float>(70 + roll(50));
    wayRound_ = chance_.next() < 0.5f ? turnCounterClockwise : turnClockwise;
    firstOfBout_ = frame_;
    // A person takes a moment to get going, never the same moment twice.
    nextLook_ =
        frame_ + static_cast<int>(chance_.next() * static_cast<float>(skill_.openingDelay + 1));
    nextPlan_ = 0;
    plan_ = {};
    lastShotAt_ = wanderedAt_ = frame_;
    wanderUntil_ = straightUntil_ = 0;
}

void Pilot::afterPoint(const GameState& shown) {
    const float mine = shown.scores[player_] - scoresBefore_[player_ - 1];
    const float theirs = shown.scores[other_] - scoresBefore_[other_ - 1];
    scoresBefore_[player_ - 1] = shown.scores[player_];
    scoresBefore_[other_ - 1] = shown.scores[other_];
    if (level_ != Level::adaptive) return;
    // Who it is up against shows in how near their shots come: a beginner's pass far off, a
    // good player's graze it. A point it won before they fired at all counts as a shot gone
    // wide. From what it has seen (at first little, so it stays near normal) it judges the
    // strength that would make a match of it, and on top leans the way the points go.
    if (mine > 0 && theirShots_ == shotsAtLastPoint_) ++quietPoints_;
    shotsAtLastPoint_ = theirShots_;
    const auto judged = static_cast<float>(theirShots_ + quietPoints_);
    const float threat = (static_cast<float>(theirNearShots_) + 0.25f) / (judged + 0.5f);
    const float match =
        std::clamp((threat - harmlessThreat) / (fullThreat - harmlessThreat), 0.0f, 1.0f) *
        strongestMatch;
    const float trust = judged / (judged + shotsToTrust);
    leaning_ += leanALostPoint * theirs - leanAWonPoint * mine;
    strength_ =
        std::clamp(strengthOf(Level::normal) + trust * (match - 0.5f) + leaning_, 0.0f, 1.0f);
    skill_ = skillAt(strength_);
}

std::optional<char> Pilot::press(char key) {
    // No faster than fingers go.
    if (frame_ - lastKeyAt_ < skill_.keyGap) return std::nullopt;
    // The key pressed a moment ago may still wait in the queue behind a person's.
    if (key == lastKey_ && frame_ - lastKeyAt_ < repeatAfter) return std::nullopt;
    lastKey_ = key;
    lastKeyAt_ = frame_;
    return key;
}

std::optional<char> Pilot::decide(const GameState& shown, int keyStep) {
    ++frame_;
    const Ship& mine = shown.ships[player_];
    if (std::abs(ringDelta(shipXBefore_, mine.x, 641)) > boutJump ||
        std::abs(ringDelta(shipYBefore_, mine.y, 481)) > boutJump) {
        newBout();
    }
    shipXBefore_ = mine.x;
    shipYBefore_ = mine.y;
    // How near the other player's shots come, all a person has to judge who they are up against.
    const bool theirsFlying = shown.ships[other_].missileLive == yes;
    if (theirsFlying) {
        const Missile& theirs = shown.missiles[other_];
        const int apart = std::max(std::abs(theirs.x - mine.x), std::abs(theirs.y - mine.y));
        nearestShot_ = std::min(nearestShot_, apart);
    } else if (nearestShot_ < INT_MAX) {
        ++theirShots_;
        // The shot that scored was as near as shots come, however far it was last seen.
        if (nearestShot_ <= nearMiss || shown.scores[other_] != scoresBefore_[other_ - 1]) {
            ++theirNearShots_;
        }
        nearestShot_ = INT_MAX;
    }
    if (shown.scores[player_] != scoresBefore_[player_ - 1] ||
        shown.scores[other_] != scoresBefore_[other_ - 1]) {
        afterPoint(shown);
    }
    // It acts on the game as it was a moment ago, its reaction time; only its own steering it
    // knows at once, from its own hands.
    glimpses_[static_cast<std::size_t>(frame_ % glimpsesKept)] = {shown.ships, shown.missiles,
                                                                  shown.items};
    const std::int64_t late = std::max<std::int64_t>(frame_ - skill_.seeLate, firstOfBout_);
    const Glimpse& then = glimpses_[static_cast<std::size_t>(late % glimpsesKept)];
    view_.ships = then.ships;
    view_.missiles = then.missiles;
    view_.items = then.items;
    view_.scores = shown.scores;
    view_.ships[player_].turn = shown.ships[player_].turn;
    const int theirHeading = then.ships[other_].heading;
    view_.ships[other_].turn = steeringSeen(theirHeadingBefore_, theirHeading);
    theirHeadingBefore_ = theirHeading;
    const GameState& game = view_;
    const Ship& me = game.ships[player_];
    const bool theirsLive = game.ships[other_].missileLive == yes;
    if (theirsLive && !theirsWasLive_) {
        noticeAt_ = frame_ + skill_.noticeAfter + roll(skill_.noticeJitter);
        dodgesThis_ = chance_.next() < skill_.dodgeOdds;
    }
    theirsWasLive_ = theirsLive;
    const bool mineLive = shown.ships[player_].missileLive == yes;
    if (mineLive && !mineWasLive_) lastShotAt_ = frame_;
    mineWasLive_ = mineLive;
    if (me.turn != turningWay_) {
        turningWay_ = me.turn;
        turningSince_ = frame_;
    }

    // Nobody flies round and round: after most of a circle one way it straightens out a while.
    if (me.turn != flyStraight && frame_ - turningSince_ >= circleFrames &&
        frame_ >= straightUntil_) {
        straightUntil_ = frame_ + 6 + roll(8);
        return press(keys_.straight);
    }
    if (frame_ < nextLook_) return std::nullopt;
    nextLook_ = frame_ + skill_.thinkEvery;
    nextLook_ += roll(skill_.thinkJitter);
    aimOff_ = roll(2 * skill_.aimError) - skill_.aimError;

    if (frame_ >= nextPlan_) {
        plan_ = makePlan(game, keyStep);
        nextPlan_ = frame_ + skill_.planEvery;
    }
    bool urgent = false;
    std::int16_t course = safeCourse(game, plan_.turn, urgent);
    if (frame_ < straightUntil_ && !urgent) course = flyStraight;
    // Long without a shot, anyone lets one go just to see what happens.
    const bool bored = frame_ - lastShotAt_ > 4 * restlessAfterFrames;
    const bool fire = me.missileLive == no && (bored || shotHits(game, keyStep));
    if (course != me.turn && (urgent || !fire)) return press(turnKey(course));
    if (fire) return press(keys_.fire);
    return std::nullopt;
}

std::int16_t Pilot::safeCourse(const GameState& game, std::int16_t wanted, bool& urgent) {
    const Ship& me = game.ships[player_];
    const bool watchMissile = dodgesThis_ && game.ships[other_].missileLive == yes &&
                              frame_ >= noticeAt_ && !(skill_.trustsShield && me.tinted == yes);
    const int frames = watchMissile ? dodgeLook : collisionLook;
    const std::int16_t order[] = {wanted, me.turn, flyStraight, turnCounterClockwise,
                                  turnClockwise};
    std::int16_t best = wanted;
    int bestTrouble = -1;
    int wantedTrouble = INT_MAX;
    for (std::size_t i = 0; i < std::size(order); ++i) {
        const std::int16_t turn = order[i];
        if (std::find(order, order + i, turn) != order + i) continue;
        const DangerSeen seen = foresight_.danger(game, player_, turn, frames, watchMissile);
        if (seen.safe()) {
            urgent = turn != wanted && wantedTrouble <= urgentWithin;
            return turn;
        }
        int trouble = INT_MAX;
        if (seen.hitIn >= 0) trouble = seen.hitIn;
        if (seen.collisionIn >= 0) trouble = std::min(trouble, seen.collisionIn);
        if (i == 0) wantedTrouble = trouble;
        if (trouble > bestTrouble) {
            bestTrouble = trouble;
            best = turn;
        }
    }
    urgent = true;  // nothing is safe: put off the trouble as long as it can be
    return best;
}

ShipPath Pilot::aimedAt(const Ship& them, int frames) {
    ShipPath path = foresight_.pathOf(them, them.turn, frames);
    if (skill_.lead >= 1.0f) return path;
    // Aiming at where the ship is rather than where it will be, a beginner's habit.
    for (int f = 1; f <= path.frames; ++f) {
        Ship& pose = path.pose[static_cast<std::size_t>(f)];
        pose.x = static_cast<std::int16_t>(
            them.x + std::lround(skill_.lead * static_cast<float>(ringDelta(them.x, pose.x, 641))));
        pose.y = static_cast<std::int16_t>(
            them.y + std::lround(skill_.lead * static_cast<float>(ringDelta(them.y, pose.y, 481))));
    }
    return path;
}

bool Pilot::shotHits(const GameState& game, int keyStep) {
    const Ship& me = game.ships[player_];
    const Ship& them = game.ships[other_];
    int steps = skill_.shotFrames;
    if (game.missiles[player_].homing == 1) steps = foresightFrames - 2;
    const ShipPath target = aimedAt(them, steps + 2);
    const int lag = player_ == 2 && keyStep == 2 ? 1 : 0;
    Ship aimed = me;  // where it believes its nose points
    aimed.heading = static_cast<std::int16_t>((me.heading + aimOff_ + 360) % 360);
    const ShotSeen seen = foresight_.shot(game, player_, aimed, target, 0, lag, steps);
    const int slack = restless() ? std::max(skill_.aimSlack, restlessSlack) : skill_.aimSlack;
    return seen.hitAfter >= 0 || (slack > 0 && seen.closest <= slack);
}

Pilot::Plan Pilot::makePlan(const GameState& game, int keyStep) {
    const Ship& me = game.ships[player_];
    const Ship& them = game.ships[other_];
    const int ahead = skill_.aimAhead;
    int steps = skill_.shotFrames;
    if (game.missiles[player_].homing == 1) steps = foresightFrames - ahead - 2;
    const ShipPath target = aimedAt(them, ahead + steps + 2);

    int firstChance = 0;
    if (me.missileLive == yes)
        firstChance = foresight_.flightLeft(game, player_, target, ahead) + 1;
    const int lag = player_ == 2 && keyStep == 2 ? 1 : 0;

    Plan best;
    int bestScore = INT_MAX;
    const std::int16_t order[] = {me.turn, flyStraight, turnCounterClockwise, turnClockwise};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        const std::int16_t turn = order[i];
        if (std::find(order, order + i, turn) != order + i) continue;
        const ShipPath path = foresight_.pathOf(me, turn, ahead);
        for (int k = firstChance; k <= ahead; k += skill_.aimStep) {
            const ShotSeen seen = foresight_.shot(game, player_, path.at(k), target, k, lag, steps);
            if (seen.hitAfter < 0) continue;
            // Soon, and a short flight, which leaves the opponent little time to turn away.
            const int score = k + seen.hitAfter / 2 + (turn == me.turn ? 0 : 2);
            if (score < bestScore) {
                bestScore = score;
                best = {turn, k};
            }
            break;
        }
    }
    // Two pilots can fly side by side for ever, each waiting for the other, or circle each
    // other seeing chances that never come: after a while without firing it flies off
    // somewhere for a moment, as a bored person would, and takes a rougher shot.
    if (frame_ < wanderUntil_) return {wanderTurn_, -1};
    if (restless() && frame_ - wanderedAt_ > restlessAfterFrames / 2) {
        wanderedAt_ = frame_;
        wanderUntil_ = frame_ + 40 + static_cast<int>(chance_.next() * 40.0f);
        wanderTurn_ =
            static_cast<std::int16_t>(std::min(2, static_cast<int>(chance_.next() * 3.0f)));
        return {wanderTurn_, -1};
    }
    if (bestScore != INT_MAX) return best;
    if (const auto box = fetchBox(game)) return *box;
    const int dx = ringDelta(me.x, them.x, 641);
    const int dy = ringDelta(me.y, them.y, 481);
    if (std::hypot(dx, dy) < tooClose) return steerTowards(me, me.x - dx, me.y - dy);
    const Ship& lead = target.at(pursuitLead);
    return steerTowards(me, lead.x, lead.y);
}

std::optional<Pilot::Plan> Pilot::fetchBox(const GameState& game) const {
    const Ship& me = game.ships[player_];
    const Missile& missile = game.missiles[player_];
    // Not while a missile it has seen is on its way.
    if (game.ships[other_].missileLive == yes && frame_ >= noticeAt_) return std::nullopt;
    const bool wanted[] = {missile.speed < maxSpeed, missile.homing != 1, me.tinted != yes};
    int nearest = skill_.boxReach + 1;
    std::optional<Plan> plan;
    for (int item = 1; item <= 3; ++item) {
        const BonusItem& box = game.items[item];
        if (box.active != yes || !wanted[item - 1]) continue;
        const int dx = ringDelta(me.x, box.x, 641);
        const int dy = ringDelta(me.y, box.y, 481);
        const int distance = static_cast<int>(std::hypot(dx, dy));
        if (distance < nearest) {
            nearest = distance;
            plan = steerTowards(me, box.x, box.y);
        }
    }
    return plan;
}

Pilot::Plan Pilot::steerTowards(const Ship& ship, int x, int y) const {
    const int dx = ringDelta(ship.x, x, 641);
    const int dy = ringDelta(ship.y, y, 481);
    if (dx == 0 && dy == 0) return {};
    float bearing = 0;
    if (const auto b = bearingTo(ship.x, ship.y, ship.x + dx, ship.y + dy)) {
        bearing = *b;
    } else if (dx == 0) {
        bearing = dy < 0 ? 90.0f : 270.0f;
    } else {
        bearing = dx > 0 ? 0.0f : 180.0f;
    }
    float diff = std::fmod(bearing - static_cast<float>(ship.heading) + 540.0f, 360.0f) - 180.0f;
    // A point inside the turning circle is never reached by turning: fly on and come round,
    // from a distance that is a matter of feel.
    if (std::hypot(dx, dy) < comeRoundAt_ && std::abs(diff) > 100.0f) return {flyStraight, -1};
    if (std::abs(diff) <= static_cast<float>(skill_.straightWithin)) return {flyStraight, -1};
    // Nearly behind, either way round will do: below normal, this bout's whim decides.
    if (std::abs(diff) > 150.0f && strength_ < strengthOf(Level::normal)) return {wayRound_, -1};
    return {diff > 0 ? turnCounterClockwise : turnClockwise, -1};
}

}  // namespace rymd
