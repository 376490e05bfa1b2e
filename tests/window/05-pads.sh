#!/usr/bin/env bash
# Virtual game controllers (SDL's), plugged in, moved, pressed and unplugged while the real
# game runs: what reached the game is in its recording, which must then replay to the same end.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
find_pads
start_xvfb

echo "-- game pads: virtual ones plugged in, moved, pressed and unplugged while the game runs"
# Pad A flies ship 1 and starts the game with Start; pad B, plugged in later, flies ship 2; A
# is unplugged while turning (nothing more is sent: ship 1 turns on) and C, plugged in after,
# takes ship 1. A resting or barely touched stick sends nothing.
cat >"$work/pads.txt" <<'PADS'
1000 attach A
1200 button A start 1
1250 button A start 0
1400 axis A leftx 3000
1500 axis A leftx -30000
1600 axis A leftx -12000
1700 axis A leftx 0
1800 button A a 1
1900 button A a 0
2000 attach B
2200 button B right 1
2300 button B right 0
2400 axis B righttrigger 32767
2500 axis B righttrigger -32768
2600 axis B leftx -9000
2700 axis A leftx 32000
2800 detach A
3000 attach C
3200 button C left 1
3300 button C left 0
PADS
play_pads "$work/pads.txt" --scale 1 --record "$work/pads.rec" --state "$work/pads.json"
await_pads
name=$(window_name)
[ "$name" = "Rymdduell — Virtual pad C flies ship 1" ] || fail "after pad C came the title is '$name'"
keys Escape
await_exit 1 "Esc after the pads"
got=$(recorded_keys "$work/pads.rec")
[ "$got" = "space 1 2 4 9 8 0 3 1 2" ] || fail "the pads sent '$got', not 'space 1 2 4 9 8 0 3 1 2'"
timeout 20 "$game" --headless --script "$work/pads.rec" --state "$work/pads-headless.json" ||
    fail "the pads' recording does not replay headless"
# Esc closed the window where the replay reaches the recording's end: the rest must agree.
sed 's/"end": "[a-z]*", //' "$work/pads.json" >"$work/pads-state.json"
sed 's/"end": "[a-z]*", //' "$work/pads-headless.json" >"$work/pads-headless-state.json"
cmp -s "$work/pads-state.json" "$work/pads-headless-state.json" ||
    fail "the pads' game replays to another state: $(diff "$work/pads.json" "$work/pads-headless.json")"
echo "   three pads came and went: $got, the same headless"

# One pad and the keyboard: --pad-player 2 gives the pad ship 2 and leaves ship 1 the keys.
cat >"$work/pad2.txt" <<'PADS'
1000 attach A
1300 button A start 1
1350 button A start 0
1600 axis A leftx -32768
1700 axis A leftx 0
1800 button A a 1
1850 button A a 0
PADS
play_pads "$work/pad2.txt" --scale 1 --pad-player 2 --record "$work/pad2.rec"
sleep 1.2
name=$(window_name)
[ "$name" = "Rymdduell — Virtual pad A flies ship 2" ] || fail "with --pad-player 2 the title is '$name'"
await_pads
keys 1
sleep 0.2
keys Escape
await_exit 1 "Esc after --pad-player 2"
got=$(recorded_keys "$work/pad2.rec")
[ "$got" = "space 7 8 0 1" ] || fail "--pad-player 2: the pad and the keyboard sent '$got', not 'space 7 8 0 1'"
echo "   --pad-player 2: the pad flies ship 2 ($got), said in the title"
