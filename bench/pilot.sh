#!/usr/bin/env bash
# The computer pilot's figures: the five tournaments of 200 games and the cost of a decision.
# Builds the optimised tools in build/bench first.
#   bash bench/pilot.sh [games]
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-200}

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DRYMD_BUILD_TESTS=OFF \
    -DRYMD_BUILD_SDL=OFF -DRYMD_BUILD_BENCH=ON >/dev/null
cmake --build build/bench --target rymd_bench rymd_tournament -j "$(nproc)" >/dev/null

tournament=build/bench/bench/rymd_tournament
# Each pairing from its own start clock, so no two share a game.
$tournament hard random --games "$games" --clock 1000
$tournament normal random --games "$games" --clock 2000
$tournament easy random --games "$games" --clock 3000
$tournament hard easy --games "$games" --clock 4000
$tournament easy hard --games "$games" --clock 5000
$tournament hard hard --games "$games" --clock 6000

out=$(mktemp)
trap 'rm -f "$out"' EXIT
build/bench/bench/rymd_bench --benchmark_filter='^pilot' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_out="$out" \
    --benchmark_out_format=json >/dev/null 2>&1
python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
for b in runs:
    if b.get("aggregate_name") != "median":
        continue
    us = b["us/decision"]
    print(f"{b['run_name']:<24} {us:6.2f} us a decision  "
          f"{'met' if us < 20 else 'MISSED'}: under 20 us (median of 5)")
PY
