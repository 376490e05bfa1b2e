#pragma once

#include <string>

namespace rymd {

// What a game pad's controls are doing, as any front end reads them: the window from SDL's
// game controllers, the browser from the Gamepad API's standard layout.
struct PadControls {
    double stickX = 0;                       // the left stick across: -1 fully left, 1 fully right
    bool padLeft = false, padRight = false;  // the d-pad
    bool south = false;                      // the lowest of the four face buttons (A, cross)
    double leftTrigger = 0, rightTrigger = 0;  // 0 at rest, 1 pulled fully
    bool start = false;
};

// A pad turned into one player's keys, the very keys that player would type: the ship turns
// anticlockwise while the stick or the d-pad is held left and clockwise while held right, and
// flies straight once let go; a press of the south button or a trigger fires; Start is the
// space bar. Steering holds in the game until another steering key, so a key goes only when
// the pad's direction changes, never while it is held: a held pad sends nothing more, and a
// stick at rest, however it trembles, nothing at all.
class PadKeys {
  public:
    // The stick turns the ship beyond this far from the middle and stops turning only once it
    // is back within `stickRelease`: between the two, a stick hovering on the edge does not
    // flicker between turning and straight. Triggers likewise.
    static constexpr double stickTurn = 0.5;
    static constexpr double stickRelease = 0.3;
    static constexpr double triggerPull = 0.5;
    static constexpr double triggerRelease = 0.25;

    explicit PadKeys(int player) : player_(player) {}

    // The keys the controls' change to `now` makes, in order: steering, fire, space.
    std::string change(const PadControls& now);

    int player() const { return player_; }

  private:
    enum class Steer { straight, anticlockwise, clockwise };
    Steer steerOf(const PadControls& now) const;

    int player_;
    Steer steer_ = Steer::straight;
    bool firing_ = false;
    bool leftPulled_ = false, rightPulled_ = false;
    bool start_ = false;
};

}  // namespace rymd
