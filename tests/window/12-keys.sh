#!/usr/bin/env bash
# Keys moved by the settings file: the title says them, they reach the game as
# the game keys they stand for (the recording proves it), the digits they left reach nothing;
# damaged lines of the file are passed over with a line each; M is kept in the file, its other
# lines as they were; --keys beats the file; --no-settings reads none and keeps nothing; F2's
# controls screen sets all eight keys, in force at once and kept.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
start_xvfb

echo "-- keys moved by the settings file reach the game as its own keys"
mkdir -p "$XDG_CONFIG_HOME/rymdduell"
settings=$XDG_CONFIG_HOME/rymdduell/settings
cat >"$settings" <<'SETTINGS'
# mine
keys 1=a,3=d,2=s,4=w,7=j,9=l,8=k,0=left
colour green
volume loud
SETTINGS
cp "$settings" "$work/settings-before"
start_game --scale 1 --record "$work/keys.rec"
name=$(window_name)
expected="Rymdduell — Spelare 1: a d s skjut w · Spelare 2: j l k skjut left · mellanslag fortsätter · q avslutar"
[ "$name" = "$expected" ] || fail "with moved keys the title is '$name', not '$expected'"
sleep 1
focus
keys space
sleep 0.3
# The moved keys, then the digits they left (nothing now) and the keypad's (nothing either).
keys a d s w j l k Left 1 3 7 0 KP_1 KP_7
keys m
sleep 0.2
keys q
await_exit 1 "q with moved keys"
got=$(recorded_keys "$work/keys.rec")
[ "$got" = "space 1 3 2 4 7 9 8 0 q" ] ||
    fail "the moved keys entered the game as '$got', not 'space 1 3 2 4 7 9 8 0 q'"
echo "   a d s w j l k Left entered the game as $got; the digits they left, nothing"
for line in "settings:3: no setting is called 'colour', passed over" \
    "settings:4: --volume must be a whole number from 0 to 100, not 'loud', passed over"; do
    grep -qF "$line" "$work/game.err" || fail "no line on standard error saying '$line': $(cat "$work/game.err")"
done
[ "$(grep -c 'passed over' "$work/game.err")" = 2 ] ||
    fail "the damaged settings were not said once each: $(cat "$work/game.err")"
echo "   the file's damaged lines, one line each on standard error"
{ cat "$work/settings-before"; echo "mute yes"; } | cmp -s - "$settings" ||
    fail "M was not kept, or the file's other lines changed: $(cat "$settings")"
echo "   M kept in the settings file, every other line as it was"

echo "-- --keys beats the file's keys line, for that run"
start_game --scale 1 --keys 1=z
name=$(window_name)
expected="Rymdduell — Spelare 1: z 3 2 skjut 4 · Spelare 2: 7 9 8 skjut 0 · mellanslag fortsätter · q avslutar"
[ "$name" = "$expected" ] || fail "with --keys 1=z the title is '$name', not '$expected'"
focus
keys Escape
await_exit 1 "Esc with --keys 1=z"
echo "   --keys 1=z: $name"

echo "-- --no-settings: the keys where they always were, the file neither read nor written"
cp "$settings" "$work/settings-kept"
start_game --scale 1 --no-settings --record "$work/plain.rec"
name=$(window_name)
expected="Rymdduell — Spelare 1: 1 3 2 skjut 4 · Spelare 2: 7 9 8 skjut 0 · mellanslag fortsätter · q avslutar"
[ "$name" = "$expected" ] || fail "with --no-settings the title is '$name'"
sleep 1
focus
keys space
sleep 0.3
keys a 1 m
sleep 0.2
keys q
await_exit 1 "q with --no-settings"
got=$(recorded_keys "$work/plain.rec")
[ "$got" = "space a 1 q" ] || fail "with --no-settings the keys entered the game as '$got'"
cmp -s "$settings" "$work/settings-kept" || fail "--no-settings wrote the settings file"
echo "   $got, the settings file untouched"

echo "-- F2's controls screen: eight keys, one refused, in force at once and kept in the file"
start_game --scale 1 --record "$work/screen.rec"
sleep 1
focus
# p is the window's (refused, asked again); then player 1 on a d s w, player 2 on the arrows,
# i and o; F2's keys never reach the game, and the game waits paused until a game key.
keys F2 p a d s w Left Right i o
sleep 0.3
name=$(window_name)
expected="Rymdduell — Spelare 1: a d s skjut w · Spelare 2: left right i skjut o · mellanslag fortsätter · q avslutar"
[ "$name" = "$expected" ] || fail "after the controls screen the title is '$name', not '$expected'"
grep -qx "keys 1=a,3=d,2=s,4=w,7=left,9=right,8=i,0=o" "$settings" ||
    fail "the controls screen's keys were not kept: $(cat "$settings")"
keys space
sleep 0.3
keys a o 1
sleep 0.2
keys q
await_exit 1 "q after the controls screen"
got=$(recorded_keys "$work/screen.rec")
[ "$got" = "space 1 0 q" ] || fail "after the controls screen the keys entered the game as '$got', not 'space 1 0 q'"
echo "   $name; kept; $got"
