#!/usr/bin/env bash
# Online play: pilot-against-pilot games across 127.0.0.1 with the release build, each checked
# side against side and against a single replay of its recording, directly and through a
# relay. RYMD_NET_GAMES sets how many direct ones (default 200, about a minute and a quarter:
# the count each run of .ci/run plays), RYMD_RELAY_GAMES how many through a relay (default 50,
# about a second each: the relay's hop doubles the round trip an unpaced game waits on).
set -euo pipefail
cd "$(dirname "$0")/.."
RYMDDUELL=${RYMDDUELL:-build/release/rymdduell} bash tests/net_duels.sh "${RYMD_NET_GAMES:-200}"
RYMDDUELL=${RYMDDUELL:-build/release/rymdduell} bash tests/relay_duels.sh "${RYMD_RELAY_GAMES:-50}"
