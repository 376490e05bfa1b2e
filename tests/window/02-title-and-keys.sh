#!/usr/bin/env bash
# The title matches the headless one pixel for pixel, F12 saves that very picture and F9 a clip
# ending on it, both named in the window's title; the space bar and both players' keys reach
# the game, Shift+q does not end it and q does.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
start_xvfb
headless_title

echo "-- play: title, keys of both players, Shift+q, q"
start_game --scale 1
name=$(window_name)
expected="Rymdduell — Spelare 1: 1 3 2 skjut 4 · Spelare 2: 7 9 8 skjut 0 · mellanslag fortsätter · q avslutar"
[ "$name" = "$expected" ] || fail "window title is '$name'"
sleep 1  # the curtain rises in 22 ticks; then the title waits for the space bar
snapshot "$work/window-title.png"
size=$(identify -format '%wx%h' "$work/window-title.png")
[ "$size" = 640x480 ] || fail "with --scale 1 the window is $size, not 640x480"
diff=$(differing_pixels "$work/window-title.png" "$work/title.png")
[ "$diff" = 0 ] || fail "the window's title differs from the headless one in $diff pixels"
echo "   title: pixel for pixel the headless picture"

focus
keys F12
sleep 0.3
shots=("$work"/run/rymdduell-*.png)
[ -f "${shots[0]}" ] || fail "F12 saved no rymdduell-*.png"
[ "$(differing_pixels "${shots[0]}" "$work/title.png")" = 0 ] ||
    fail "the F12 screenshot is not the picture at 640 x 480"
name=$(window_name)
[ "$name" = "Rymdduell — sparade ${shots[0]##*/}" ] || fail "after F12 the title is '$name'"
echo "   F12: ${shots[0]##*/}, the title picture exactly, named in the title"

keys F9
clip=""
for _ in $(seq 50); do
    clips=("$work"/run/rymdduell-*.gif)
    [ -f "${clips[0]}" ] && clip=${clips[0]} && break
    sleep 0.1
done
[ -n "$clip" ] || fail "F9 saved no rymdduell-*.gif within 5 s"
sleep 0.2
name=$(window_name)
[ "$name" = "Rymdduell — sparade ${clip##*/}" ] || fail "after F9 the title is '$name'"
convert "$clip" -coalesce "$work/clip-%04d.png"
last=$(ls "$work"/clip-*.png | tail -n1)
[ "$(differing_pixels "$last" "$work/title.png")" = 0 ] ||
    fail "the F9 clip does not end on the picture shown when F9 was pressed"
echo "   F9: ${clip##*/}, $(ls "$work"/clip-*.png | wc -l) frames, ending on the title picture"

keys space
sleep 0.3
snapshot "$work/window-game.png"
[ "$(differing_pixels "$work/window-game.png" "$work/title.png")" != 0 ] ||
    fail "the space bar did not start the game"
keys 1 3 4 7 9 0 2 8 KP_1 KP_3 KP_7 KP_9 KP_4 KP_0 shift+1 shift+7
keys shift+q
sleep 0.3
running "$game_pid" || fail "Shift+q (Q) ended the game; only q may"
# A hit may have opened a message box by now, which only the space bar closes; in play the
# space bar does nothing.
keys space
sleep 0.1
keys q
await_exit 1 "q"
