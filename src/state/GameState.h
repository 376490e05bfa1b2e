#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace rymd {

// Players are numbered 1 and 2 and bonus items 1 to 3, and the game indexes its records by
// these numbers. Numbered keeps that reading in the code without an unused element 0.
template <typename T, int Count>
struct Numbered {
    std::array<T, Count> byNumber{};

    T& operator[](int number) { return byNumber.at(static_cast<std::size_t>(number - 1)); }
    const T& operator[](int number) const {
        return byNumber.at(static_cast<std::size_t>(number - 1));
    }
};

// Yes/no flags hold -1 for yes and 0 for no; readers compare with exactly these values.
inline constexpr std::int16_t yes = -1;
inline constexpr std::int16_t no = 0;

// Steering states of Ship::turn.
inline constexpr std::int16_t flyStraight = 0;
inline constexpr std::int16_t turnCounterClockwise = 1;  // heading +2 a step
inline constexpr std::int16_t turnClockwise = 2;         // heading -2 a step

struct Ship {
    std::int16_t heading;      // whole degrees, 0 to 360, counter-clockwise from +x (0 = right)
    std::int16_t y;            // pixel row of the nose, 0 to 480
    std::int16_t x;            // pixel column of the nose, 0 to 640
    std::int16_t missileLive;  // -1 while this player's missile flies
    std::int16_t turn;         // flyStraight, turnCounterClockwise or turnClockwise
    std::int16_t tinted;       // -1 while the ship carries a shield against one hit
};

struct Missile {
    std::int16_t heading;  // as Ship::heading; meaningful only while in flight
    std::int16_t y;        // pixel row
    std::int16_t x;        // pixel column
    std::int16_t speed;    // flight step multiplier, 2 to 6; outlives flights and bouts
    std::int16_t homing;   // 1: steers towards the opponent; 0: flies straight
};

struct BonusItem {
    std::int16_t x;       // pixel column of the box's lower right corner, 1 to 640
    std::int16_t y;       // pixel row of that corner, 1 to 480
    std::int16_t active;  // -1 while on the screen and collectable
};

// Where the renderer last drew a ship: x before y.
struct ShipPose {
    std::int16_t heading;
    std::int16_t x;
    std::int16_t y;
};

// Where the renderer last drew or erased a missile: y before x, as in Missile.
struct MissilePose {
    std::int16_t heading;
    std::int16_t y;
    std::int16_t x;
};

// The one record all play rests on. Every numeric field is 0 and every text empty when the
// program starts; start-up fills in the shapes and the missile speeds.
struct GameState {
    std::string missileShape;  // draw string of a missile
    std::string shipShape;     // draw string of a ship
    std::string itemShape;     // draw string of a bonus box
    Numbered<Ship, 2> ships;
    Numbered<Missile, 2> missiles;
    Numbered<ShipPose, 2> prevShipPose;        // the renderer's own
    Numbered<MissilePose, 2> prevMissilePose;  // the renderer's own
    Numbered<BonusItem, 3> items;              // 1 red: speed, 2 green: homing, 3 blue: shield
    Numbered<float, 2> scores;                 // whole points, 0 to 5, never reset
    std::string polledKey;                     // the key of the current player step, or ""
};

// The opponent of player p.
inline int opponentOf(int player) {
    return player == 1 ? 2 : 1;
}

}  // namespace rymd
