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
[ "$name" = "Rymdduell — Virtual pad C styr spelare 1" ] || fail "after pad C came the title is '$name'"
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
[ "$name" = "Rymdduell — Virtual pad A styr spelare 2" ] || fail "with --pad-player 2 the title is '$name'"
await_pads
keys 1
sleep 0.2
keys Escape
await_exit 1 "Esc after --pad-player 2"
got=$(recorded_keys "$work/pad2.rec")
[ "$got" = "space 7 8 0 1" ] || fail "--pad-player 2: the pad and the keyboard sent '$got', not 'space 7 8 0 1'"
echo "   --pad-player 2: the pad flies ship 2 ($got), said in the title"

echo "-- a pad's press joins the game in the tick it is made in, as a key typed with it does"
# Six times a pad and the keyboard at the same moment, at moments that fall anywhere in a tick:
# each pair must join in one tick (the recording says which).
cat >"$work/together.txt" <<'PADS'
500 attach A
800 button A start 1
850 button A start 0
1000 button A a 1
1000 type 0
1040 button A a 0
1237 axis A leftx -32000
1237 type 9
1471 axis A leftx 0
1471 type 8
1713 button A a 1
1713 type 0
1760 button A a 0
1949 axis A leftx 32000
1949 type 7
2188 axis A leftx 0
2188 type 8
PADS
play_pads "$work/together.txt" --scale 1 --record "$work/together.rec"
await_pads
sleep 0.2
keys Escape
await_exit 1 "Esc after the pad and the keys together"
got=$(grep -E '^[0-9]+ ' "$work/together.rec" | tail -n +2 | paste -d' ' - - |
    awk '{ print ($1 == $3 ? "together" : "apart"), ($2 < $4 ? $2 $4 : $4 $2) }' | tr '\n' ' ')
want="together 04 together 19 together 28 together 04 together 37 together 28 "
[ "$got" = "$want" ] ||
    fail "the pad's presses and the keys typed with them: $got, not $want: $(grep -E '^[0-9]' "$work/together.rec" | tr '\n' ' ')"
echo "   six pad presses, each in the tick of the key typed with it"

echo "-- a pad plugged in: the window still sleeps through a tick, at the title and in play"
# How often the game's main thread went to sleep over two seconds (120 ticks): once a tick
# and what the drawing takes. Reading a pad every few milliseconds would take hundreds more.
echo "300 attach A" >"$work/idle.txt"
play_pads "$work/idle.txt" --scale 1
await_pads
sleep 1  # the curtain has risen: the title waits
for where in "at the title" "in play"; do
    [ "$where" = "in play" ] && keys space && sleep 0.5
    before=$(sleeps_of "$game_pid")
    sleep 2
    slept=$(($(sleeps_of "$game_pid") - before))
    [ "$slept" -lt 360 ] || fail "with a pad plugged in, $where, the game slept $slept times in 2 s, 3 a tick or more"
    echo "   $where: $slept sleeps in 2 s"
done
keys Escape
await_exit 1 "Esc with a pad at rest"
