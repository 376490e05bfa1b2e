#!/usr/bin/env bash
# A game recorded in the window replays exactly, headless and in the window, where the
# keyboard plays no part and the title says how to stop watching; a replay whose keys cannot
# end a wait ends there, as headless does.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
start_xvfb

echo "-- a recorded window game replays exactly, headless and in the window"
start_game --scale 1 --record "$work/duel.rec" --state "$work/duel.json" --screenshot "$work/duel.png"
focus
keys space 9
sleep 0.8
keys 8
# Both players fire for six seconds, a space now and then for the boxes of hits and
# collisions. Whether a shot hits depends on the moments the keys land; whatever happened,
# the replays below must show exactly it.
for _ in $(seq 20); do
    keys 4 0 space
    sleep 0.2
done
keys 1 7 3 space q
await_exit 2 "q with --record"
[ -s "$work/duel.rec" ] && [ -s "$work/duel.json" ] && [ -s "$work/duel.png" ] ||
    fail "the window left no recording, state or screenshot"
ls "$work"/duel.rec.tmp-* >/dev/null 2>&1 && fail "the recording's temporary file was left behind"
head -n1 "$work/duel.rec" | grep -qx 'rymdduell recording 1' || fail "the recording has no header"
timeout 20 "$game" --headless --script "$work/duel.rec" --state "$work/headless.json" \
    --screenshot "$work/headless.png" || fail "the recording does not replay headless"
cmp -s "$work/duel.json" "$work/headless.json" ||
    fail "the headless replay ends in another state: $(diff "$work/duel.json" "$work/headless.json")"
[ "$(differing_pixels "$work/duel.png" "$work/headless.png")" = 0 ] ||
    fail "the headless replay ends on another picture"
echo "   $(head -c 84 "$work/duel.json" | tr '\n' ' ')... the same headless"
start_game --scale 1 --replay "$work/duel.rec" --state "$work/replayed.json"
name=$(window_name)
expected="Rymdduell — inspelning: q eller Esc slutar"
[ "$name" = "$expected" ] || fail "during a replay the window's title is '$name', not '$expected'"
focus
keys 1 4 7 0 space  # a replay is the recording's: the keyboard plays no part
# At its own pace: as long as the game was, and a few seconds more.
await_exit $(($(awk '$1 == "end" { print $2 }' "$work/duel.rec") / 60 + 5)) "the replay's end"
cmp -s "$work/duel.json" "$work/replayed.json" ||
    fail "the window replay ends in another state: $(diff "$work/duel.json" "$work/replayed.json")"
echo "   and the same replayed in the window"

echo "-- a replay ends where no key is left to end a wait: at once, where headless ends it"
# Waits that no recorded key ends: the title of a recording with no keys at all, with no end
# line or with one far off; the box after the collision of ships left alone.
while IFS='|' read -r what lines; do
    printf "rymdduell recording 1\nclock 43200\nfps 120\n$lines" >"$work/wait.rec"
    timeout 20 "$game" --headless --script "$work/wait.rec" --state "$work/wait-headless.json" ||
        fail "$what: the recording does not play headless"
    grep -q '"end": "waiting"' "$work/wait-headless.json" ||
        fail "$what: headless does not end it waiting: $(head -c 60 "$work/wait-headless.json")"
    tick=$(sed -n 's/.*"tick": \([0-9]*\).*/\1/p' "$work/wait-headless.json")
    launch_game --scale 1 --replay "$work/wait.rec" --state "$work/wait.json"
    await_exit $((tick / 120 + 3)) "$what (tick $tick)"
    cmp -s "$work/wait.json" "$work/wait-headless.json" ||
        fail "$what: the window ends elsewhere: $(diff "$work/wait.json" "$work/wait-headless.json")"
    echo "   $what: $(head -c 44 "$work/wait.json"), as headless"
done <<'CASES'
no keys|
no keys, the end far off|end 100000\n
the title closed, then the collision's box|0 space\n
CASES
