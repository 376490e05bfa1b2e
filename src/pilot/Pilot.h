#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "state/GameState.h"
#include "pilot/Foresight.h"
#include "pilot/Level.h"
#include "pilot/ShipPlayer.h"
#include "screen/Random.h"

namespace rymd {

// The keys of a player, as a person presses them.
struct PlayerKeys {
    char counterClockwise;
    char clockwise;
    char straight;
    char fire;
};
PlayerKeys keysOf(int player);

// Frames without firing before a pilot grows restless; four times as many and it fires anyway.
inline constexpr int restlessAfterFrames = 300;

// The computer flying one ship. Once a frame it looks at the game, which it never changes, and
// answers with at most one of its player's keys, which the front end puts in the key queue as
// if it had been typed: the pilot plays by the same rules and limits as a person, and acts on
// the game as it was a moment ago, as a person's eyes and hands lag.

class Pilot final : public ShipPlayer {
  public:
    // The pilot's own chance, never the game's, comes from `seed`.
    Pilot(int player, Level level, double seed);

    // A frame has been drawn and its player steps are about to read the keys: `shown` is the
    // game as the screen shows it, read and never changed. `keyStep` is the step (1 or 2) that
    // will read the key pressed now, which decides when a shot leaves.
    std::optional<char> decide(const GameState& shown, int keyStep) override;
    std::string strengthNow() const override;

    int player() const { return player_; }
    Level level() const { return level_; }
    // Between easy (0) and hard (1); an auto level's moves after each point.
    float strength() const { return strength_; }

  private:
    // A way to fly for the next frames: a steering state and, if it leads to a shot, the
    // frames until it fires.
    struct Plan {
        std::int16_t turn = flyStraight;
        int fireIn = -1;
    };

    void newBout();
    void afterPoint(const GameState& shown);
    Plan makePlan(const GameState& game, int keyStep);
    Plan steerTowards(const Ship& ship, int x, int y) const;
    std::optional<Plan> fetchBox(const GameState& game) const;
    ShipPath aimedAt(const Ship& them, int frames);
    bool shotHits(const GameState& game, int keyStep);
    std::int16_t safeCourse(const GameState& game, std::int16_t wanted, bool& urgent);
    std::optional<char> press(char key);
    // A whole number from 0 to most, at random.
    int roll(int most) {
        return most <= 0 ? 0 : static_cast<int>(chance_.next() * static_cast<float>(most + 1));
    }
    bool restless() const { return frame_ - lastShotAt_ > restlessAfterFrames; }
    char turnKey(std::int16_t turn) const;

    int player_;
    int other_;
    Level level_;
    float strength_;
    Skill skill_;
    PlayerKeys keys_;
    MixingRandom chance_;
    Foresight foresight_;

    std::int64_t frame_ = 0;
    std::int64_t nextLook_ = 0;
    std::int64_t nextPlan_ = 0;
    std::int64_t noticeAt_ = 0;  // when the opponent's missile in flight is seen
    bool theirsWasLive_ = false;
    // The game as a person sees it: everything on the screen, and of the other ship's steering
    // only what its turning so far shows.
    GameState view_;
    int theirHeadingBefore_ = -1;
    Plan plan_;
    std::int64_t wanderedAt_ = 0;  // when it last flew off somewhere out of boredom
    std::int64_t wanderUntil_ = 0;
    std::int16_t wanderTurn_ = flyStraight;
    char lastKey_ = 0;
    std::int64_t lastKeyAt_ = -100;
    std::int64_t lastShotAt_ = 0;    // when its missile last left, or a bout began
    bool dodgesThis_ = false;        // whether it gets out of the way of the missile in flight
    int aimOff_ = 0;                 // degrees its sense of its heading is off by at this look
    std::int64_t turningSince_ = 0;  // when it began turning the way it turns now
    std::int16_t turningWay_ = flyStraight;
    std::int64_t straightUntil_ = 0;
    bool mineWasLive_ = false;
    float scoresBefore_[2] = {0, 0};
    // What it saw in the last frames, to act on with its reaction time's delay.
    struct Glimpse {
        Numbered<Ship, 2> ships;
        Numbered<Missile, 2> missiles;
        Numbered<BonusItem, 3> items;
    };
    static constexpr int glimpsesKept = 32;
    std::array<Glimpse, glimpsesKept> glimpses_{};
    std::int64_t firstOfBout_ = 1;
    float leaning_ = 0;          // an auto level's lean from the points won and lost
    int nearestShot_ = INT_MAX;  // the nearest the other's missile in flight has come
    int theirShots_ = 0;
    int theirNearShots_ = 0;
    float comeRoundAt_ = 90;  // pixels away a point behind it must be before it turns for it
    std::int16_t wayRound_ = turnCounterClockwise;  // which way it turns for a point behind
    int shotsAtLastPoint_ = 0;  // the other's shots when the last point was scored
    int quietPoints_ = 0;       // points it won without the other firing a shot
    int shipXBefore_ = -1000, shipYBefore_ = -1000;
};

}  // namespace rymd
