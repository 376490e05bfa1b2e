#pragma once

#include <array>
#include <cstdint>

#include "state/GameState.h"
#include "machine/Platform.h"
#include "screen/Random.h"
#include "screen/Screen.h"

namespace rymd {

// The frames the pilot ever looks ahead.
inline constexpr int foresightFrames = 100;

// A ship's poses frame by frame, flying with one steering state: pose[0] where it is now,
// pose[f + 1] where frame f's step leaves it.
struct ShipPath {
    std::array<Ship, foresightFrames + 1> pose{};
    int frames = 0;

    const Ship& at(int frame) const {
        return pose[static_cast<std::size_t>(frame < frames ? frame : frames)];
    }
};

// What a shot would do.
struct ShotSeen {
    int hitAfter = -1;      // flight steps until it strikes the ship, -1 when it does not
    int closest = 1 << 20;  // the nearest it comes, in pixels on the larger axis
};

// What would happen to the pilot's ship on one steering state.
struct DangerSeen {
    int hitIn = -1;        // frames until the opponent's missile strikes it, -1 never
    int collisionIn = -1;  // frames until the ships collide, -1 never
    bool safe() const { return hitIn < 0 && collisionIn < 0; }
};

// A copy of the game to try things on. The game's own functions move it (turnShip, moveShip,
// launchMissile, updateMissile, checkShipCollision), exactly as play does, so the pilot never
// carries a second idea of the physics. A hit or a collision there draws on a picture of its
// own, over a machine that is not there, and nothing here draws from the game's generator.
class Foresight {
  public:
    Foresight();
    Foresight(const Foresight&) = delete;
    Foresight& operator=(const Foresight&) = delete;

    ShipPath pathOf(const Ship& start, std::int16_t turn, int frames);

    // Player p fires from `from` as frame `launchFrame` is played and the missile is followed
    // for up to `steps` flight steps against the target's path. `lag` is 1 when the launch key
    // is read in the second player step of a frame after player 2's missile has already
    // moved, else 0.
    ShotSeen shot(const GameState& game, int player, const Ship& from, const ShipPath& target,
                  int launchFrame, int lag, int steps);

    // Player p's missile already in flight, followed to its end: the steps it still flies.
    int flightLeft(const GameState& game, int player, const ShipPath& target, int steps);

    // Player p flies `turn` for `frames` frames while everything else goes on as it is: when
    // the opponent's missile (if `watchMissile`) or the other ship would strike p's.
    DangerSeen danger(const GameState& game, int player, std::int16_t turn, int frames,
                      bool watchMissile);

  private:
    // The machine under the copy: no keys but the space bar every other poll, which closes
    // the score box a collision there shows; a clock that stands still.
    class NoMachine final : public Platform {
      public:
        std::optional<char> pollKey() override;
        double secondsSinceMidnight() override { return 0; }
        void showFrame(const Framebuffer&) override {}
        void waitTick(const Framebuffer&) override {}

      private:
        bool space_ = false;
    };

    void load(const GameState& game);

    NoMachine machine_;
    MixingRandom chance_;  // never drawn from; a Screen needs one
    Screen screen_;
    GameState copy_;
};

}  // namespace rymd
