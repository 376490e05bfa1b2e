#!/usr/bin/env bash
# The computer pilot's figures: the tournaments of bench/README.md (each side on each ship in
# turn) and the cost of a decision. Builds the optimised tools in build/bench first.
#   bash bench/pilot.sh [games]
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-400}
jobs=${RYMD_JOBS:-6}

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DRYMD_BUILD_TESTS=OFF \
    -DRYMD_BUILD_SDL=OFF -DRYMD_BUILD_BENCH=ON >/dev/null
cmake --build build/bench --target rymd_bench rymd_tournament -j "$jobs" >/dev/null

tournament=build/bench/bench/rymd_tournament
for pairing in "beginner easy" "good normal" "good hard" "hard normal" "hard hard" \
    "easy easy" "normal normal" "auto beginner" "auto good" "auto auto"; do
    # shellcheck disable=SC2086
    $tournament $pairing --games "$games" --jobs "$jobs" --both-ways --clock 7000
done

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
