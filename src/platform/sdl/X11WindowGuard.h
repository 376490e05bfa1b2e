#pragma once

struct SDL_Window;

namespace rymd {

// Another program may destroy our window behind our back (xdotool windowclose, a window
// manager gone wrong). Every later call that names the window then draws an X error, and
// Xlib's own handler answers the first one by printing a dump and exiting with status 1. While
// a guard lives, those errors, and only those, are taken as news that the window is gone, so
// the game can end the way a closed window ends it; every other error goes where it went.
//
// A guard must be made before SDL's video comes up and outlive it: SDL puts its own handler
// in front of whatever it finds, and puts that back before it closes its connections to the
// server, where answers about the window may still be waiting. Off X11 a guard does nothing.
class X11WindowGuard {
  public:
    X11WindowGuard();
    ~X11WindowGuard();
    X11WindowGuard(const X11WindowGuard&) = delete;
    X11WindowGuard& operator=(const X11WindowGuard&) = delete;

    // The window to watch, once it is made for good (SDL makes it anew for OpenGL drawing).
    void watch(SDL_Window* window);
    bool windowGone() const;

  private:
    [[maybe_unused]] bool owner_ = false;  // a second guard, made while one lives, does nothing
};

}  // namespace rymd
