#!/usr/bin/env bash
# --stats gives its frame figures after three seconds of play at 60 fps.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
start_xvfb

echo "-- --stats over three seconds of play at 60 fps"
start_game --scale 1 --stats --fps 60
focus
keys space
for _ in 1 2 3 4 5 6; do
    keys 1 7 space
    sleep 0.4
done
keys space q
await_exit 1 "q after --stats"
grep -E '^rymdduell: [0-9]+ frames, frame interval mean .* ms, 99th percentile .* ms, longest .* ms; [0-9]+ ticks late' \
    "$work/game.out" >/dev/null || fail "--stats printed no figures: $(cat "$work/game.out")"
echo "   $(cat "$work/game.out")"
