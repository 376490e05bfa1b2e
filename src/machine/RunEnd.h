#pragma once

namespace rymd {

// How a run ends. The game ends itself through terminate; everything else is the front end's
// doing: a limit reached, a wait that nothing can end any more, or the people leaving.
enum class RunEnd {
    terminated,  // "q" or a win: terminate unwound the game
    frames,      // the frame limit, between a frame's player steps and the next frame
    ticks,       // the last tick began: a tick limit, or the end of a recording
    waiting,     // a wait for the space bar that no key is left to end
    closed,      // the window closed, SIGINT or SIGTERM, Esc; q or Esc while watching in a window
    stopped,     // q or Esc while watching a recording on the page
    dropped,     // a recording dropped on the page, to be watched next
};

// Thrown wherever a run ends, the game's terminate too: unwinding lets every front end put
// back what it changed on the way out, and the one play loop says how the run went.
struct RunOver {
    RunEnd end;
};

}  // namespace rymd
