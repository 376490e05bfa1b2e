#!/usr/bin/env bash
# No display, or a video driver that shows nothing even with one: one line naming --headless,
# status 1, at once.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game

# With the environment changed as given, the game must refuse at once: status 1 within 5 s,
# one line on standard error naming --headless, nothing on standard output.
expect_no_window() {
    local what=$1 status=0
    shift
    env "$@" timeout -k 1 5 "$game" >"$work/none.out" 2>"$work/none.err" </dev/null || status=$?
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "$what: the game did not stop in 5 s"
    [ "$status" -eq 1 ] || fail "$what: the exit status is $status, not 1"
    [ "$(wc -l <"$work/none.err")" -eq 1 ] || fail "$what: not one line: $(cat "$work/none.err")"
    grep -q -- '--headless' "$work/none.err" || fail "$what: the message names no --headless"
    [ ! -s "$work/none.out" ] || fail "$what: something went to standard output"
    echo "   $what: $(cat "$work/none.err")"
}

echo "-- no display: one line, status 1"
expect_no_window "no display" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
# Empty is as good as unset; SDL itself would then probe Wayland (which complains in a line of
# its own without XDG_RUNTIME_DIR) and settle on a driver that shows nothing.
expect_no_window "no display, SDL_VIDEODRIVER empty" -u DISPLAY -u WAYLAND_DISPLAY \
    -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=

start_xvfb
echo "-- video drivers that show nothing, even with a display ($DISPLAY): one line, status 1"
expect_no_window "SDL_VIDEODRIVER=dummy" SDL_VIDEODRIVER=dummy
expect_no_window "SDL_VIDEODRIVER=offscreen" SDL_VIDEODRIVER=offscreen
