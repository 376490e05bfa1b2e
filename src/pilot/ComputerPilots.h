#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "state/GameState.h"
#include "pilot/Level.h"
#include "pilot/Pilot.h"
#include "pilot/ShipPlayer.h"

namespace rymd {

// Who flies which ship: a level for each ship the computer flies, nothing for a person's.
struct ComputerPlay {
    std::array<std::optional<Level>, 2> seats{};
    // Nobody at this keyboard, though a person may be at the other side's: the computer
    // closes the title and every box as in a demonstration (a headless side of a game online).
    bool closesWaits = false;

    const std::optional<Level>& seat(int player) const {
        return seats[static_cast<std::size_t>(player - 1)];
    }
    bool any() const { return seats[0] || seats[1]; }
    // Nobody at the keyboard: the computer also closes the title and every box.
    bool demonstration() const { return seats[0] && seats[1]; }
};

// The keys the computer presses as one tick begins: at most one a pilot.
struct PilotKeys {
    std::array<char, 2> keys{};
    int count = 0;

    const char* begin() const { return keys.data(); }
    const char* end() const { return keys.data() + count; }
};

// The computer at the keyboard of a front end. A front end makes one for the run's game and
// hands it to the run's tick ledger, which, as each tick begins, puts every key it returns in
// the key queue exactly as a typed key (so a recording keeps it, and a replay needs no pilot).
class ComputerPilots {
  public:
    // Each pilot's chance comes from the run's start clock: a run with pilots repeats exactly
    // from its clock, pace and keys like any other.
    ComputerPilots(const GameState& game, const ComputerPlay& play, double startClock, int fps);
    // Whoever `players` holds plays each ship (the benchmarks' models of people); with both
    // seats taken, it closes the waits as a demonstration does.
    ComputerPilots(const GameState& game, std::array<std::unique_ptr<ShipPlayer>, 2> players,
                   int fps);

    // A tick begins; lastTickWasFrame: the tick that just ended showed a frame of play (a
    // beginFrame came before its showFrame), rather than a pass of the title or a wait for the
    // space bar.
    PilotKeys tickBegins(bool lastTickWasFrame);

    // In a demonstration every wait for the space bar ends after about two seconds, so a wait
    // never runs out of keys.
    bool closesWaits() const { return closesWaits_; }
    const ComputerPlay& play() const { return play_; }
    // How well the computer at `player`'s keys flies now, "" for a person: an auto level
    // names the level it has come to. A front end's title asks after each tick.
    std::string strengthOf(int player) const;
    // The fixed level nearest to how well the computer at `player`'s keys flies now.
    std::optional<Level> levelNow(int player) const;
    // Counts the moves of every auto level so far: a front end redraws its line when it changes.
    int strengthMoves() const { return strengthMoves_; }

  private:
    const GameState& game_;
    ComputerPlay play_;
    std::array<std::unique_ptr<ShipPlayer>, 2> pilots_;
    bool closesWaits_;
    std::array<std::string, 2> strengths_;
    int strengthMoves_ = 0;
    int waitTicks_;        // ticks a demonstration lets a title or a box stand
    int ticksWaited_ = 0;  // ticks since the last frame of play
};

}  // namespace rymd
