#!/usr/bin/env bash
# The program as a user runs it: exit statuses, messages and outputs of the headless mode.
set -u
bin=${RYMDDUELL:?set RYMDDUELL to the program}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

check() {  # check DESCRIPTION EXPECTED-STATUS COMMAND...
    local what=$1 want=$2
    shift 2
    "$@" >out.txt 2>err.txt
    local got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: $what: exit $got, expected $want"
        sed 's/^/    /' err.txt
        failures=$((failures + 1))
    fi
}

expect_err() {  # expect_err DESCRIPTION PATTERN
    if ! grep -q -- "$2" err.txt; then
        echo "FAIL: $1: message lacks '$2':"
        sed 's/^/    /' err.txt
        failures=$((failures + 1))
    fi
}

check "help" 0 "$bin" --help
grep -q -- "--headless" out.txt || { echo "FAIL: --help does not name --headless"; failures=$((failures + 1)); }
check "version" 0 "$bin" --version
grep -q "^rymdduell [0-9]" out.txt || { echo "FAIL: --version"; failures=$((failures + 1)); }

check "unknown option" 2 "$bin" --headless --bogus
expect_err "unknown option" "--help"
check "fps out of range" 2 "$bin" --headless --fps 5
check "frames not a number" 2 "$bin" --headless --frames ten
check "clock past midnight" 2 "$bin" --headless --clock 86400
check "headless option without --headless" 2 "$bin" --script x.txt

printf '0 space\n5 4\n3 q\n' >backwards.txt
check "ticks that decrease" 2 "$bin" --headless --script backwards.txt --state s.json
expect_err "ticks that decrease" "backwards.txt:3:"
[ ! -e s.json ] || { echo "FAIL: a bad script still wrote the state"; failures=$((failures + 1)); }

printf '# a comment\n\n0 space\n1 enter\n' >badkey.txt
check "a key that is not one character" 2 "$bin" --headless --script badkey.txt
expect_err "a key that is not one character" "badkey.txt:4:"

check "missing script" 2 "$bin" --headless --script does-not-exist.txt
expect_err "missing script" "does-not-exist.txt"

printf '0 space\n2 q\n' >quit.txt
check "unwritable state" 1 "$bin" --headless --script quit.txt --state no-such-dir/s.json
expect_err "unwritable state" "cannot write no-such-dir/s.json"
mkdir ro && chmod 555 ro
if [ "$(id -u)" -ne 0 ]; then
    check "read-only directory" 1 "$bin" --headless --script quit.txt --screenshot ro/p.png
fi

check "a game ended by q" 0 "$bin" --headless --script quit.txt --state s.json --screenshot p.png
grep -q '"end": "terminated"' s.json || { echo "FAIL: q did not terminate"; failures=$((failures + 1)); }
head -c 8 p.png | od -An -c | grep -q 'P   N   G' || { echo "FAIL: screenshot is no PNG"; failures=$((failures + 1)); }
ls ./*.tmp-* >/dev/null 2>&1 && { echo "FAIL: temporary files left behind"; failures=$((failures + 1)); }

echo "$failures failed"
[ "$failures" -eq 0 ]
