#!/usr/bin/env bash
# The computer in the window: said in the title, its keys recorded, replayed without it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
start_xvfb

echo "-- the computer in the window: said in the title, its keys recorded, replayed without it"
for seating in "2 easy" "both hard" "2 auto"; do
    set -- $seating
    start_game --scale 1 --fps 120 --computer "$1" --level "$2" --record "$work/pilot.rec" \
        --state "$work/pilot.json" --screenshot "$work/pilot.png"
    name=$(window_name)
    case $1 in
    2) # An auto level names where it stands; it starts at normal.
        shown=lätt
        [ "$2" = auto ] && shown="auto: normal"
        expected="Rymdduell — Spelare 1: du, 1 3 2 skjut 4 · Spelare 2: datorn ($shown) · mellanslag fortsätter · q avslutar" ;;
    *) expected="Rymdduell — Spelare 1: datorn (svår) · Spelare 2: datorn (svår) · mellanslag fortsätter · q avslutar" ;;
    esac
    [ "$name" = "$expected" ] || fail "the window's title is '$name', not '$expected'"
    focus
    [ "$1" = 2 ] && keys space 1
    sleep 5  # a demonstration closes the title itself after two seconds
    # A box throws a q away: the space bar closes one the computer may have just scored into.
    for _ in 1 2 3 4 5; do
        running "$game_pid" || break
        keys space q
        sleep 0.6
    done
    await_exit 2 "q with --computer $seating"
    grep -Eq '^[0-9]+ [7980]$' "$work/pilot.rec" || fail "the computer's keys were not recorded"
    timeout 20 "$game" --headless --script "$work/pilot.rec" --state "$work/pilot-headless.json" \
        --screenshot "$work/pilot-headless.png" || fail "the pilot's recording does not replay headless"
    cmp -s "$work/pilot.json" "$work/pilot-headless.json" ||
        fail "--computer $seating replays to another state: $(diff "$work/pilot.json" "$work/pilot-headless.json")"
    [ "$(differing_pixels "$work/pilot.png" "$work/pilot-headless.png")" = 0 ] ||
        fail "--computer $seating replays to another picture"
    echo "   --computer $seating: $(grep -c '^[0-9]' "$work/pilot.rec") keys, the same headless without it"
done

echo "-- an auto level's title follows it: after the points it wins, where it has come to"
# Player 1 never fires; at 240 ticks a second the computer wins its first point in a few
# seconds, and the space bar closes each box.
start_game --scale 1 --fps 240 --computer 2 --level auto
first=$(window_name)
focus
title=$first
for _ in $(seq 40); do
    keys space
    sleep 0.5
    title=$(window_name)
    [ "$title" != "$first" ] && break
done
expected="^Rymdduell — Spelare 1: du, 1 3 2 skjut 4 · Spelare 2: datorn \(auto: (lätt|svår)\) · mellanslag fortsätter · q avslutar$"
[[ $title =~ $expected ]] || fail "after the computer's points the title is '$title'"
echo "   $title"
keys q
sleep 0.3
running "$game_pid" && keys space q
await_exit 2 "q with --computer 2 --level auto"
