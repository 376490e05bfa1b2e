#!/usr/bin/env bash
# Pilot against pilot across 127.0.0.1: each game is two headless programs, one hosting on a
# port the system picks and one joining it, each flying its own ship. Both sides' recordings,
# end states and pictures must be the same files, and the same as one headless replay of the
# recording. Then the ways a networked game goes wrong that are quick to show: a refusal, a
# key of the other ship's, a side that leaves.
#   net_duels.sh [GAMES]   (default 20; RYMDDUELL names the program)
# Every program runs under timeout and every wait is bounded in rounds.
set -euo pipefail
games=${1:-20}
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

# Starts a host in the background with the given options; sets host_pid and port.
start_host() {
    local name=$1
    shift
    : >"$name.err"
    timeout 60 "$program" --headless --host 0 "$@" 2>"$name.err" &
    host_pid=$!
    port=
    for _ in $(seq 200); do
        port=$(grep -o 'UDP port [0-9]*' "$name.err" | grep -o '[0-9]*$' || true)
        [ -n "$port" ] && return 0
        kill -0 "$host_pid" 2>/dev/null || break
        sleep 0.05
    done
    fail "$name: the host never said its port: $(cat "$name.err")"
    return 1
}

levels=(easy normal hard)
delays=(auto 1 2 3 5 8)
for i in $(seq "$games"); do
    g=game$i
    clock=$(((i * 7919) % 86400))
    hostLevel=${levels[$((i % 3))]}
    joinLevel=${levels[$(((i / 3) % 3))]}
    delay=${delays[$((i % 6))]}
    start_host "$g.host" --clock "$clock" --computer 1 --level "$hostLevel" \
        --input-delay "$delay" --record "$g.host.rec" --state "$g.host.json" \
        --screenshot "$g.host.png" || continue
    status=0
    timeout 60 "$program" --headless --join "127.0.0.1:$port" --computer 2 --level "$joinLevel" \
        --record "$g.join.rec" --state "$g.join.json" --screenshot "$g.join.png" \
        2>"$g.join.err" || status=$?
    hostStatus=0
    wait "$host_pid" || hostStatus=$?
    if [ "$status" != 0 ] || [ "$hostStatus" != 0 ]; then
        fail "$g: statuses $hostStatus and $status: $(cat "$g.host.err" "$g.join.err")"
        continue
    fi
    for what in rec json png; do
        cmp -s "$g.host.$what" "$g.join.$what" || fail "$g: the two sides' .$what differ"
    done
    grep -q '"end": "terminated"' "$g.host.json" || fail "$g: not a whole game: $(head -c 80 "$g.host.json")"
    timeout 60 "$program" --headless --script "$g.host.rec" --state "$g.replay.json" \
        --screenshot "$g.replay.png" 2>/dev/null || fail "$g: the replay failed"
    cmp -s "$g.host.json" "$g.replay.json" || fail "$g: the replay's state differs"
    cmp -s "$g.host.png" "$g.replay.png" || fail "$g: the replay's picture differs"
done
echo "$games pilot-against-pilot games across 127.0.0.1 played"

# Another pace on each side: both refuse, naming both, with status 3.
if start_host refuse.host --fps 30; then
    status=0
    timeout 30 "$program" --headless --join "127.0.0.1:$port" --fps 60 2>refuse.join.err || status=$?
    hostStatus=0
    wait "$host_pid" || hostStatus=$?
    [ "$status" = 3 ] && [ "$hostStatus" = 3 ] || fail "refusal: statuses $hostStatus and $status"
    grep -q "at 30 ticks a second, this side at 60" refuse.join.err ||
        fail "refusal: the joining side said: $(cat refuse.join.err)"
fi

# A script key of the other ship's: refused before anything is sent, status 2.
printf '0 space\n5 1\n' >other-ship.txt
status=0
timeout 10 "$program" --headless --join 127.0.0.1:9 --script other-ship.txt 2>other.err || status=$?
[ "$status" = 2 ] && grep -q "is not ship 2's" other.err || fail "other ship's key: $status $(cat other.err)"

# A side that leaves (its tick limit): the other ends at once, says so, keeps its recording.
if start_host leave.host --computer 1 --ticks 400 --state leave.host.json; then
    status=0
    timeout 30 "$program" --headless --join "127.0.0.1:$port" --computer 2 --record leave.rec \
        --state leave.join.json 2>leave.join.err || status=$?
    wait "$host_pid" || true
    [ "$status" = 0 ] && grep -q "the other player left the game" leave.join.err ||
        fail "leaving: status $status: $(cat leave.join.err)"
    grep -q '^end ' leave.rec || fail "leaving: the recording was not finished"
fi

# Asked to stop (SIGTERM) at the title, which nobody closes: this side writes its outputs,
# the other hears it left.
if start_host term.host --state term.host.json; then
    timeout 30 "$program" --headless --join "127.0.0.1:$port" --state term.join.json \
        2>term.join.err &
    join_pid=$!
    sleep 0.3
    kill -TERM "$join_pid"
    status=0
    wait "$join_pid" || status=$?
    hostStatus=0
    wait "$host_pid" || hostStatus=$?
    [ "$status" = 0 ] && grep -q '"end": "closed"' term.join.json ||
        fail "SIGTERM: status $status: $(cat term.join.err)"
    [ "$hostStatus" = 0 ] && grep -q "the other player left the game" term.host.err ||
        fail "SIGTERM, the other side: status $hostStatus: $(cat term.host.err)"
fi

if [ "$failed" != 0 ]; then
    echo "$failed failures"
    exit 1
fi
echo "online play: all checks passed"
