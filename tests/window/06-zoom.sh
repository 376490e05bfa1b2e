#!/usr/bin/env bash
# A zoom too large for the screen is lowered to the largest that fits, said in one line; at 2x
# every pixel of the title is a sharp 2 x 2 block of the headless one.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
start_xvfb 1280x1024
headless_title

echo "-- --scale 3 on a 1280 x 1024 screen: lowered to 2, said in one line"
start_game --scale 3
size=$(window_size)
[ "$size" = 1280x960 ] || fail "--scale 3 on a 1280x1024 screen made a window of $size, not 1280x960"
kill -TERM "$game_pid"
await_exit 1 "SIGTERM after --scale 3"
[ "$(wc -l <"$work/game.err")" -eq 1 ] &&
    grep -qx 'rymdduell: --scale 3 does not fit the screen (1280 x 1024 usable); using 2' "$work/game.err" ||
    fail "--scale 3 lowered without the one line saying so: $(cat "$work/game.err")"
echo "   $(cat "$work/game.err")"

echo "-- SIGTERM, after checking the 2x picture"
start_game --scale 2
size=$(window_size)
[ "$size" = 1280x960 ] || fail "--scale 2 made a window of $size, not 1280x960"
sleep 1
snapshot "$work/window-2x.png"
diff=$(differing_pixels "$work/window-2x.png" "$work/title-2x.png")
[ "$diff" = 0 ] || fail "the 2x window differs from the headless title at 2x in $diff pixels"
echo "   title at 2x: every pixel a sharp 2 x 2 block"
kill -TERM "$game_pid"
await_exit 1 "SIGTERM"
[ ! -s "$work/game.err" ] || fail "--scale 2, which fits, gave a message: $(cat "$work/game.err")"
