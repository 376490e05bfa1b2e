#!/usr/bin/env bash
# Sound: SDL's dummy driver plays a game to its end, M is the window's and never a key, and no
# audio device is silence, said only with --stats.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
start_xvfb

echo "-- sound: SDL's dummy driver plays a game to its end; M is the window's, never a key"
SDL_AUDIODRIVER=dummy start_game --scale 1 --stats --replay "$repo/tests/replays/scoring-hit.rec" \
    --state "$work/sound.json"
focus
keys m M m  # sound off, on and off while the bang and the box play
await_exit 10 "a replay with the dummy audio driver"
grep -Eq '^sound: dummy, 48000 Hz, [0-9]+-sample buffers$' "$work/game.out" ||
    fail "--stats with the dummy audio driver says: $(cat "$work/game.out")"
[ ! -s "$work/game.err" ] || fail "the dummy audio driver: standard error: $(cat "$work/game.err")"
timeout 10 "$game" --headless --script "$repo/tests/replays/scoring-hit.rec" --state "$work/sound-headless.json"
cmp -s "$work/sound.json" "$work/sound-headless.json" || fail "with sound the replay ends elsewhere"
echo "   $(grep '^sound' "$work/game.out")"
SDL_AUDIODRIVER=dummy start_game --scale 1 --mute --volume 30 --record "$work/m.rec"
focus
keys space m 4 M
sleep 0.3
keys q
await_exit 2 "q after M"
[ "$(grep -Ec '^[0-9]+ [mM]$' "$work/m.rec")" = 0 ] || fail "M reached the game: $(cat "$work/m.rec")"
grep -Eq '^[0-9]+ 4$' "$work/m.rec" || fail "the 4 between the Ms was lost: $(cat "$work/m.rec")"

echo "-- sound: no audio device is silence, said only with --stats"
SDL_AUDIODRIVER=no-such-driver start_game --scale 1 --stats
focus
keys space 4 0
sleep 0.5
keys q
await_exit 2 "q without an audio device"
grep -q '^sound: none' "$work/game.out" || fail "--stats without sound says: $(cat "$work/game.out")"
[ ! -s "$work/game.err" ] || fail "no audio device: standard error: $(cat "$work/game.err")"
echo "   $(grep '^sound' "$work/game.out")"
SDL_AUDIODRIVER=no-such-driver start_game --scale 1
kill -TERM "$game_pid"
await_exit 2 "SIGTERM without an audio device or --stats"
[ ! -s "$work/game.out" ] && [ ! -s "$work/game.err" ] ||
    fail "no audio device without --stats said: $(cat "$work/game.out" "$work/game.err")"
