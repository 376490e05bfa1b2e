#!/usr/bin/env bash
# The web page in a real browser (Debian's chromium, headless): the page's picture at tick N
# equals the headless program's pixel for pixel, for a table of links; then real key presses,
# touch buttons, device-pixel ratios and recordings through puppeteer-core (tests/web). Serves
# build/web on 127.0.0.1 only, on a port the system picks, and stops the server afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# What the tests need beyond the build's own packages. npm comes with some Node packages and
# is its own package with others; only install it when there is none.
need=()
command -v emcc >/dev/null || need+=(emscripten)
command -v chromium >/dev/null || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
command -v compare >/dev/null || need+=(imagemagick)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${need[@]}" >/dev/null
fi
export NODE_PATH=/usr/share/nodejs

cmake --preset web >/dev/null
cmake --build --preset web
# Built every time (a no-op when current): the page is checked against this program, so a
# stale one would pass a page that disagrees with today's headless.
cmake --preset release >/dev/null
cmake --build --preset release
game=$root/build/release/rymdduell
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

work=$(mktemp -d)
server=""
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The site exactly as a static host gets it: its files, and a recording beside them.
site_files=(index.html rymdduell.js rymdduell.wasm rymdduell-sound.js service-worker.js
            manifest.webmanifest icon.svg)
mkdir "$work/site"
for file in "${site_files[@]}"; do cp "build/web/$file" "$work/site/"; done
# What a visitor downloads first, gzipped as servers send it: the page, its script and the
# WebAssembly, under 120 KB. The small files beside them (the sound's processor, the service
# worker, the manifest, the icon) come after the first picture and are reported with them.
gzipped() { local sum=0 file; for file; do sum=$((sum + $(gzip -9 -c "build/web/$file" | wc -c))); done; echo $sum; }
first=$(gzipped index.html rymdduell.js rymdduell.wasm)
echo "== the page, script and WebAssembly gzipped: $first bytes; the whole site: $(gzipped "${site_files[@]}")"
[ "$first" -lt $((120 * 1024)) ] || { echo "the page, script and WebAssembly are over 120 KB gzipped"; exit 1; }
cp tests/replays/scoring-hit.rec "$work/site/hit.rec"
python3 -u -m http.server --bind 127.0.0.1 0 -d "$work/site" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "the web server did not start:"; cat "$work/server.log"; exit 1; }
site="http://127.0.0.1:$port"

# The link's text for a script: every byte but letters and digits percent-encoded, so
# newlines are %0A and a key like + or & stays a key.
encode() { python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.stdin.read(), safe=""))'; }

steer="0 space;10 1;10 9;70 2;70 8;90 3;90 7"
fire="0 space;5 4;5 0"
# Twenty keys in one tick: a script's keys all reach the game, however many share a tick (the
# keyboard's sixteen-key buffer is for keys pressed), so both players fire after sixteen others.
crowd="0 space$(printf ';10 x%.0s' $(seq 16));10 4;10 0;10 4;10 0"
# name | script: key lines split by ";", or @FILE, or empty for none | ticks | further link
# values, which headless takes as the options of the same names
cases=(
    "nothing yet: tick 0 is the limit||0|"
    "title mid-reveal||100|"
    "title at rest||100000|"
    "steering, both players|$steer|150|"
    "steering at 30 fps from 01:00|$steer|150|fps=30&clock=3600"
    "both fire|$fire|40|"
    "twenty keys in one tick|$crowd|40|"
    "a hit and its score box|@tests/replays/scoring-hit.rec|96|"
    "a win|@tests/replays/won-five-to-one.rec|574|"
    "the computer against the computer, boxes closed by it|0 space|1500|computer=both&level=hard"
    "the computer flying ship 2 against keys|$steer|400|computer=2&level=easy"
    "an auto level against another, after some points|0 space|3000|computer=both&level=auto"
)
echo "== the page's picture at tick N against headless"
failed=0
for row in "${cases[@]}"; do
    IFS='|' read -r name script ticks extra <<<"$row"
    args=(--headless --ticks "$ticks" --screenshot "$work/expected.png")
    query="ticks=$ticks"
    if [ -n "$script" ]; then
        if [ "${script:0:1}" = "@" ]; then
            cp "${script:1}" "$work/script.txt"
        else
            printf '%s\n' "$script" | tr ';' '\n' >"$work/script.txt"
        fi
        args+=(--script "$work/script.txt")
        query+="&script=$(encode <"$work/script.txt")"
    fi
    if [ -n "$extra" ]; then
        query+="&$extra"
        IFS='&' read -ra pairs <<<"$extra"
        for pair in "${pairs[@]}"; do args+=("--${pair%%=*}" "${pair#*=}"); done
    fi
    "$game" "${args[@]}"
    rm -f "$work/page.png"
    chromium --headless=new --no-sandbox --hide-scrollbars --virtual-time-budget=5000 \
        --window-size=640,480 --screenshot="$work/page.png" "$site/?$query" \
        >"$work/chromium.log" 2>&1 || true
    if [ ! -s "$work/page.png" ]; then
        echo "FAIL $name: no screenshot"; tail -5 "$work/chromium.log"; failed=1; continue
    fi
    differ=$(compare -metric AE "$work/page.png" "$work/expected.png" null: 2>&1 || true)
    if [ "$differ" = "0" ]; then
        echo "ok   $name (tick $ticks)"
    else
        echo "FAIL $name (tick $ticks): $differ pixels differ"
        cp "$work/page.png" "/tmp/web-test-page-${ticks}.png"
        cp "$work/expected.png" "/tmp/web-test-expected-${ticks}.png"
        failed=1
    fi
done
[ "$failed" -eq 0 ] || { echo "browser pictures differ from headless (kept in /tmp)"; exit 1; }

echo "== keys, touch, device-pixel ratios and recordings in the browser"
node tests/web/browser-tests.mjs "$site" "$game" "$work"
