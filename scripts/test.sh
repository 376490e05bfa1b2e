#!/usr/bin/env bash
# Sets up, builds and runs every test of Rymdduell.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev
