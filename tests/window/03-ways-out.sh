#!/usr/bin/env bash
# Every way out ends the game with status 0 at once: a window manager's close request, Esc
# (at the title, in play, in a box), another program destroying the window (at the title, in
# play, minimised), SIGTERM and SIGINT; and an empty SDL_VIDEODRIVER counts as not set.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
find_close_request
start_xvfb

echo "-- close request, as a window manager's close button sends it"
start_game --scale 1
sleep 0.3
timeout 5 "$close_request" "$window" || fail "cannot send the close request"
await_exit 1 "window closed"

echo "-- Esc leaves from anywhere: at the title, in play, in a box"
start_game --scale 1
sleep 0.5
focus
keys Escape
await_exit 1 "Esc at the title"
start_game --scale 1 --state "$work/esc.json"
focus
keys space
sleep 0.3
keys 1 Escape
await_exit 1 "Esc in play"
# Untouched, the ships fly apart, meet round the edges and collide: the box that follows
# waits for the space bar at a frame headless knows.
printf '0 space\n' >"$work/collide.txt"
timeout 10 "$game" --headless --script "$work/collide.txt" --state "$work/collide.json" ||
    fail "the collision does not play headless"
box_frames=$(sed -n 's/.*"frames": \([0-9]*\).*/\1/p' "$work/collide.json")
start_game --scale 1 --fps 120 --state "$work/esc.json"
focus
keys space
sleep 3
keys Escape
await_exit 1 "Esc in a box"
grep -q "\"end\": \"closed\", \"frames\": $box_frames," "$work/esc.json" ||
    fail "Esc in a box: the game was not waiting in the box at frame $box_frames: $(head -c 60 "$work/esc.json")"

echo "-- another program destroys the window: at the title, in play, minimised"
for when in title play minimised; do
    start_game --scale 1
    sleep 0.3
    case $when in
        play) focus && keys space && sleep 0.3 ;;
        minimised) unmap_window ;;
    esac
    timeout 5 xdotool windowclose "$window" || fail "cannot destroy the window"
    await_exit 1 "window destroyed ($when)"
    [ ! -s "$work/game.err" ] || fail "window destroyed ($when): standard error: $(head -c 300 "$work/game.err")"
done

echo "-- SDL_VIDEODRIVER empty counts as not set: the window opens"
SDL_VIDEODRIVER= start_game --scale 1
tr '\0' '\n' <"/proc/$game_pid/environ" | grep -qx 'SDL_VIDEODRIVER=' ||
    fail "the game was started without SDL_VIDEODRIVER set empty"
kill -TERM "$game_pid"
await_exit 1 "SIGTERM with SDL_VIDEODRIVER empty"
[ ! -s "$work/game.err" ] || fail "SDL_VIDEODRIVER empty: standard error: $(cat "$work/game.err")"

echo "-- SIGINT, as Ctrl+C in a terminal sends it"
# Without job control a shell starts background jobs with SIGINT ignored; a player's terminal
# does not, so neither do we here.
set -m
start_game --scale 1
set +m
sleep 0.3
kill -INT "$game_pid"
await_exit 1 "SIGINT"
