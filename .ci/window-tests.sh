#!/usr/bin/env bash
# The window front end as a player meets it, on virtual X displays: every scenario in
# tests/window (the title and keys, the ways out, pause and help, game pads, zoom, replays,
# the computer, both ways of presenting, sound ...), each in a process and on a display of its
# own. All of them run even when one fails; the failed ones are named at the end, and the
# status is then 1. Needs Xvfb, xdotool, ImageMagick and libX11; run by scripts/test.sh, and
# so by .ci/run. One scenario alone: bash tests/window/05-pads.sh (same RYMDDUELL).
#   RYMDDUELL=build/dev/rymdduell bash .ci/window-tests.sh [SCENARIO ...]
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/window/lib.sh

# Resolved once, so no scenario builds anything: the game, the close-request helper and the
# game with virtual pads.
find_game
find_close_request
find_pads
export RYMDDUELL=$game RYMD_SEND_CLOSE_REQUEST=$close_request RYMD_VIRTUAL_PADS=$pads

if [ $# -gt 0 ]; then
    scenarios=()
    for name in "$@"; do scenarios+=(tests/window/[0-9]*"$name"*.sh); done
else
    scenarios=(tests/window/[0-9]*.sh)
fi
passed=0
failed=()
for scenario in "${scenarios[@]}"; do
    name=$(basename "$scenario" .sh)
    echo "== $name"
    if bash "$scenario"; then
        passed=$((passed + 1))
    else
        failed+=("$name")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "-- window tests FAILED: ${failed[*]}"
fi
echo "-- window tests: $passed passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
