#!/usr/bin/env bash
# Online play: pilot-against-pilot games across 127.0.0.1 with the release build, each checked
# side against side and against a single replay of its recording. RYMD_NET_GAMES sets how many
# (default 20, about ten seconds), both directly and through a relay.
set -euo pipefail
cd "$(dirname "$0")/.."
RYMDDUELL=${RYMDDUELL:-build/release/rymdduell} bash tests/net_duels.sh "${RYMD_NET_GAMES:-20}"
RYMDDUELL=${RYMDDUELL:-build/release/rymdduell} bash tests/relay_duels.sh "${RYMD_NET_GAMES:-20}"
