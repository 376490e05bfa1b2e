# The window tests' toolkit, sourced by each scenario in tests/window and by bench/present-cpu.sh:
# a temporary folder and the processes to end with it, virtual X displays, the game started
# and awaited, and the looks at its window (its name, size, picture) that the checks compare.
# Sourcing it changes nothing but variables, functions and the EXIT trap.

# The repository, whatever folder the sourcing script was started from.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

work=$(mktemp -d)
mkdir "$work/run"
# The window reads and keeps its settings under here, never in the real ~/.config.
export XDG_CONFIG_HOME=$work/config
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "window test FAILED: $*" >&2
    local log
    for log in "$work"/game.err "$work"/xvfb*.log; do
        [ -s "$log" ] && sed "s|^|  ${log##*/}: |" "$log" >&2
    done
    exit 1
}

# The program under test: RYMDDUELL when given (scripts/test.sh gives its dev build; the
# runner resolves it once for every scenario), else the release build, brought up to date.
find_game() {
    if [ -n "${RYMDDUELL:-}" ]; then
        game=$(realpath "$RYMDDUELL")
    else
        cmake --preset release >/dev/null
        cmake --build --preset release >/dev/null
        game=$repo/build/release/rymdduell
    fi
}

# start_xvfb [WIDTHxHEIGHT]: a virtual display of its own, which Xvfb picks itself so that
# parallel runs on one machine cannot collide. Sets DISPLAY and xvfb_pid.
start_xvfb() {
    local screen=${1:-1280x1024} display=$work/display-$((${#pids[@]}))
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$display" \
        >"$work/xvfb-$screen.log" 2>&1 &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    for _ in $(seq 100); do
        [ -s "$display" ] && break
        sleep 0.05
    done
    [ -s "$display" ] || fail "Xvfb ($screen) did not start within 5 s"
    export DISPLAY=":$(head -n1 "$display")"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# True while the process runs; an exited child waiting to be reaped counts as gone.
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

# Processor time a process has used so far, user and system, in clock ticks. Neither name has
# a blank in it, so the fields count plainly.
cpu_used() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# How often a process's main thread went to sleep of its own accord so far: each wait on
# events, each delay. A count, so a machine's load does not move it.
sleeps_of() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }

game_pid=""
window=""
# await_window WHAT: the game's window, once shown.
await_window() {
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Rymdduell' 2>/dev/null |
        head -n1) || true
    [ -n "$window" ] || fail "no window appeared within 10 s ($1)"
}
# launch_game OPTIONS...: the game, not waiting for its window (which may be gone at once).
launch_game() {
    # In a folder of its own, where F12 puts its screenshots.
    (cd "$work/run" && exec "$game" "$@" >"$work/game.out" 2>"$work/game.err" </dev/null) &
    game_pid=$!
    pids+=("$game_pid")
}
start_game() {
    launch_game "$@"
    await_window "rymdduell $*"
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

window_name() { xdotool getwindowname "$window"; }
window_size() { timeout 5 xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
snapshot() { timeout 10 import -window "$window" "$1" || fail "cannot take a screenshot of the window"; }
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
keys() { timeout 10 xdotool key --clearmodifiers --delay 40 "$@" || fail "cannot type $*"; }
focus() { timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"; }
unmap_window() { timeout 5 xdotool windowunmap --sync "$window" || fail "cannot unmap the window"; }
map_window() { timeout 5 xdotool windowmap --sync "$window" || fail "cannot map the window"; }

# The headless title, at 1:1 and at 2x, which the window's must match pixel for pixel.
headless_title() {
    timeout 10 "$game" --headless --screenshot "$work/title.png" ||
        fail "the headless title screenshot failed"
    convert "$work/title.png" -filter point -resize 200% "$work/title-2x.png"
}

# The keys of a recording, in order, on one line.
recorded_keys() { grep -E '^[0-9]+ ' "$1" | cut -d' ' -f2 | tr '\n' ' ' | sed 's/ $//'; }

# The real game with SDL's virtual game controllers on a timetable (tests/sdl/VirtualPadGame.cpp).
find_pads() {
    pads=${RYMD_VIRTUAL_PADS:-$(dirname "$game")/src/platform/sdl/tests/rymd_virtual_pads}
    if [ ! -x "$pads" ]; then
        (cd "$repo" && cmake --preset dev >/dev/null &&
            cmake --build --preset dev --target rymd_virtual_pads >/dev/null) ||
            fail "cannot build the virtual pads"
        pads=$repo/build/dev/src/platform/sdl/tests/rymd_virtual_pads
    fi
}
# play_pads TIMETABLE OPTIONS...: the game, its pads following the timetable.
play_pads() {
    local timetable=$1
    shift
    (cd "$work/run" && exec "$pads" "$timetable" "$@" >"$work/game.out" 2>"$work/game.err" </dev/null) &
    game_pid=$!
    pids+=("$game_pid")
    await_window "virtual pads $*"
    focus
}
await_pads() {
    for _ in $(seq 150); do
        grep -q '^pads done$' "$work/game.out" && return
        sleep 0.1
    done
    fail "the pads' timetable did not finish within 15 s"
}

# The helper that asks a window to close as a window manager's close button does.
find_close_request() {
    close_request=${RYMD_SEND_CLOSE_REQUEST:-}
    [ -x "$close_request" ] && return
    close_request=$work/send-close-request
    c++ -std=c++20 -O1 -o "$close_request" "$repo/tests/sdl/SendCloseRequest.cpp" -lX11 ||
        fail "cannot build the close-request helper (libx11-dev missing?)"
}
