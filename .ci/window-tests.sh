#!/usr/bin/env bash
# The window front end as a player meets it, on a virtual X display: the title picture
# matches the headless one pixel for pixel (1:1 and 2x), F12 saves that same picture, keys
# reach the game, a zoom too large for the screen is lowered, and every way out (q, closing the
# window, another program destroying it, SIGTERM, SIGINT) ends it with status 0 at once. Also:
# no display, or a video driver that shows nothing, gives one line and status 1. Needs Xvfb,
# xdotool, ImageMagick and libX11; run by scripts/test.sh, and so by .ci/run.
set -euo pipefail
cd "$(dirname "$0")/.."

# The program under test: RYMDDUELL when given (scripts/test.sh gives its dev build), else the
# release build, brought up to date first.
if [ -n "${RYMDDUELL:-}" ]; then
    game=$(realpath "$RYMDDUELL")
else
    cmake --preset release >/dev/null
    cmake --build --preset release >/dev/null
    game=$PWD/build/release/rymdduell
fi

work=$(mktemp -d)
mkdir "$work/run"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "window test FAILED: $*" >&2
    for log in "$work"/game.err "$work"/xvfb.log; do
        [ -s "$log" ] && sed "s|^|  ${log##*/}: |" "$log" >&2
    done
    exit 1
}

# True while the process runs; an exited child waiting to be reaped counts as gone.
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

# With the environment changed as given, the game must refuse at once: status 1 within 5 s,
# one line on standard error naming --headless, nothing on standard output.
expect_no_window() {
    local what=$1 status=0
    shift
    env "$@" timeout -k 1 5 "$game" >"$work/none.out" 2>"$work/none.err" </dev/null || status=$?
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "$what: the game did not stop in 5 s"
    [ "$status" -eq 1 ] || fail "$what: the exit status is $status, not 1"
    [ "$(wc -l <"$work/none.err")" -eq 1 ] || fail "$what: not one line: $(cat "$work/none.err")"
    grep -q -- '--headless' "$work/none.err" || fail "$what: the message names no --headless"
    [ ! -s "$work/none.out" ] || fail "$what: something went to standard output"
    echo "   $what: $(cat "$work/none.err")"
}

echo "-- no display: one line, status 1"
expect_no_window "no display" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
# Empty is as good as unset; SDL itself would then probe Wayland (which complains in a line of
# its own without XDG_RUNTIME_DIR) and settle on a driver that shows nothing.
expect_no_window "no display, SDL_VIDEODRIVER empty" -u DISPLAY -u WAYLAND_DISPLAY \
    -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=

# Xvfb picks a free display itself, so parallel runs on one machine cannot collide.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start within 5 s"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
echo "-- Xvfb on $DISPLAY"

echo "-- video drivers that show nothing, even with a display: one line, status 1"
expect_no_window "SDL_VIDEODRIVER=dummy" SDL_VIDEODRIVER=dummy
expect_no_window "SDL_VIDEODRIVER=offscreen" SDL_VIDEODRIVER=offscreen

c++ -std=c++20 -O1 -o "$work/send-close-request" tests/sdl/SendCloseRequest.cpp -lX11 ||
    fail "cannot build the close-request helper (libx11-dev missing?)"

game_pid=""
window=""
start_game() {
    # In a folder of its own, where F12 puts its screenshots.
    (cd "$work/run" && exec "$game" "$@" >"$work/game.out" 2>"$work/game.err" </dev/null) &
    game_pid=$!
    pids+=("$game_pid")
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Rymdduell' 2>/dev/null |
        head -n1) || true
    [ -n "$window" ] || fail "no window appeared within 10 s (rymdduell $*)"
}

# The game must end with status 0 within $1 seconds of being asked to.
await_exit() {
    local limit=$1 what=$2 start status=0
    start=$(date +%s%N)
    while running "$game_pid"; do
        if [ $(($(date +%s%N) - start)) -gt $((limit * 1000000000)) ]; then
            fail "$what: still running after $limit s"
        fi
        sleep 0.02
    done
    wait "$game_pid" || status=$?
    [ "$status" -eq 0 ] || fail "$what: exit status $status, not 0"
    echo "   $what: status 0 after $((($(date +%s%N) - start) / 1000000)) ms"
}

window_size() { timeout 5 xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
snapshot() { timeout 10 import -window "$window" "$1" || fail "cannot take a screenshot of the window"; }
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
keys() { timeout 10 xdotool key --clearmodifiers --delay 40 "$@" || fail "cannot type $*"; }
focus() { timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"; }

timeout 10 "$game" --headless --screenshot "$work/title.png" || fail "the headless title screenshot failed"
convert "$work/title.png" -filter point -resize 200% "$work/title-2x.png"

echo "-- play: title, keys of both players, Shift+q, q"
start_game --scale 1
name=$(xdotool getwindowname "$window")
expected="Rymdduell — player 1: 1 3 2 fire 4 · player 2: 7 9 8 fire 0 · space continues · q quits"
[ "$name" = "$expected" ] || fail "window title is '$name'"
sleep 1  # the curtain rises in 22 ticks; then the title waits for the space bar
snapshot "$work/window-title.png"
size=$(identify -format '%wx%h' "$work/window-title.png")
[ "$size" = 640x480 ] || fail "with --scale 1 the window is $size, not 640x480"
diff=$(differing_pixels "$work/window-title.png" "$work/title.png")
[ "$diff" = 0 ] || fail "the window's title differs from the headless one in $diff pixels"
echo "   title: pixel for pixel the headless picture"

focus
keys F12
sleep 0.3
shots=("$work"/run/rymdduell-*.png)
[ -f "${shots[0]}" ] || fail "F12 saved no rymdduell-*.png"
[ "$(differing_pixels "${shots[0]}" "$work/title.png")" = 0 ] ||
    fail "the F12 screenshot is not the picture at 640 x 480"
name=$(xdotool getwindowname "$window")
[ "$name" = "Rymdduell — saved ${shots[0]##*/}" ] || fail "after F12 the title is '$name'"
echo "   F12: ${shots[0]##*/}, the title picture exactly, named in the title"

keys F9
clip=""
for _ in $(seq 50); do
    clips=("$work"/run/rymdduell-*.gif)
    [ -f "${clips[0]}" ] && clip=${clips[0]} && break
    sleep 0.1
done
[ -n "$clip" ] || fail "F9 saved no rymdduell-*.gif within 5 s"
sleep 0.2
name=$(xdotool getwindowname "$window")
[ "$name" = "Rymdduell — saved ${clip##*/}" ] || fail "after F9 the title is '$name'"
convert "$clip" -coalesce "$work/clip-%04d.png"
last=$(ls "$work"/clip-*.png | tail -n1)
[ "$(differing_pixels "$last" "$work/title.png")" = 0 ] ||
    fail "the F9 clip does not end on the picture shown when F9 was pressed"
echo "   F9: ${clip##*/}, $(ls "$work"/clip-*.png | wc -l) frames, ending on the title picture"

keys space
sleep 0.3
snapshot "$work/window-game.png"
[ "$(differing_pixels "$work/window-game.png" "$work/title.png")" != 0 ] ||
    fail "the space bar did not start the game"
keys 1 3 4 7 9 0 2 8 KP_1 KP_3 KP_7 KP_9 KP_4 KP_0 shift+1 shift+7
keys shift+q
sleep 0.3
running "$game_pid" || fail "Shift+q (Q) ended the game; only q may"
# A hit may have opened a message box by now, which only the space bar closes; in play the
# space bar does nothing.
keys space
sleep 0.1
keys q
await_exit 1 "q"

echo "-- close request, as a window manager's close button sends it"
start_game --scale 1
sleep 0.3
timeout 5 "$work/send-close-request" "$window" || fail "cannot send the close request"
await_exit 1 "window closed"

echo "-- Esc leaves from anywhere: at the title, in play, in a box"
start_game --scale 1
sleep 0.5
focus
keys Escape
await_exit 1 "Esc at the title"
start_game --scale 1 --state "$work/esc.json"
focus
keys space
sleep 0.3
keys 1 Escape
await_exit 1 "Esc in play"
# Untouched, the ships fly apart, meet round the edges and collide: the box that follows
# waits for the space bar at a frame headless knows.
printf '0 space\n' >"$work/collide.txt"
timeout 10 "$game" --headless --script "$work/collide.txt" --state "$work/collide.json" ||
    fail "the collision does not play headless"
box_frames=$(sed -n 's/.*"frames": \([0-9]*\).*/\1/p' "$work/collide.json")
start_game --scale 1 --fps 120 --state "$work/esc.json"
focus
keys space
sleep 3
keys Escape
await_exit 1 "Esc in a box"
grep -q "\"end\": \"closed\", \"frames\": $box_frames," "$work/esc.json" ||
    fail "Esc in a box: the game was not waiting in the box at frame $box_frames: $(head -c 60 "$work/esc.json")"

echo "-- pause and help: over the picture, never in a screenshot, erased after"
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
for way in surface renderer; do
    rm -f "$work"/run/rymdduell-*.png
    start_game --scale 1 --present "$way"
    sleep 1
    focus
    for overlay in p F1; do
        keys "$overlay"
        sleep 0.3
        snapshot "$work/overlay.png"
        [ "$(differing_pixels "$work/overlay.png" "$work/title.png")" != 0 ] ||
            fail "--present $way: $overlay shows nothing over the title"
    done
    keys F12
    sleep 0.3
    shots=("$work"/run/rymdduell-*.png)
    [ -f "${shots[0]}" ] || fail "--present $way: F12 saved nothing while paused with the help up"
    [ "$(differing_pixels "${shots[0]}" "$work/title.png")" = 0 ] ||
        fail "--present $way: the F12 screenshot holds the help or \"Paus\""
    keys F1 p
    sleep 0.3
    snapshot "$work/overlay.png"
    [ "$(differing_pixels "$work/overlay.png" "$work/title.png")" = 0 ] ||
        fail "--present $way: the help and \"Paus\" were not erased: $(differing_pixels "$work/overlay.png" "$work/title.png") pixels"
    echo "   --present $way: shown over the title, not in F12's picture, gone again"
    keys Escape
    await_exit 1 "Esc after the help, --present $way"
done

# Leaving the window pauses a game of people, and only a game key goes on (also reaching the
# game: the title takes no 1, so the title stays).
start_game --scale 1
sleep 1
focus
timeout 5 xdotool windowunmap --sync "$window" || fail "cannot unmap the window"
timeout 5 xdotool windowmap --sync "$window" || fail "cannot map the window"
focus
sleep 0.3
snapshot "$work/overlay.png"
[ "$(differing_pixels "$work/overlay.png" "$work/title.png")" != 0 ] ||
    fail "losing the focus did not pause the game"
keys x shift+q
sleep 0.5
snapshot "$work/overlay.png"
[ "$(differing_pixels "$work/overlay.png" "$work/title.png")" != 0 ] ||
    fail "a key the game does not take ended the pause"
keys 1
sleep 0.3
snapshot "$work/overlay.png"
[ "$(differing_pixels "$work/overlay.png" "$work/title.png")" = 0 ] || fail "a game key did not end the pause"
echo "   losing the focus pauses; x and Q leave the pause, 1 ends it"
keys Escape
await_exit 1 "Esc after the focus pause"

# In play the ships never stand still: a pause that holds the ticks shows one picture, and the
# game's tick count leaves the paused seconds out.
began=$(date +%s%N)
start_game --scale 1 --state "$work/paused.json"
focus
keys space
sleep 0.5
keys p
sleep 0.5
snapshot "$work/paused-1.png"
before=$(cpu_ticks)
sleep 10
after=$(cpu_ticks)
snapshot "$work/paused-2.png"
[ "$(differing_pixels "$work/paused-1.png" "$work/paused-2.png")" = 0 ] ||
    fail "the paused game went on moving"
keys p
sleep 0.5
keys Escape
await_exit 1 "Esc after a pause"
ended=$(date +%s%N)
tick=$(sed -n 's/.*"tick": \([0-9]*\).*/\1/p' "$work/paused.json")
[ $((tick * 1000 / 60)) -lt $(((ended - began) / 1000000 - 8000)) ] ||
    fail "the pause did not hold the ticks: tick $tick after $(((ended - began) / 1000000)) ms, 10 s of them paused"
cpu_per_mille=$(((after - before) * 1000 / (10 * hz)))
[ "$cpu_per_mille" -lt 10 ] || fail "paused, the game took $((cpu_per_mille / 10)).$((cpu_per_mille % 10)) % of a core"
echo "   paused 10 s: $((after - before)) of $((10 * hz)) clock ticks of a core ($((cpu_per_mille / 10)).$((cpu_per_mille % 10)) %), the picture still, tick $tick at the end"

echo "-- game pads: virtual ones plugged in, moved, pressed and unplugged while the game runs"
# The real game with SDL's virtual game controllers on a timetable (tests/sdl/VirtualPadGame.cpp):
# what reached the game is in its recording, which must then replay to the same end.
pads=${RYMD_VIRTUAL_PADS:-$(dirname "$game")/src/platform/sdl/tests/rymd_virtual_pads}
if [ ! -x "$pads" ]; then
    cmake --preset dev >/dev/null
    cmake --build --preset dev --target rymd_virtual_pads >/dev/null
    pads=$PWD/build/dev/src/platform/sdl/tests/rymd_virtual_pads
fi
# play_pads TIMETABLE OPTIONS...: runs until the timetable is done, then Esc.
play_pads() {
    local timetable=$1
    shift
    (cd "$work/run" && exec "$pads" "$timetable" "$@" >"$work/game.out" 2>"$work/game.err" </dev/null) &
    game_pid=$!
    pids+=("$game_pid")
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Rymdduell' 2>/dev/null |
        head -n1) || true
    [ -n "$window" ] || fail "no window appeared within 10 s (virtual pads $*)"
    focus
}
await_pads() {
    for _ in $(seq 150); do
        grep -q '^pads done$' "$work/game.out" && return
        sleep 0.1
    done
    fail "the pads' timetable did not finish within 15 s"
}
recorded_keys() { grep -E '^[0-9]+ ' "$1" | cut -d' ' -f2 | tr '\n' ' ' | sed 's/ $//'; }

# Pad A flies ship 1 and starts the game with Start; pad B, plugged in later, flies ship 2; A
# is unplugged while turning (nothing more is sent: ship 1 turns on) and C, plugged in after,
# takes ship 1. A resting or barely touched stick sends nothing.
cat >"$work/pads.txt" <<'PADS'
1000 attach A
1200 button A start 1
1250 button A start 0
1400 axis A leftx 3000
1500 axis A leftx -30000
1600 axis A leftx -12000
1700 axis A leftx 0
1800 button A a 1
1900 button A a 0
2000 attach B
2200 button B right 1
2300 button B right 0
2400 axis B righttrigger 32767
2500 axis B righttrigger -32768
2600 axis B leftx -9000
2700 axis A leftx 32000
2800 detach A
3000 attach C
3200 button C left 1
3300 button C left 0
PADS
play_pads "$work/pads.txt" --scale 1 --record "$work/pads.rec" --state "$work/pads.json"
await_pads
name=$(xdotool getwindowname "$window")
[ "$name" = "Rymdduell — Virtual pad C flies ship 1" ] || fail "after pad C came the title is '$name'"
keys Escape
await_exit 1 "Esc after the pads"
got=$(recorded_keys "$work/pads.rec")
[ "$got" = "space 1 2 4 9 8 0 3 1 2" ] || fail "the pads sent '$got', not 'space 1 2 4 9 8 0 3 1 2'"
timeout 20 "$game" --headless --script "$work/pads.rec" --state "$work/pads-headless.json" ||
    fail "the pads' recording does not replay headless"
# Esc closed the window where the replay reaches the recording's end: the rest must agree.
sed 's/"end": "[a-z]*", //' "$work/pads.json" >"$work/pads-state.json"
sed 's/"end": "[a-z]*", //' "$work/pads-headless.json" >"$work/pads-headless-state.json"
cmp -s "$work/pads-state.json" "$work/pads-headless-state.json" ||
    fail "the pads' game replays to another state: $(diff "$work/pads.json" "$work/pads-headless.json")"
echo "   three pads came and went: $got, the same headless"

# One pad and the keyboard: --pad-player 2 gives the pad ship 2 and leaves ship 1 the keys.
cat >"$work/pad2.txt" <<'PADS'
1000 attach A
1300 button A start 1
1350 button A start 0
1600 axis A leftx -32768
1700 axis A leftx 0
1800 button A a 1
1850 button A a 0
PADS
play_pads "$work/pad2.txt" --scale 1 --pad-player 2 --record "$work/pad2.rec"
sleep 1.2
name=$(xdotool getwindowname "$window")
[ "$name" = "Rymdduell — Virtual pad A flies ship 2" ] || fail "with --pad-player 2 the title is '$name'"
await_pads
keys 1
sleep 0.2
keys Escape
await_exit 1 "Esc after --pad-player 2"
got=$(recorded_keys "$work/pad2.rec")
[ "$got" = "space 7 8 0 1" ] || fail "--pad-player 2: the pad and the keyboard sent '$got', not 'space 7 8 0 1'"
echo "   --pad-player 2: the pad flies ship 2 ($got), said in the title"

echo "-- another program destroys the window: at the title, in play, minimised"
for when in title play minimised; do
    start_game --scale 1
    sleep 0.3
    case $when in
        play) focus && keys space && sleep 0.3 ;;
        minimised) timeout 5 xdotool windowunmap --sync "$window" || fail "cannot unmap the window" ;;
    esac
    timeout 5 xdotool windowclose "$window" || fail "cannot destroy the window"
    await_exit 1 "window destroyed ($when)"
    [ ! -s "$work/game.err" ] || fail "window destroyed ($when): standard error: $(head -c 300 "$work/game.err")"
done

echo "-- SDL_VIDEODRIVER empty counts as not set: the window opens"
SDL_VIDEODRIVER= start_game --scale 1
tr '\0' '\n' <"/proc/$game_pid/environ" | grep -qx 'SDL_VIDEODRIVER=' ||
    fail "the game was started without SDL_VIDEODRIVER set empty"
kill -TERM "$game_pid"
await_exit 1 "SIGTERM with SDL_VIDEODRIVER empty"
[ ! -s "$work/game.err" ] || fail "SDL_VIDEODRIVER empty: standard error: $(cat "$work/game.err")"

echo "-- --scale 3 on a 1280 x 1024 screen: lowered to 2, said in one line"
start_game --scale 3
size=$(window_size)
[ "$size" = 1280x960 ] || fail "--scale 3 on a 1280x1024 screen made a window of $size, not 1280x960"
kill -TERM "$game_pid"
await_exit 1 "SIGTERM after --scale 3"
[ "$(wc -l <"$work/game.err")" -eq 1 ] &&
    grep -qx 'rymdduell: --scale 3 does not fit the screen (1280 x 1024 usable); using 2' "$work/game.err" ||
    fail "--scale 3 lowered without the one line saying so: $(cat "$work/game.err")"
echo "   $(cat "$work/game.err")"

echo "-- SIGTERM, after checking the 2x picture"
start_game --scale 2
size=$(window_size)
[ "$size" = 1280x960 ] || fail "--scale 2 made a window of $size, not 1280x960"
sleep 1
snapshot "$work/window-2x.png"
diff=$(differing_pixels "$work/window-2x.png" "$work/title-2x.png")
[ "$diff" = 0 ] || fail "the 2x window differs from the headless title at 2x in $diff pixels"
echo "   title at 2x: every pixel a sharp 2 x 2 block"
kill -TERM "$game_pid"
await_exit 1 "SIGTERM"
[ ! -s "$work/game.err" ] || fail "--scale 2, which fits, gave a message: $(cat "$work/game.err")"

echo "-- SIGINT, as Ctrl+C in a terminal sends it"
# Without job control a shell starts background jobs with SIGINT ignored; a player's terminal
# does not, so neither do we here.
set -m
start_game --scale 1
set +m
sleep 0.3
kill -INT "$game_pid"
await_exit 1 "SIGINT"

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
focus
keys 1 4 7 0 space  # a replay is the recording's: the keyboard plays no part
# At its own pace: as long as the game was, and a few seconds more.
await_exit $(($(awk '$1 == "end" { print $2 }' "$work/duel.rec") / 60 + 5)) "the replay's end"
cmp -s "$work/duel.json" "$work/replayed.json" ||
    fail "the window replay ends in another state: $(diff "$work/duel.json" "$work/replayed.json")"
echo "   and the same replayed in the window"

echo "-- the computer in the window: said in the title, its keys recorded, replayed without it"
for seating in "2 easy" "both hard" "2 auto"; do
    set -- $seating
    start_game --scale 1 --fps 120 --computer "$1" --level "$2" --record "$work/pilot.rec" \
        --state "$work/pilot.json" --screenshot "$work/pilot.png"
    name=$(xdotool getwindowname "$window")
    case $1 in
    2) # An auto level names where it stands; it starts at normal.
        shown=$2
        [ "$2" = auto ] && shown="auto: normal"
        expected="Rymdduell — player 1: you, 1 3 2 fire 4 · player 2: the computer ($shown) · space continues · q quits" ;;
    *) expected="Rymdduell — the computer flies both ships (hard) · space continues · q quits" ;;
    esac
    [ "$name" = "$expected" ] || fail "the window's title is '$name', not '$expected'"
    focus
    [ "$1" = 2 ] && keys space 1
    sleep 5  # a demonstration closes the title itself after two seconds
    # A box throws a q away: the space bar closes one the computer may have just scored into.
    for _ in 1 2 3 4 5; do
        running "$game_pid" || break
        keys space q
        sleep 0.6
    done
    await_exit 2 "q with --computer $seating"
    grep -Eq '^[0-9]+ [7980]$' "$work/pilot.rec" || fail "the computer's keys were not recorded"
    timeout 20 "$game" --headless --script "$work/pilot.rec" --state "$work/pilot-headless.json" \
        --screenshot "$work/pilot-headless.png" || fail "the pilot's recording does not replay headless"
    cmp -s "$work/pilot.json" "$work/pilot-headless.json" ||
        fail "--computer $seating replays to another state: $(diff "$work/pilot.json" "$work/pilot-headless.json")"
    [ "$(differing_pixels "$work/pilot.png" "$work/pilot-headless.png")" = 0 ] ||
        fail "--computer $seating replays to another picture"
    echo "   --computer $seating: $(grep -c '^[0-9]' "$work/pilot.rec") keys, the same headless without it"
done

echo "-- both ways of presenting, 1x to 3x, after a resize and after an expose: the headless picture exactly"
# A display large enough for 3x (1920 x 1440) beside the first.
Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp 3>"$work/display-large" \
    >"$work/xvfb-large.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display-large" ] && break
    sleep 0.05
done
[ -s "$work/display-large" ] || fail "the large Xvfb did not start within 5 s"
DISPLAY=":$(head -n1 "$work/display-large")"
# The recorded duel up to its first score box, which then waits for a space that never comes:
# a picture that stays, reached through some 1,500 ticks of play, each frame drawn where it
# changed. At 240 ticks a second it is there in about seven seconds.
awk '/^fps/ { print "fps 240"; next } /^end/ { next }
     $1 + 0 >= 1400 && $2 == "space" { exit } { print }' tests/replays/duel.rec >"$work/box.rec"
echo "end $(($(grep -E '^[0-9]' "$work/box.rec" | tail -n1 | cut -d' ' -f1) + 240 * 60))" \
    >>"$work/box.rec"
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
            timeout 5 xdotool windowunmap --sync "$window" || fail "cannot unmap the window"
            timeout 5 xdotool windowmap --sync "$window" || fail "cannot map the window"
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

echo "-- sound: SDL's dummy driver plays a game to its end; M is the window's, never a key"
SDL_AUDIODRIVER=dummy start_game --scale 1 --stats --replay "$PWD/tests/replays/scoring-hit.rec" \
    --state "$work/sound.json"
focus
keys m M m  # sound off, on and off while the bang and the box play
await_exit 10 "a replay with the dummy audio driver"
grep -Eq '^sound: dummy, 48000 Hz, [0-9]+-sample buffers$' "$work/game.out" ||
    fail "--stats with the dummy audio driver says: $(cat "$work/game.out")"
[ ! -s "$work/game.err" ] || fail "the dummy audio driver: standard error: $(cat "$work/game.err")"
timeout 10 "$game" --headless --script tests/replays/scoring-hit.rec --state "$work/sound-headless.json"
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

echo "-- window tests passed"
