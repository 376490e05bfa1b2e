#!/usr/bin/env bash
# Pilot against pilot through a relay on 127.0.0.1: a relay on a port the system picks, and for
# each game two headless programs, one asking it for a new room (ship 1) and one joining that
# room by its code (ship 2). Both sides' recordings, end states and pictures must be the same
# files, and the same as one headless replay of the recording, as in direct play. Then what a
# relay refuses: a code that names no room, a third player in a full room.
#   relay_duels.sh [GAMES]   (default 10; RYMDDUELL names the program)
# Every program runs under timeout and every wait is bounded in rounds.
set -euo pipefail
games=${1:-10}
program=${RYMDDUELL:-build/dev/rymdduell}
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() {
    echo "FAIL: $*"
    failed=$((failed + 1))
}

# Waits for a pattern in a file a background program writes; prints the match.
await() {
    local pattern=$1 file=$2 pid=$3 found=
    for _ in $(seq 200); do
        found=$(grep -o "$pattern" "$file" | head -1 || true)
        [ -n "$found" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "$found"
}

timeout 300 "$program" --relay 0 2>relay.err &
relay_pid=$!
relay=$(await 'UDP port [0-9]*' relay.err "$relay_pid" | grep -o '[0-9]*$' || true)
if [ -z "$relay" ]; then
    echo "FAIL: the relay never said its port: $(cat relay.err)"
    exit 1
fi

# Starts a side that asks for a new room with the given options; sets first_pid and code.
open_room() {
    local name=$1
    shift
    : >"$name.err"
    timeout 60 "$program" --headless --join "127.0.0.1:$relay" --room "$@" 2>"$name.err" &
    first_pid=$!
    code=$(await 'room [A-Z]*' "$name.err" "$first_pid" | cut -d' ' -f2)
    [ -n "$code" ] && return 0
    fail "$name: no room code said: $(cat "$name.err")"
    return 1
}

levels=(easy normal hard)
delays=(auto 1 2 3 5 8)
for i in $(seq "$games"); do
    g=game$i
    clock=$(((i * 7919) % 86400))
    delay=${delays[$((i % 6))]}
    open_room "$g.first" --clock "$clock" --computer 1 --level "${levels[$((i % 3))]}" \
        --input-delay "$delay" --record "$g.first.rec" --state "$g.first.json" \
        --screenshot "$g.first.png" || continue
    status=0
    timeout 60 "$program" --headless --join "127.0.0.1:$relay" --room "$code" --computer 2 \
        --level "${levels[$(((i / 3) % 3))]}" --record "$g.second.rec" --state "$g.second.json" \
        --screenshot "$g.second.png" 2>"$g.second.err" || status=$?
    firstStatus=0
    wait "$first_pid" || firstStatus=$?
    if [ "$status" != 0 ] || [ "$firstStatus" != 0 ]; then
        fail "$g: statuses $firstStatus and $status: $(cat "$g.first.err" "$g.second.err")"
        continue
    fi
    for what in rec json png; do
        cmp -s "$g.first.$what" "$g.second.$what" || fail "$g: the two sides' .$what differ"
    done
    grep -q "^clock $clock" "$g.first.rec" || fail "$g: not the first side's clock"
    grep -q '"end": "terminated"' "$g.first.json" ||
        fail "$g: not a whole game: $(grep -ho '"end": "[a-z]*"' "$g.first.json" "$g.second.json")" \
            "$(cat "$g.first.err" "$g.second.err")"
    timeout 60 "$program" --headless --script "$g.first.rec" --state "$g.replay.json" \
        --screenshot "$g.replay.png" 2>/dev/null || fail "$g: the replay failed"
    cmp -s "$g.first.json" "$g.replay.json" || fail "$g: the replay's state differs"
    cmp -s "$g.first.png" "$g.replay.png" || fail "$g: the replay's picture differs"
done
echo "$games pilot-against-pilot games through a relay on 127.0.0.1 played"

# A code that names no room: refused at once, status 3, saying so.
status=0
timeout 30 "$program" --headless --join "127.0.0.1:$relay" --room ACDEFHJK 2>nosuch.err ||
    status=$?
[ "$status" = 3 ] && grep -q "no room of that code" nosuch.err ||
    fail "no such room: status $status: $(cat nosuch.err)"

# A third player in a full room is turned away. The two in it wait at the title, which nobody
# closes, until they are stopped.
if open_room full.first; then
    timeout 30 "$program" --headless --join "127.0.0.1:$relay" --room "$code" \
        2>full.second.err &
    second_pid=$!
    sleep 0.3
    status=0
    timeout 30 "$program" --headless --join "127.0.0.1:$relay" --room "$code" 2>full.third.err ||
        status=$?
    [ "$status" = 3 ] && grep -q "already has two players" full.third.err ||
        fail "full room: status $status: $(cat full.third.err)"
    kill -TERM "$second_pid"
    wait "$first_pid" || fail "full room: the first side: $(cat full.first.err)"
    wait "$second_pid" || fail "full room: the second side: $(cat full.second.err)"
    grep -q "the other player left the game" full.first.err ||
        fail "full room: the first side: $(cat full.first.err)"
fi

# Stopped, the relay says what it passed on and dropped, and ends with status 0.
kill -TERM "$relay_pid"
status=0
wait "$relay_pid" || status=$?
[ "$status" = 0 ] && grep -q "relay stopped: $((games + 1)) rooms opened" relay.err ||
    fail "the relay's end: status $status: $(cat relay.err)"
grep -q "1 no such room, 1 room full" relay.err || fail "the relay's counts: $(cat relay.err)"

if [ "$failed" != 0 ]; then
    echo "$failed failures"
    exit 1
fi
echo "relay play: all checks passed"
