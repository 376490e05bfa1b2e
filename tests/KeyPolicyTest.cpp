/*
 * Pins down in two tables what a typed character and a window command lead to in each state of the
 * front end. Small functions build the states by setting flags on a default KeyState, and the
 * tests pass each state to outcomeOf with a character or a command. Outcomes are matched to keys
 * and commands by index, so their order carries the meaning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/KeyPolicy.h"

namespace rymd {
namespace {

// The defaults describe a game under way. The other states start from them and set only what
// differs, so a changed default would shift every row.
KeyState playing() {
    return {};
}
// inGame keeps its default here, so the tables also show that an unstarted page outweighs it.
KeyState unstarted() {
    KeyState s;
    s.started = false;
    return s;
}
KeyState between() {
    KeyState s;
    s.inGame = false;
    return s;
}
KeyState paused() {
    KeyState s;
    s.paused = true;
    return s;
}
KeyState watching() {
    KeyState s;
    s.watching = true;
    return s;
}
// Both flags are set, to show which one decides: a key resumes as in a pause, but is not played,
// since nobody is steering.
KeyState pausedWatching() {
    KeyState s = watching();
    s.paused = true;
    return s;
}
KeyState still() {
    KeyState s;
    s.still = true;
    return s;
}

using O = KeyOutcome;

// Every state against the keys that tell them apart: a steering digit, the space bar, q, a
// letter that is no key of the game's, and the letters of P and M (typed text after their
// key-down, or a pad's... never: they are the front end's).
TEST(KeyPolicy, WhichCharactersReachTheGame) {
    struct Case {
        const char* state;
        KeyState at;
        std::string keys;
        std::vector<O> outcomes;
    };
    // Each row needs six outcomes, one for each character here; they are read by index without a
    // bounds check.
    const std::string keys = "1 qxpM";
    // The x tells playing from paused: a running game is handed every letter but p and M, while a
    // pause lets only the game's own keys and q end it. On an unstarted page even p and M start.
    const std::vector<Case> cases = {
        {"playing", playing(), keys, {O::play, O::play, O::play, O::play, O::ignore, O::ignore}},
        {"paused",
         paused(),
         keys,
         {O::resumeAndPlay, O::resumeAndPlay, O::resumeAndPlay, O::ignore, O::ignore, O::ignore}},
        {"watching",
         watching(),
         keys,
         {O::ignore, O::ignore, O::stopWatching, O::ignore, O::ignore, O::ignore}},
        {"paused watching",
         pausedWatching(),
         keys,
         {O::resume, O::resume, O::stopWatching, O::ignore, O::ignore, O::ignore}},
        {"still picture",
         still(),
         keys,
         {O::ignore, O::ignore, O::ignore, O::ignore, O::ignore, O::ignore}},
        {"page not started",
         unstarted(),
         keys,
         {O::start, O::start, O::start, O::start, O::start, O::start}},
        {"between games",
         between(),
         keys,
         {O::ignore, O::ignore, O::ignore, O::ignore, O::ignore, O::ignore}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(outcomeOf(c.at, c.keys[i]), c.outcomes[i])
                << c.state << ", key '" << c.keys[i] << "'";
        }
    }
}

TEST(KeyPolicy, WhatTheCommandsDo) {
    using C = WindowCommand;
    const std::vector<C> commands = {C::pause, C::mute, C::help, C::leave, C::screenshot};
    struct Case {
        const char* state;
        KeyState at;
        std::vector<O> outcomes;  // in the order of `commands`
    };
    // Leaving means different things: it ends the watching where there is some, is ignored where
    // no game runs, and is otherwise an ordinary command. On an unstarted page the pause command
    // starts it, while mute, help and screenshot still do their own work.
    const std::vector<Case> cases = {
        {"playing", playing(), {O::command, O::command, O::command, O::command, O::command}},
        {"paused", paused(), {O::command, O::command, O::command, O::command, O::command}},
        {"watching", watching(), {O::command, O::command, O::command, O::stopWatching, O::command}},
        {"paused watching",
         pausedWatching(),
         {O::command, O::command, O::command, O::stopWatching, O::command}},
        {"still picture", still(), {O::command, O::command, O::command, O::command, O::command}},
        {"page not started",
         unstarted(),
         {O::start, O::command, O::command, O::ignore, O::command}},
        {"between games", between(), {O::ignore, O::command, O::command, O::ignore, O::command}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            // The last argument tells a repeat from the first key-down.
            EXPECT_EQ(outcomeOf(c.at, commands[i], false), c.outcomes[i])
                << c.state << ", command " << static_cast<int>(commands[i]);
            // Held down, a command does it once: P held does not flicker the pause.
            EXPECT_EQ(outcomeOf(c.at, commands[i], true), O::ignore)
                << c.state << ", command " << static_cast<int>(commands[i]) << " repeated";
        }
    }
}

}  // namespace
}  // namespace rymd
