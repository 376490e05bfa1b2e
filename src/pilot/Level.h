#pragma once

#include <optional>
#include <string_view>

namespace rymd {

// How well the computer flies. Levels differ in what a person across the keyboard feels (how
// soon it reacts, how carefully it aims, whether it gets out of the way), never in the rules:
// every level plays with the same keys under the same limits as a person.
enum class Level { easy, normal, hard };

std::optional<Level> levelNamed(std::string_view name);
const char* nameOf(Level level);

// What a level means in play, in frames and pixels.
struct Skill {
    int thinkEvery;     // frames between two looks at the game: its reaction time
    int thinkJitter;    // up to this many frames more, at random, before each look
    int planEvery;      // frames between two searches for a way to aim
    int noticeAfter;    // frames before it sees a missile fired at it
    bool dodges;        // whether it steers out of a missile's way
    bool trustsShield;  // with a shield it stays on its attack and lets the shield take a hit
    int aimSlack;       // pixels a shot may be seen to miss by and still be fired
    int aimAhead;       // frames ahead it looks for a moment to fire
    int aimStep;        // frames between two such moments it tries
    int shotFrames;     // frames a shot is followed before it counts as a miss
    int boxReach;       // pixels away a bonus box may be and still be fetched
};

Skill skillOf(Level level);

}  // namespace rymd
