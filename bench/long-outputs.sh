#!/usr/bin/env bash
# The wall time and peak memory of headless runs that wait for millions of ticks with --gif
# or --wav: a still clip costs no more than the run, and the sound never sits in memory.
# Builds the optimised program in build/long-outputs first (no SDL, no tests).
#   bash bench/long-outputs.sh [PROGRAM]    # PROGRAM: measure another build instead
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
    bin=$(realpath "$1")
else
    cmake -S . -B build/long-outputs -DCMAKE_BUILD_TYPE=Release -DRYMD_BUILD_TESTS=OFF \
        -DRYMD_BUILD_SDL=OFF >/dev/null
    cmake --build build/long-outputs --target rymdduell -j 8 >/dev/null
    bin=$PWD/build/long-outputs/rymdduell
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '10000000 q\n' >still.txt                    # the title for 10 million ticks (46 hours)
printf '200 x\n400000 space\n400100 q\n' >held.txt  # the title for 400,000 ticks (1 h 51 min)

measure() {  # measure WHAT ARGUMENTS...
    local what=$1
    shift
    /usr/bin/time -f '%e %M' -o time.txt "$bin" --headless "$@" 2>err.txt && status=0 || status=$?
    read -r seconds kilobytes < <(tail -n1 time.txt)
    printf '%-42s %6s s %8s kB peak, status %s\n' "$what" "$seconds" "$kilobytes" "$status"
}

size() { [ -e "$1" ] && stat -c '%s bytes' "$1" || echo "no file"; }
measure "still title, 10M ticks, no output" --script still.txt --state s.json
measure "still title, 10M ticks, --gif" --script still.txt --gif still.gif
echo "    the clip: $(size still.gif)"
measure "still title, 10M ticks, --wav (refused)" --script still.txt --wav still.wav
echo "    the sound: $(size still.wav); $(cat err.txt)"
measure "held title, 400,100 ticks, --wav" --script held.txt --wav held.wav
echo "    the sound: $(size held.wav)"
