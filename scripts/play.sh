#!/usr/bin/env bash
# Sets up, builds and starts Rymdduell. Any options are passed on to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/rymdduell "$@"
