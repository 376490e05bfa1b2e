#pragma once

namespace rymd {

// What a front end does by itself, never the game: each has its key (P or Pause, M, F1, Esc,
// F12, F9, F11 or Alt+Enter, F2 for the controls screen), and the page has only those a page
// can do.
enum class WindowCommand { pause, mute, help, leave, screenshot, clip, fullScreen, controls };

// Where the front end stands when a key comes.
struct KeyState {
    bool started = true;    // the page waits for a first click or key; a window never does
    bool inGame = true;     // a game is in progress (the page between games has none)
    bool paused = false;    // the front end's pause: the ticks stand still
    bool watching = false;  // a recording plays the game, the keyboard does not
    bool still = false;     // the page plays a link's keys straight through to one picture
};

// What comes of a key.
enum class KeyOutcome {
    ignore,         // nothing at all
    start,          // the page starts; the key goes no further
    command,        // the front end does its command
    play,           // the key joins the game (the tick ledger's press)
    resumeAndPlay,  // the pause ends and the key joins the game, as it would have
    resume,         // the pause ends; a recording plays the game, so the key goes no further
    stopWatching,   // the recording stops being watched (a pause with it)
};

// The one rule, for the window and the page alike, of which keys reach the game. A key is
// either a command or the game's one character (from a key position, typed text, a pad or a
// touch button).
//
// A command acts from anywhere, held or not, except: held down it repeats nothing; before
// the page has started, P only starts it and Esc does nothing; with no game in progress
// there is nothing to pause or leave; and Esc while a recording plays stops the watching.
KeyOutcome outcomeOf(const KeyState& state, WindowCommand command, bool repeat);

// A character: before the start it only starts the page. The letters of P and M are their
// commands' (their key-down acted already). In a pause only the game's own keys count, and
// they go on; a recording hears only q, which stops it; otherwise the key plays.
KeyOutcome outcomeOf(const KeyState& state, char key);

}  // namespace rymd
