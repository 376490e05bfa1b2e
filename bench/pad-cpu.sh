#!/usr/bin/env bash
# What a game pad plugged in costs the window: the game's processor time in per cent of one
# core and how often its main thread went to sleep a tick, over seconds at the title and in
# play (the recorded duel of tests/replays watched as a replay, so every run plays the very
# same frames), with no pad and with one of SDL's virtual pads plugged in and left alone. The
# game is the real one, started by the window tests' pad harness (tests/sdl/VirtualPadGame.cpp).
# Needs Xvfb.
#   bash bench/pad-cpu.sh              # builds build/pad-cpu (release settings) first
#   RYMD_VIRTUAL_PADS=path/to/rymd_virtual_pads RYMD_PAD_SECONDS=10 bash bench/pad-cpu.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "${RYMD_VIRTUAL_PADS:-}" ]; then
    pads=$(realpath "$RYMD_VIRTUAL_PADS")
else
    cmake -S . -B build/pad-cpu -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/pad-cpu --target rymd_virtual_pads -j "$(nproc)" >/dev/null
    pads=$PWD/build/pad-cpu/src/platform/sdl/tests/rymd_virtual_pads
fi
seconds=${RYMD_PAD_SECONDS:-10}
replay=$PWD/tests/replays/duel.rec

source tests/window/lib.sh
start_xvfb
: >"$work/no-pad.txt"
echo "100 attach A" >"$work/a-pad.txt"

printf '%-6s %-7s %8s %14s\n' where pads game% "sleeps a tick"
for where in title play; do
    for timetable in no-pad a-pad; do
        options=(--scale 1)
        [ "$where" = play ] && options+=(--replay "$replay")
        (cd "$work/run" && exec "$pads" "$work/$timetable.txt" "${options[@]}" \
            >"$work/out" 2>"$work/err" </dev/null) &
        pid=$!
        pids+=("$pid")
        sleep 1.5  # past the window's opening, the pad's coming and the title's curtain
        g0=$(cpu_used "$pid") s0=$(sleeps_of "$pid") t0=$(date +%s%N)
        sleep "$seconds"
        g1=$(cpu_used "$pid") s1=$(sleeps_of "$pid") t1=$(date +%s%N)
        kill -TERM "$pid"
        wait "$pid" || { echo "the game failed: $(cat "$work/err")" >&2; exit 1; }
        awk -v g=$((g1 - g0)) -v sl=$((s1 - s0)) -v ns=$((t1 - t0)) -v hz="$hz" \
            -v where="$where" -v pads="${timetable/-/ }" 'BEGIN {
                s = ns / 1e9
                printf "%-6s %-7s %8.2f %14.1f\n", where, pads, 100 * g / hz / s, sl / (60 * s)
            }'
    done
done
