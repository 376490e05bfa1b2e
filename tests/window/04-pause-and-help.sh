#!/usr/bin/env bash
# P and F1 lay "Paus" and the controls over the picture with either way of presenting, never
# into an F12 screenshot, and are erased without a trace; leaving the window pauses until a
# game key; a pause in play holds the picture and the ticks, and the processor sleeps.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
start_xvfb
headless_title

echo "-- pause and help: over the picture, never in a screenshot, erased after"
for way in surface renderer; do
    rm -f "$work"/run/rymdduell-*.png
    start_game --scale 1 --present "$way"
    sleep 1
    focus
    for overlay in p F1; do
        keys "$overlay"
        sleep 0.3
        snapshot "$work/overlay.png"
        [ "$(differing_pixels "$work/overlay.png" "$work/title.png")" != 0 ] ||
            fail "--present $way: $overlay shows nothing over the title"
    done
    keys F12
    sleep 0.3
    shots=("$work"/run/rymdduell-*.png)
    [ -f "${shots[0]}" ] || fail "--present $way: F12 saved nothing while paused with the help up"
    [ "$(differing_pixels "${shots[0]}" "$work/title.png")" = 0 ] ||
        fail "--present $way: the F12 screenshot holds the help or \"Paus\""
    keys F1 p
    sleep 0.3
    snapshot "$work/overlay.png"
    [ "$(differing_pixels "$work/overlay.png" "$work/title.png")" = 0 ] ||
        fail "--present $way: the help and \"Paus\" were not erased: $(differing_pixels "$work/overlay.png" "$work/title.png") pixels"
    echo "   --present $way: shown over the title, not in F12's picture, gone again"
    keys Escape
    await_exit 1 "Esc after the help, --present $way"
done

# Leaving the window pauses a game of people, and only a game key goes on (also reaching the
# game: the title takes no 1, so the title stays).
start_game --scale 1
sleep 1
focus
unmap_window
map_window
focus
sleep 0.3
snapshot "$work/overlay.png"
[ "$(differing_pixels "$work/overlay.png" "$work/title.png")" != 0 ] ||
    fail "losing the focus did not pause the game"
keys x shift+q
sleep 0.5
snapshot "$work/overlay.png"
[ "$(differing_pixels "$work/overlay.png" "$work/title.png")" != 0 ] ||
    fail "a key the game does not take ended the pause"
keys 1
sleep 0.3
snapshot "$work/overlay.png"
[ "$(differing_pixels "$work/overlay.png" "$work/title.png")" = 0 ] || fail "a game key did not end the pause"
echo "   losing the focus pauses; x and Q leave the pause, 1 ends it"
keys Escape
await_exit 1 "Esc after the focus pause"

# In play the ships never stand still: a pause that holds the ticks shows one picture, and the
# game's tick count leaves the paused seconds out.
began=$(date +%s%N)
start_game --scale 1 --state "$work/paused.json"
focus
keys space
sleep 0.5
keys p
sleep 0.5
snapshot "$work/paused-1.png"
before=$(cpu_used "$game_pid")
sleep 10
after=$(cpu_used "$game_pid")
snapshot "$work/paused-2.png"
[ "$(differing_pixels "$work/paused-1.png" "$work/paused-2.png")" = 0 ] ||
    fail "the paused game went on moving"
keys p
sleep 0.5
keys Escape
await_exit 1 "Esc after a pause"
ended=$(date +%s%N)
tick=$(sed -n 's/.*"tick": \([0-9]*\).*/\1/p' "$work/paused.json")
[ $((tick * 1000 / 60)) -lt $(((ended - began) / 1000000 - 8000)) ] ||
    fail "the pause did not hold the ticks: tick $tick after $(((ended - began) / 1000000)) ms, 10 s of them paused"
cpu_per_mille=$(((after - before) * 1000 / (10 * hz)))
[ "$cpu_per_mille" -lt 10 ] || fail "paused, the game took $((cpu_per_mille / 10)).$((cpu_per_mille % 10)) % of a core"
echo "   paused 10 s: $((after - before)) of $((10 * hz)) clock ticks of a core ($((cpu_per_mille / 10)).$((cpu_per_mille % 10)) %), the picture still, tick $tick at the end"
