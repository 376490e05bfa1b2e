#!/usr/bin/env bash
# Instructions per game frame: the recorded duel (bench/duel.keys) played headless for 2,000
# frames under callgrind, less the same program stopped before its first frame, so that
# start-up, loading and writing nothing are not counted. Builds the release program in
# build/bench unless RYMDDUELL names one.
#   bash bench/instructions.sh            -> "instructions per frame: N"
# A figure to watch, not a goal: what we hold is a frame's time and headless frames a second
# (bench/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

frames=2000
if [ -z "${RYMDDUELL:-}" ]; then
    cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DRYMD_BUILD_TESTS=OFF \
        -DRYMD_BUILD_SDL=OFF -DRYMD_BUILD_BENCH=ON >/dev/null
    cmake --build build/bench --target rymdduell -j "$(nproc)" >/dev/null
    RYMDDUELL=build/bench/rymdduell
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Total instructions of one headless run of N frames, checked to have played all N.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out.$1" \
        "$RYMDDUELL" --headless --script bench/duel.keys --frames "$1" \
        --state "$work/state.$1.json" 2>"$work/log.$1"
    grep -q "\"end\": \"frames\", \"frames\": $1," "$work/state.$1.json" || {
        echo "the duel did not play $1 frames:" >&2
        head -c 200 "$work/state.$1.json" >&2
        exit 1
    }
    sed -n 's/^summary: *//p' "$work/out.$1"
}

base=$(instructions 0)
full=$(instructions "$frames")
per=$(((full - base) / frames))
echo "start-up: $base instructions; $frames frames: $full instructions"
echo "instructions per frame: $per"
