#!/usr/bin/env bash
# Writes the expectations of the replay suite (tests/replays/NAME.expect) afresh from what the
# recordings give when played now, and says which changed, where, and how to see it. Run it
# only after a change that is meant to change what a game shows or how it ends, look at the
# pictures it points to, and commit the expectations with that change. The tests themselves
# never write them.
#
#   scripts/update-replays.sh              every recording in tests/replays
#   scripts/update-replays.sh shield duel  only these
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target rymd_replay_expectations rymdduell >/dev/null
build/dev/tests/rymd_replay_expectations tests/replays "$@"
