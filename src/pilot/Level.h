#pragma once

#include <optional>
#include <string_view>

namespace rymd {

// How well the computer flies. Levels differ in what a person across the keyboard feels (how
// soon it reacts, how carefully it aims, whether it gets out of the way, how much it wanders),
// never in the rules: every level plays with the same keys under the same limits as a person,
// and sees only what the screen shows. `adaptive` ("auto") starts at normal and after each
// point moves towards whatever keeps the score close, between easy and hard.
enum class Level { easy, normal, hard, adaptive };

std::optional<Level> levelNamed(std::string_view name);
const char* nameOf(Level level);

// Where a level stands between easy (0) and hard (1); auto starts at normal's.
float strengthOf(Level level);
// The fixed level nearest a strength.
Level levelNear(float strength);

// What a strength means in play, in frames, pixels and degrees.
struct Skill {
    int seeLate;         // frames between the screen and what it acts on (at most 31)
    int thinkEvery;      // frames between two looks at the game: its reaction time
    int thinkJitter;     // up to this many frames more, at random, before each look
    int planEvery;       // frames between two searches for a way to aim
    int noticeAfter;     // frames before it sees a missile fired at it
    int noticeJitter;    // up to this many frames more, at random
    float dodgeOdds;     // the chance that it steers out of a given missile's way
    bool trustsShield;   // with a shield it stays on its attack and lets the shield take a hit
    int aimSlack;        // pixels a shot may be seen to miss by and still be fired
    int aimError;        // degrees its sense of its own heading is off by, fresh each look
    float lead;          // how much of the other ship's motion it allows for in aiming, 0 to 1
    int aimAhead;        // frames ahead it looks for a moment to fire
    int aimStep;         // frames between two such moments it tries
    int shotFrames;      // frames a shot is followed before it counts as a miss
    int boxReach;        // pixels away a bonus box may be and still be fetched
    int straightWithin;  // degrees off a point it heads for that it lets be, flying straight
    int openingDelay;    // up to this many frames, at random, before its first look in a bout
    int keyGap;          // frames between two of its keys at the least, as fingers allow
};

Skill skillAt(float strength);
inline Skill skillOf(Level level) {
    return skillAt(strengthOf(level));
}

}  // namespace rymd
