#!/usr/bin/env bash
# Sets up, builds and runs every test of Rymdduell: the unit, golden-image and command-line
# tests (ctest), then the window tests on a virtual X display. The fuzzers and the soak are
# longer and run in .ci/run (see bench/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev
RYMDDUELL=build/dev/rymdduell bash .ci/window-tests.sh
