#!/usr/bin/env bash
# What showing the window costs the processor where OpenGL draws on it (Mesa's llvmpipe under
# Xvfb, as on machines without a working GPU driver): the game and the X server together, in
# per cent of one core, over seconds of play at 60 fps, the surface way and the renderer way
# side by side at 1x, 2x and 3x; and the 99th percentile of the frame interval that --stats
# gives. Play is the recorded duel of tests/replays, watched as a replay, so every run plays
# the very same frames. Needs Xvfb.
#   bash bench/present-cpu.sh            # builds build/present-cpu (release settings) first
#   RYMDDUELL=path/to/rymdduell RYMD_PRESENT_SECONDS=10 bash bench/present-cpu.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "${RYMDDUELL:-}" ]; then
    game=$(realpath "$RYMDDUELL")
else
    cmake -S . -B build/present-cpu -DCMAKE_BUILD_TYPE=Release -DRYMD_BUILD_TESTS=OFF >/dev/null
    cmake --build build/present-cpu --target rymdduell -j "$(nproc)" >/dev/null
    game=$PWD/build/present-cpu/rymdduell
fi
seconds=${RYMD_PRESENT_SECONDS:-10}
replay=$PWD/tests/replays/duel.rec

source tests/window/lib.sh
# Large enough for 3x, 1920 x 1440.
start_xvfb 2048x1536
xvfb=$xvfb_pid
now() { date +%s%N; }

printf '%-5s %-9s %8s %8s %8s %10s  %s\n' zoom way game% xvfb% total% "p99 ms" "presented through"
for scale in 1 2 3; do
    for way in surface renderer; do
        "$game" --replay "$replay" --scale "$scale" --present "$way" --stats \
            >"$work/stats" 2>"$work/err" </dev/null &
        pid=$!
        pids+=("$pid")
        sleep 1.5  # past the window's opening and the title
        g0=$(cpu_used "$pid") x0=$(cpu_used "$xvfb") t0=$(now)
        sleep "$seconds"
        g1=$(cpu_used "$pid") x1=$(cpu_used "$xvfb") t1=$(now)
        kill -TERM "$pid"
        wait "$pid" || { echo "the game failed: $(cat "$work/err")" >&2; exit 1; }
        p99=$(sed -n 's/.*99th percentile \([0-9.]*\) ms.*/\1/p' "$work/stats")
        through=$(sed -n 's/.*presented through //p' "$work/stats")
        awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v ns=$((t1 - t0)) -v hz="$hz" \
            -v zoom="${scale}x" -v way="$way" -v p99="$p99" -v through="$through" 'BEGIN {
                s = ns / 1e9
                printf "%-5s %-9s %8.2f %8.2f %8.2f %10s  %s\n", zoom, way, 100 * g / hz / s,
                    100 * x / hz / s, 100 * (g + x) / hz / s, p99, through
            }'
    done
done
