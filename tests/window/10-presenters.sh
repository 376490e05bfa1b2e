#!/usr/bin/env bash
# Both ways of presenting, 1x to 3x, after a resize and after an expose, show the headless
# picture exactly; --present auto takes the window surface where OpenGL draws on the processor.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_game
# Large enough for 3x, 1920 x 1440.
start_xvfb 2048x1536

echo "-- both ways of presenting, 1x to 3x, after a resize and after an expose: the headless picture exactly"
# The recorded duel up to its first score box, which then waits for a space that never comes:
# a picture that stays, reached through some 1,500 ticks of play, each frame drawn where it
# changed. At 240 ticks a second it is there in about seven seconds. A replay ends once its
# keys can no longer end a wait, so a 1 a minute later keeps it waiting there till then (the
# box throws it away).
awk '/^fps/ { print "fps 240"; next } /^end/ { next }
     $1 + 0 >= 1400 && $2 == "space" { exit } { print }' "$repo/tests/replays/duel.rec" >"$work/box.rec"
last_key=$(grep -E '^[0-9]' "$work/box.rec" | tail -n1 | cut -d' ' -f1)
echo "$((last_key + 240 * 60)) 1" >>"$work/box.rec"
echo "end $((last_key + 240 * 61))" >>"$work/box.rec"
timeout 20 "$game" --headless --script "$work/box.rec" --state "$work/box.json" \
    --screenshot "$work/box.png" || fail "the box recording does not play headless"
grep -q '"end": "waiting"' "$work/box.json" || fail "the box recording does not end at a box"

# The headless picture at a whole zoom, placed at x, y on black the size of the window.
expected_picture() {  # expected_picture ZOOM WIDTH HEIGHT X Y OUT
    convert -size "${2}x${3}" xc:black \( "$work/box.png" -filter point -resize "${1}00%" \) \
        -geometry "+$4+$5" -composite "$6"
}
# Waits up to 30 s for the window to show exactly the picture expected, size and all.
await_picture() {  # await_picture EXPECTED WHAT
    local size
    size=$(identify -format '%wx%h' "$1")
    for _ in $(seq 60); do
        snapshot "$work/shown.png"
        if [ "$(identify -format '%wx%h' "$work/shown.png")" = "$size" ] &&
            [ "$(differing_pixels "$work/shown.png" "$1")" = 0 ]; then
            echo "   $2: pixel for pixel"
            return
        fi
        sleep 0.5
    done
    fail "$2: the window shows $(identify -format '%wx%h' "$work/shown.png"), differing from the expected $size in $(differing_pixels "$work/shown.png" "$1") pixels"
}

for way in surface renderer; do
    for zoom in 1 2 3; do
        start_game --scale "$zoom" --present "$way" --stats --replay "$work/box.rec"
        expected_picture "$zoom" $((640 * zoom)) $((480 * zoom)) 0 0 "$work/want.png"
        await_picture "$work/want.png" "--present $way at ${zoom}x, in play"
        if [ "$zoom" = 1 ]; then
            timeout 5 xdotool windowmove --sync "$window" 0 0 || fail "cannot move the window"
            # Bordered at 1x, then at 2x: the picture centred, every border pixel black.
            timeout 5 xdotool windowsize --sync "$window" 1000 800 || fail "cannot resize the window"
            expected_picture 1 1000 800 180 160 "$work/want.png"
            await_picture "$work/want.png" "--present $way resized to 1000 x 800"
            unmap_window
            map_window
            await_picture "$work/want.png" "--present $way uncovered (unmapped and mapped again)"
            timeout 5 xdotool windowsize --sync "$window" 1400 1000 || fail "cannot resize the window"
            expected_picture 2 1400 1000 60 20 "$work/want.png"
            await_picture "$work/want.png" "--present $way resized to 1400 x 1000"
        fi
        kill -TERM "$game_pid"
        await_exit 2 "SIGTERM, --present $way at ${zoom}x"
        [ ! -s "$work/game.err" ] || fail "--present $way: standard error: $(cat "$work/game.err")"
        case $way in
            surface) through="the window surface" ;;
            renderer) through="the renderer (opengl" ;;
        esac
        grep -qF "; presented through $through" "$work/game.out" ||
            fail "--present $way: --stats says $(cat "$work/game.out")"
    done
done

echo "-- --present auto: the window surface where OpenGL draws on the processor"
start_game --scale 1 --stats
kill -TERM "$game_pid"
await_exit 2 "SIGTERM, --present auto"
grep -q 'presented through the window surface$' "$work/game.out" ||
    fail "--present auto on Xvfb: --stats says $(cat "$work/game.out")"
echo "   $(sed 's/.*; presented/presented/' "$work/game.out")"
