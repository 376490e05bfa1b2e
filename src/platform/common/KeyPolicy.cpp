/*
 * Maps a key and the front end's state to an outcome, changing nothing itself. The first matching
 * check decides, so their order matters.
 */
#include "platform/common/KeyPolicy.h"

#include "platform/common/GameKeys.h"

namespace rymd {

KeyOutcome outcomeOf(const KeyState& state, WindowCommand command, bool repeat) {
    if (repeat) return KeyOutcome::ignore;
    const bool gameBound = command == WindowCommand::pause || command == WindowCommand::leave;
    // Tested before inGame, so P can start a page that has no game yet.
    if (!state.started) {
        if (command == WindowCommand::pause) return KeyOutcome::start;
        if (command == WindowCommand::leave) return KeyOutcome::ignore;
        return KeyOutcome::command;
    }
    if (gameBound && !state.inGame) return KeyOutcome::ignore;
    if (command == WindowCommand::leave && state.watching) return KeyOutcome::stopWatching;
    return KeyOutcome::command;
}

KeyOutcome outcomeOf(const KeyState& state, char key) {
    if (!state.started) return KeyOutcome::start;
    if (!state.inGame || state.still) return KeyOutcome::ignore;
    if (isPauseKey(key) || isSoundKey(key)) return KeyOutcome::ignore;
    if (state.paused && !isGameKey(key)) return KeyOutcome::ignore;
    // A paused state that gets this far means a game key, as the check above dropped the others;
    // while watching, it ends the pause without being played.
    if (state.watching) {
        if (key == 'q') return KeyOutcome::stopWatching;
        return state.paused ? KeyOutcome::resume : KeyOutcome::ignore;
    }
    return state.paused ? KeyOutcome::resumeAndPlay : KeyOutcome::play;
}

}  // namespace rymd
