#!/usr/bin/env bash
# Online in the window: a window joins a headless host across 127.0.0.1, says so in its
# title, says "Väntar på den andra spelaren" when the host falls silent, and a q in the window
# ends both games at the same tick with the same recording and end state.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
start_xvfb

echo "-- online: a window against a headless host"
timeout 60 "$game" --headless --host 0 --fps 120 --computer 1 --record "$work/host.rec" \
    --state "$work/host.json" 2>"$work/host.err" &
host_pid=$!
pids+=("$host_pid")
port=
for _ in $(seq 100); do
    port=$(grep -o 'UDP port [0-9]*' "$work/host.err" | grep -o '[0-9]*$' || true)
    [ -n "$port" ] && break
    sleep 0.05
done
[ -n "$port" ] || fail "the host never said its port: $(cat "$work/host.err")"
# The game itself, not the timeout around it: stopped below, and killed with the rest should
# the test fail (a timeout killed outright leaves its child running).
host_game=$(pgrep -P "$host_pid")
[ -n "$host_game" ] || fail "the host is not running: $(cat "$work/host.err")"
pids+=("$host_game")

start_game --scale 1 --join "127.0.0.1:$port" --computer 2 --stats --record "$work/win.rec" \
    --state "$work/win.json"
name=$(window_name)
case $name in
"Rymdduell — på nätet: du flyger skepp 2, datorn flyger åt dig · mellanslag fortsätter · q avslutar") ;;
*) fail "the window's title is '$name'" ;;
esac
sleep 1

# Silence: the title says so within half a second (a second allowed for a loaded machine).
kill -STOP "$host_game"
stopped=$(date +%s%N)
seen=
for _ in $(seq 40); do
    if [ "$(window_name)" = "Rymdduell — Väntar på den andra spelaren" ]; then
        seen=$((($(date +%s%N) - stopped) / 1000000))
        break
    fi
    sleep 0.025
done
kill -CONT "$host_game"
[ -n "$seen" ] || fail "no waiting notice in the title within a second of silence: '$(window_name)'"
[ "$seen" -le 1000 ] || fail "the waiting notice took $seen ms"
echo "   the waiting notice after $seen ms of silence"
back=$(date +%s%N)
for _ in $(seq 400); do
    [ "$(window_name)" = "$name" ] && break
    sleep 0.025
done
echo "   back after $((($(date +%s%N) - back) / 1000000)) ms"
[ "$(window_name)" = "$name" ] || fail "the title did not come back: '$(window_name)' $(cat "$work/host.err")"

focus
# A box throws a q away: the space bar closes one a ship may have just scored into.
for _ in 1 2 3 4 5; do
    running "$game_pid" || break
    keys space q
    sleep 0.6
done
await_exit 5 "q in the window online"
status=0
wait "$host_pid" || status=$?
[ "$status" = 0 ] || fail "the host ended with status $status: $(cat "$work/host.err")"
cmp -s "$work/host.rec" "$work/win.rec" ||
    fail "the two recordings differ: $(diff "$work/host.rec" "$work/win.rec" | head -5)"
cmp -s "$work/host.json" "$work/win.json" || fail "the two end states differ"
grep -q '"end": "terminated"' "$work/win.json" || fail "q did not end the game: $(head -c 80 "$work/win.json")"
grep -q '^online: round trip [0-9]* ms, input delay [0-9]* ticks' "$work/game.out" ||
    fail "--stats says nothing of the link: $(cat "$work/game.out")"
echo "   q ended both at tick $(grep -o '"tick": [0-9]*' "$work/win.json" | grep -o '[0-9]*$'), one recording; $(grep '^online' "$work/game.out")"
