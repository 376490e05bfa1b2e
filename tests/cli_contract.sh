#!/usr/bin/env bash
# The program as a user runs it: exit statuses, messages and outputs of the headless mode.
set -u
bin=${RYMDDUELL:?set RYMDDUELL to the program}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
# A window run reads its settings file: an empty folder of ours, never the real ~/.config.
export XDG_CONFIG_HOME=$work/config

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
check "a way of presenting that does not exist" 2 "$bin" --present sideways
expect_err "a way of presenting that does not exist" "--present must be auto, renderer or surface, not 'sideways'"
check "--present without its way" 2 "$bin" --present
expect_err "--present without its way" "--present needs a value"
check "--present headless" 2 "$bin" --headless --present surface
expect_err "--present headless" "--present does not work with --headless"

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

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

check "nothing to keep" 0 "$bin" --headless
[ "$(wc -l <err.txt)" -eq 1 ] && grep -q '"waiting"' err.txt && grep -q -- '--screenshot' err.txt &&
    grep -q -- '--state' err.txt && grep -q 'tick 22' err.txt ||
    fail "a run with no outputs does not say in one line how it ended: $(cat err.txt)"

# Outputs land where the path leads and never replace what is not a regular file.
mkdir real
printf 'old' >real/state.json
ln -s real/state.json link.json
check "state through a symlink" 0 "$bin" --headless --script quit.txt --state link.json
[ -L link.json ] && grep -q '"end": "terminated"' real/state.json ||
    fail "writing through a symlink replaced the link or missed its target"
mkdir shots
check "a directory as the screenshot" 1 "$bin" --headless --script quit.txt --screenshot shots
expect_err "a directory as the screenshot" "is a directory"
mkfifo pipe
timeout 10 cat pipe >from-pipe.json &  # bounded: a fault that never opens the FIFO must not hang us
check "state into a FIFO" 0 "$bin" --headless --script quit.txt --state pipe
wait
[ -p pipe ] && grep -q '"end": "terminated"' from-pipe.json || fail "the FIFO was replaced or got nothing"
# Device nodes of our own in this folder, never the machine's, where the machine allows them.
if mknod null c 1 3 2>/dev/null && mknod full c 1 7 2>/dev/null && printf x >null 2>/dev/null; then
    check "state into a null device" 0 "$bin" --headless --script quit.txt --state null --screenshot null
    check "screenshot into a full device" 1 "$bin" --headless --script quit.txt --screenshot full
    expect_err "screenshot into a full device" "No space left on device"
    [ -c null ] && [ -c full ] || fail "a device node was replaced by a regular file"
fi

# Outputs that would overwrite the script or each other are refused before the run.
cp quit.txt keys.txt
ln -s keys.txt keys-link.txt
check "screenshot over the script" 2 "$bin" --headless --script keys.txt --screenshot keys-link.txt
expect_err "screenshot over the script" "--script 'keys.txt' and --screenshot 'keys-link.txt'"
cmp -s keys.txt quit.txt || fail "the script was overwritten"
check "state and screenshot in one file" 2 "$bin" --headless --script quit.txt --state o.x --screenshot ./o.x
expect_err "state and screenshot in one file" "--state 'o.x' and --screenshot './o.x'"
[ ! -e o.x ] || fail "a refused run still wrote its output"

# Messages quote outside input short, however long it is.
{ printf '0 '; head -c 10000000 /dev/zero | tr '\0' x; printf '\n'; } >long.txt
check "a ten-megabyte script line" 2 "$bin" --headless --script long.txt
[ "$(wc -c <err.txt)" -lt 300 ] || fail "a long script line is echoed whole ($(wc -c <err.txt) bytes)"
expect_err "a ten-megabyte script line" "cut, 10000000 characters in all"
check "a long option value" 2 "$bin" --headless --fps "$(head -c 100000 /dev/zero | tr '\0' 9)"
[ "$(wc -c <err.txt)" -lt 300 ] || fail "a long option value is echoed whole"

# Recordings: a run recorded replays to the same end, and bad ones are refused by line.
printf '0 space\n10 1\n20 4\n40 0\n90 9\n300 q\n' >duel.txt
check "record a run" 0 "$bin" --headless --script duel.txt --clock 86399.75 --fps 50 --record duel.rec \
    --state duel.json --screenshot duel.png
head -n3 duel.rec | tr '\n' ' ' | grep -q '^rymdduell recording 1 clock 86399.75 fps 50 $' ||
    fail "the recording's header: $(head -n3 duel.rec)"
check "replay it" 0 "$bin" --headless --script duel.rec --state again.json --screenshot again.png
cmp -s duel.json again.json && cmp -s duel.png again.png || fail "the replay ends elsewhere"
check "a pace that contradicts the recording" 2 "$bin" --headless --script duel.rec --fps 60
expect_err "a pace that contradicts the recording" "--fps 60 contradicts the recording's fps 50"
printf 'rymdduell recording 9\n0 space\n' >future.rec
check "a recording from a newer version" 2 "$bin" --headless --script future.rec --state f.json
expect_err "a recording from a newer version" "future.rec:1: a recording of version 9"
[ ! -e f.json ] || fail "a refused recording still wrote the state"
check "a recording over the script" 2 "$bin" --headless --script duel.txt --record duel.txt
check "--replay is the window's" 2 "$bin" --headless --replay duel.rec

# A clip of the run: its last frame is the final picture, its length the run's.
check "a GIF clip" 0 "$bin" --headless --script duel.txt --gif duel.gif --screenshot end.png
if command -v convert >/dev/null && convert -version 2>/dev/null | grep -q ImageMagick; then
    convert duel.gif -coalesce frame-%04d.png
    last=$(ls frame-*.png | tail -n1)
    [ "$(compare -metric AE "$last" end.png null: 2>&1)" = 0 ] ||
        fail "the clip's last frame is not the final picture"
    # q at tick 300 ends the run inside tick 300: 301 ticks at 60 a second, 5.02 s.
    total=$(identify -format '%T\n' duel.gif | awk '{ s += $1 } END { print s }')
    [ "$total" -ge 501 ] && [ "$total" -le 503 ] || fail "the clip lasts $total cs, not 502"
    rm -f frame-*.png
fi
check "a clip from a later tick" 0 "$bin" --headless --script duel.txt --gif late.gif --gif-from 200
[ "$(wc -c <late.gif)" -lt "$(wc -c <duel.gif)" ] || fail "--gif-from did not shorten the clip"

# The run's sound: the same file every time, as long as the run, read by sox as what it is.
check "the run's sound" 0 "$bin" --headless --script duel.txt --wav duel.wav
check "the run's sound again" 0 "$bin" --headless --script duel.txt --wav again.wav --state s.json
cmp -s duel.wav again.wav || fail "the same run wrote two different sounds"
if command -v soxi >/dev/null; then
    # q at tick 300 ends the run inside tick 300: 301 ticks of 800 samples, every sound long over.
    [ "$(soxi -s duel.wav)" = 240800 ] || fail "the sound lasts $(soxi -s duel.wav) samples, not 240800"
    [ "$(soxi -r duel.wav)" = 48000 ] && [ "$(soxi -c duel.wav)" = 1 ] && [ "$(soxi -b duel.wav)" = 16 ] ||
        fail "the sound is not 16-bit mono at 48000 Hz: $(soxi duel.wav)"
    sox duel.wav -n stat 2>stat.txt || fail "sox cannot read the sound: $(cat stat.txt)"
    grep -Eq 'Maximum amplitude: +0\.[1-9]' stat.txt || fail "the sound is silent: $(cat stat.txt)"
fi
check "the sound over the state" 2 "$bin" --headless --script duel.txt --state o.wav --wav ./o.wav
expect_err "the sound over the state" "--state 'o.wav' and --wav './o.wav'"
check "an unwritable sound" 1 "$bin" --headless --script quit.txt --wav no-such-dir/s.wav
expect_err "an unwritable sound" "cannot write no-such-dir/s.wav"
check "--wav without --headless" 2 "$bin" --wav x.wav
expect_err "--wav without --headless" "--wav works only with --headless"
for bad in "--volume 101" "--volume -1" "--volume loud" "--volume" "--volume 5.5"; do
    check "a bad volume: $bad" 2 "$bin" $bad
    expect_err "a bad volume: $bad" "--volume"
done
check "a volume names its range" 2 "$bin" --volume 200
expect_err "a volume names its range" "--volume must be a whole number from 0 to 100, not '200'"
check "--mute takes no value" 2 "$bin" --mute=yes
check "--mute headless" 2 "$bin" --headless --mute
expect_err "--mute headless" "--mute does not work with --headless"
for bad in "--pad-player 3" "--pad-player 0" "--pad-player one" "--pad-player" "--pad-player= "; do
    check "a bad pad player: $bad" 2 "$bin" $bad
    expect_err "a bad pad player: $bad" "--pad-player"
done
check "a pad player names the choice" 2 "$bin" --pad-player 12
expect_err "a pad player names the choice" "--pad-player must be 1 or 2, not '12'"
check "--pad-player headless" 2 "$bin" --headless --pad-player 2
expect_err "--pad-player headless" "--pad-player does not work with --headless"

# The computer pilot: bad seats and levels are refused, a demonstration plays to a winner on
# its own, and its recording replays to the same end without it.
for bad in "--computer 3" "--computer" "--computer both --level expert" "--level hard" \
    "--computer 1 --level"; do
    check "bad pilot option: $bad" 2 "$bin" --headless $bad
    expect_err "bad pilot option: $bad" "--help"
done
check "a level names the levels" 2 "$bin" --headless --computer 2 --level Hard
expect_err "a level names the levels" "easy, normal, hard or auto"
check "a pilot in a replay" 2 "$bin" --computer 2 --replay game.rec
expect_err "a pilot in a replay" "--computer does not work with --replay"
check "a demonstration" 0 "$bin" --headless --computer both --level hard --clock 7000 \
    --record demo.rec --state demo.json --screenshot demo.png
grep -q '"end": "terminated"' demo.json && grep -Eq '"scores": \[(5, [0-4]|[0-4], 5)\]' demo.json ||
    fail "a demonstration did not play to a winner: $(head -3 demo.json)"
check "a demonstration replayed" 0 "$bin" --headless --script demo.rec --state replay.json \
    --screenshot replay.png
cmp -s demo.json replay.json && cmp -s demo.png replay.png ||
    fail "the demonstration's recording replays to another end without the pilots"
check "an auto level's demonstration" 0 "$bin" --headless --computer both --level auto \
    --clock 7100 --record auto.rec --state auto.json
grep -q '"end": "terminated"' auto.json ||
    fail "an auto level's demonstration did not play to a winner: $(head -3 auto.json)"
check "an auto level's game replayed" 0 "$bin" --headless --script auto.rec --state auto-again.json
cmp -s auto.json auto-again.json ||
    fail "the auto level's recording replays to another end without the pilots"
printf '0 space\n' >title.txt
check "a person who never plays" 0 "$bin" --headless --script title.txt --computer 2 \
    --ticks 4000 --state lone.json
grep -Eq '"end": "(waiting|ticks)"' lone.json ||
    fail "the pilot closed a box for a person: $(head -1 lone.json)"

# ---- Command lines refused whole (status 2, the option named, a pointer to --help) ----------
# Each row: the message the program must print, then the command line. A refused line plays
# nothing and writes nothing; a driver that shows nothing keeps one let through by mistake
# from opening a window.
while IFS='|' read -r message line; do
    [ -n "$line" ] || continue
    eval "set -- $line"
    check "refused: $line" 2 env SDL_VIDEODRIVER=dummy "$bin" "$@"
    expect_err "refused: $line" "$message"
    expect_err "refused: $line" "(see rymdduell --help)"
    [ ! -e refused.json ] || { fail "a refused line wrote its state: $line"; rm -f refused.json; }
done <<'TABLE'
--record is given more than once|--headless --record a.rec --record b.rec --state refused.json
--fps is given more than once|--headless --fps 30 --fps 60 --state refused.json
--fps is given more than once|--fps=30 --fps=30
--mute is given more than once|--mute --mute
--headless is given more than once|--headless --headless --state refused.json
--gif-from works only with --gif|--headless --gif-from 10 --state refused.json
--gif-from works only with --headless|--gif-from 10
--level works only with --computer|--headless --level hard --state refused.json
--computer does not work with --replay|--computer 1 --replay game.rec
--fps must be a whole number from 10 to 240, not '5'|--headless --fps 5 --fps 60
--fps needs a value|--headless --state refused.json --fps
--record needs a file name|--headless --record= --state refused.json
--mute takes no value|--mute=true
game keys 1 (Spelare 1 vänster) and 7 (Spelare 2 vänster) would share the key a|--keys 1=a,7=a
2=q: that key is the window's (q ends the game)|--keys 2=q
--keys does not work with --headless|--headless --keys 1=a --state refused.json
unknown option '--'|--headless -- --state refused.json
TABLE

# ---- Command lines the docs give, accepted and run (headless, so no window is needed) -------
while IFS= read -r line; do
    [ -n "$line" ] || continue
    eval "set -- $line"
    check "accepted: $line" 0 "$bin" "$@"
done <<'TABLE'
--headless --script quit.txt --frames 200 --screenshot ok.png --state ok.json
--headless --script duel.rec --gif ok.gif --gif-from 100
--headless --gif-from=100 --gif=ok.gif --script duel.txt
--headless --computer both --level easy --ticks 300 --state ok.json
--headless --level normal --computer 2 --script quit.txt
--headless --fps=50 --clock=86399.75 --script duel.rec --record ok.rec
TABLE
# ---- Outputs written where they are named: descriptors, read-only files, owners, hard links,
# ---- and every output checked before the run.
# A descriptor (/dev/stdout, /dev/stderr, /dev/fd/N) gets the output where it stands, as echo
# would: between what the shell wrote before and after, and after what an appended log held.
"$bin" --headless --script duel.txt --state ref.state --screenshot ref.screenshot \
    --record ref.record --gif ref.gif --wav ref.wav || fail "the reference run"
for opt in state screenshot record gif wav; do
    { echo header; "$bin" --headless --script duel.txt --"$opt" /dev/stdout; echo footer; } >report.txt
    { echo header; cat "ref.$opt"; echo footer; } >want.txt
    cmp -s report.txt want.txt || fail "--$opt /dev/stdout into '>' lost what the shell wrote"
    printf 'earlier\n' >log.txt
    "$bin" --headless --script duel.txt --"$opt" /dev/stdout >>log.txt
    { printf 'earlier\n'; cat "ref.$opt"; } >want.txt
    cmp -s log.txt want.txt || fail "--$opt /dev/stdout into '>>' wiped the log"
    { echo header >&2; "$bin" --headless --script duel.txt --"$opt" /dev/stderr; } 2>report.txt
    { echo header; cat "ref.$opt"; } >want.txt
    cmp -s report.txt want.txt || fail "--$opt /dev/stderr lost what was written before"
    printf 'earlier\n' >fd3.txt
    "$bin" --headless --script duel.txt --"$opt" /dev/fd/3 3>>fd3.txt
    { printf 'earlier\n'; cat "ref.$opt"; } >want.txt
    cmp -s fd3.txt want.txt || fail "--$opt /dev/fd/3 into '3>>' wiped the file"
done
ls ./*.tmp-* >/dev/null 2>&1 && fail "a descriptor's output left a temporary file"
{ "$bin" --headless --script quit.txt --state /dev/stdout --screenshot /dev/stdout; } >both.txt ||
    fail "two outputs to one descriptor are refused"
printf 'kept\n' >read.txt
check "an output to a descriptor opened for reading" 1 "$bin" --headless --script quit.txt \
    --state /dev/fd/3 3<read.txt
expect_err "an output to a descriptor opened for reading" "cannot write /dev/fd/3: Bad file descriptor"
[ "$(cat read.txt)" = kept ] || fail "an output replaced the file behind a descriptor opened for reading"

# A file nobody may write is refused before the run, root included, and kept as it was.
for opt in state screenshot record gif wav; do
    printf 'kept' >locked.out && chmod 444 locked.out
    check "--$opt into a read-only file" 1 "$bin" --headless --script quit.txt --"$opt" locked.out
    expect_err "--$opt into a read-only file" "cannot write locked.out: Permission denied"
    [ "$(cat locked.out)" = kept ] && [ "$(stat -c %a locked.out)" = 444 ] ||
        fail "--$opt replaced a read-only file"
    rm -f locked.out
done

# A file of several names is written in place, so every name gets the new bytes.
printf 'old' >first.json && ln first.json second.json
check "state into a hard-linked file" 0 "$bin" --headless --script quit.txt --state second.json
cmp -s first.json second.json && grep -q '"end": "terminated"' first.json &&
    [ "$(stat -c %h first.json)" = 2 ] || fail "a hard link lost the new state"

# Root rewriting someone's file leaves it theirs.
if [ "$(id -u)" -eq 0 ]; then
    for opt in state record; do
        printf 'old' >theirs.out && chown 12345:12346 theirs.out && chmod 640 theirs.out
        check "--$opt over another user's file" 0 "$bin" --headless --script quit.txt --"$opt" theirs.out
        [ "$(stat -c %u:%g:%a theirs.out)" = 12345:12346:640 ] ||
            fail "--$opt made another user's file $(stat -c %u:%g:%a theirs.out)"
    done
fi

# An output in a folder not there stops the run before it starts: no other output is written.
for opt in state screenshot record gif wav; do
    witness=--state && [ "$opt" = state ] && witness=--screenshot
    rm -f witness.out
    check "--$opt in a missing folder" 1 "$bin" --headless --script duel.txt --"$opt" missing/x.out \
        $witness witness.out
    expect_err "--$opt in a missing folder" "cannot write missing/x.out: No such file or directory"
    [ ! -e witness.out ] || fail "--$opt in a missing folder was found only after the run"
done
# The window's outputs likewise, before a window is asked for (none can open here).
for opt in state screenshot record; do
    check "the window's --$opt in a missing folder" 1 env SDL_VIDEODRIVER=dummy \
        timeout 10 "$bin" --"$opt" missing/x.out
    expect_err "the window's --$opt in a missing folder" "cannot write missing/x.out: No such file"
done
# ---- end of the outputs' section
# ---- Reading scripts and recordings: as they come, bounded, whatever comes.
# Endless keys from a pipe stop at the size limit with status 2, in memory that stays small: an
# address-space limit far below what holding them would take makes a reader that holds
# everything fail loudly. (AddressSanitizer reserves terabytes of address space: no limit then.)
limit=600000
ldd "$bin" 2>/dev/null | grep -q libasan && limit=unlimited
endless_keys() (
    ulimit -v "$limit"
    yes '0 1' | head -c 80000000 | "$bin" --headless --script /dev/stdin
)
check "endless keys from a pipe" 2 endless_keys
expect_err "endless keys from a pipe" "/dev/stdin: it is larger than 64 MiB (67108864 bytes), the most"
printf '\357\273\277rymdduell recording 1\nfps 50\n0 space\nend 40\n' >bom.rec
check "a byte-order mark at the start" 0 "$bin" --headless --script bom.rec --state bom.json
grep -q '"tick": 40' bom.json || fail "a recording with a byte-order mark played elsewhere"
printf '0 space\n# a \000 in a comment\n' >nul.txt
check "a NUL byte in a script" 2 "$bin" --headless --script nul.txt
expect_err "a NUL byte in a script" "nul.txt:2: a NUL byte"
# Long runs into a WAV or a GIF: memory stays bounded whatever the run's length, a sound too
# long for a WAV leaves no file, and --gif-from past the end says where the run ended. The
# limits on memory are in subshells, so they bind only the run under test.
printf '2000000 q\n' >long-wait.txt  # the title, held for over nine hours at 60 fps
printf '200 x\n400000 space\n400100 q\n' >held.txt  # a little under two hours
( ulimit -v 400000; exec "$bin" --headless --script held.txt --wav held.wav ) 2>err.txt ||
    fail "a two-hour sound could not be written within 400 MB: $(cat err.txt)"
if command -v soxi >/dev/null; then
    [ -e held.wav ] && [ "$(soxi -s held.wav)" -ge $((400100 * 800)) ] || fail "the two-hour sound is $(soxi -s held.wav) samples"
fi
( ulimit -v 400000; exec "$bin" --headless --script long-wait.txt --wav long.wav ) 2>err.txt
[ $? -eq 1 ] || fail "a sound too long for a WAV did not end in status 1: $(cat err.txt)"
expect_err "a sound too long for a WAV" "cannot write long.wav: the run's sound is longer than a WAV file holds"
printf 'kept' >kept.wav
check "a sound too long for a WAV over a file" 1 "$bin" --headless --script long-wait.txt --wav kept.wav
[ "$(cat kept.wav)" = kept ] || fail "a sound too long for a WAV replaced the file there"
[ ! -e long.wav ] && ! ls ./*.tmp-* >/dev/null 2>&1 || fail "a sound too long for a WAV left a file"
mkfifo sound-pipe
timeout 20 cat sound-pipe >from-sound-pipe.wav &
check "the run's sound into a FIFO" 0 "$bin" --headless --script duel.txt --wav sound-pipe
wait
cmp -s from-sound-pipe.wav duel.wav || fail "the sound through a FIFO is not the file's"
( ulimit -v 400000; exec "$bin" --headless --script long-wait.txt --gif still.gif ) 2>err.txt ||
    fail "a clip of nine still hours could not be made within 400 MB: $(cat err.txt)"
[ "$(wc -c <still.gif)" -lt 100000 ] || fail "a still clip takes $(wc -c <still.gif) bytes"
check "a clip from past the run's end" 1 "$bin" --headless --script duel.txt --gif past.gif --gif-from 5000
expect_err "a clip from past the run's end" "cannot write past.gif: the run ended at tick 300, before --gif-from 5000"
[ ! -e past.gif ] || fail "a clip from past the run's end left a file"

echo "$failures failed"
[ "$failures" -eq 0 ]
