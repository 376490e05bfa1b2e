#!/usr/bin/env bash
# What a player chose is there the next run: the zoom the window was left at, the sound off,
# and the command line's first volume and level; a command line's later choice is for its own
# run only. The settings live in the temporary folder lib.sh points XDG_CONFIG_HOME at.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
start_xvfb 1280x1024
settings=$XDG_CONFIG_HOME/rymdduell/settings

echo "-- first run: resized to 2x, M pressed, --volume and --level given"
start_game --scale 1 --volume 30 --computer 2 --level hard
sleep 0.5
timeout 5 xdotool windowsize --sync "$window" 1280 960 || fail "cannot resize the window"
sleep 0.3
focus
keys m
sleep 0.2
keys Escape
await_exit 2 "Esc after resizing"
[ -f "$settings" ] || fail "the first run kept nothing"
for line in "scale 2" "mute yes" "volume 30" "level hard"; do
    grep -qx "$line" "$settings" || fail "'$line' was not kept: $(cat "$settings")"
done
echo "   kept: $(grep -v '^#' "$settings" | tr '\n' ' ')"

echo "-- second run: the window opens at the kept 2x; --volume 80 is not written back"
cp "$settings" "$work/settings-first"
start_game --volume 80
size=$(window_size)
[ "$size" = 1280x960 ] || fail "the kept zoom 2 opened a window of $size, not 1280x960"
sleep 0.5
focus
keys Escape
await_exit 2 "Esc on the second run"
cmp -s "$settings" "$work/settings-first" ||
    fail "a run that changed nothing in the game rewrote the file: $(cat "$settings")"
echo "   $size; the file as it was"

echo "-- third run: --scale 1 for that run only"
start_game --scale 1
size=$(window_size)
[ "$size" = 640x480 ] || fail "--scale 1 over the kept zoom made a window of $size"
sleep 0.5
focus
keys Escape
await_exit 2 "Esc on the third run"
cmp -s "$settings" "$work/settings-first" || fail "--scale 1 was written back: $(cat "$settings")"
echo "   $size; the file still says scale 2"
