#!/usr/bin/env bash
# Sets up, builds and starts Rymdduell. Any options are passed on to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
RYMD_QUIET=1 scripts/install-deps.sh
# The build's log is shown only when it built something or failed: a start with nothing to
# build goes straight to the game.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset release && cmake --build --preset release; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "rymdduell: the build failed (above)" >&2
    exit 1
fi
if grep -qE 'Building|Linking' "$log"; then cat "$log"; fi
rm -f "$log"
trap - EXIT
exec build/release/rymdduell "$@"
