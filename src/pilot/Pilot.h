#pragma once

#include <cstdint>
#include <optional>

#include "state/GameState.h"
#include "pilot/Foresight.h"
#include "pilot/Level.h"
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

// The computer flying one ship. Once a frame it looks at the game, which it never changes, and
// answers with at most one of its player's keys, which the front end puts in the key queue as
// if it had been typed: the pilot plays by the same rules and limits as a person.
class Pilot {
  public:
    // The pilot's own chance, never the game's, comes from `seed`.
    Pilot(int player, Level level, double seed);

    // A frame has been drawn and its player steps are about to read the keys: `shown` is the
    // game as the screen shows it, read and never changed. `keyStep` is the step (1 or 2) that
    // will read the key pressed now, which decides when a shot leaves.
    std::optional<char> decide(const GameState& shown, int keyStep);

    int player() const { return player_; }
    Level level() const { return level_; }

  private:
    // A way to fly for the next frames: a steering state and, if it leads to a shot, the
    // frames until it fires.
    struct Plan {
        std::int16_t turn = flyStraight;
        int fireIn = -1;
    };

    Plan makePlan(const GameState& game, int keyStep);
    Plan steerTowards(const Ship& ship, int x, int y) const;
    std::optional<Plan> fetchBox(const GameState& game) const;
    bool shotHits(const GameState& game, int keyStep);
    std::int16_t safeCourse(const GameState& game, std::int16_t wanted, bool& urgent);
    std::optional<char> press(char key);
    char turnKey(std::int16_t turn) const;

    int player_;
    int other_;
    Level level_;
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
    std::int64_t lastChanceAt_ = 0;  // when it last saw a way to hit
    std::int64_t wanderUntil_ = 0;
    std::int16_t wanderTurn_ = flyStraight;
    char lastKey_ = 0;
    std::int64_t lastKeyAt_ = -100;
};

}  // namespace rymd
