#!/usr/bin/env bash
# Runs the benchmarks and prints each figure beside the baseline measured in the same run,
# as a ratio, with its goal where it has one, and the headless duel's frames a second. The two
# figures the game holds: a frame under a full clear, and at least 200,000 headless frames a
# second. Builds the optimised benchmarks in build/bench first.
#   bash bench/run.sh [extra Google Benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DRYMD_BUILD_TESTS=OFF \
    -DRYMD_BUILD_SDL=OFF -DRYMD_BUILD_BENCH=ON >/dev/null
cmake --build build/bench --target rymd_bench -j "$(nproc)" >/dev/null

out=$(mktemp)
trap 'rm -f "$out" "$out.context"' EXIT
build/bench/bench/rymd_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out" --benchmark_out_format=json "$@" >/dev/null 2>"$out.context"
grep -E "^Run on|WARNING" "$out.context" || true

python3 - "$out" <<'PY'
import json, sys

# figure, baseline, goal for figure / baseline (None: reported only), what the goal says
pairs = [
    ("playFrameOfDuel", "clearFramebuffer", 1.0, "a frame costs less than one full clear"),
    ("expandPicture", "copyExpandedPicture", 1.5, "expansion at most 1.5 x the copy"),
    ("titleReveal", "setRevealPixels", None, "the reveal beside a memset of its pixels"),
    ("headlessDuelRecorded", "headlessDuel", 1.10,
     "recording within the run-to-run spread (10 %) of not recording"),
    ("findChangedTilesOfPlay", "comparePicturesWhole", 4.0, "tiles found in 4 x a whole compare"),
]
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {b["run_name"]: b["cpu_time"] for b in runs if b.get("aggregate_name") == "median"}
failed = False
print(f"{'figure':<20} {'ns':>10}  {'baseline':<20} {'ns':>10}  {'ratio':>6}  goal")
for figure, baseline, goal, words in pairs:
    if figure not in median or baseline not in median:
        continue
    ratio = median[figure] / median[baseline]
    if goal is None:
        print(f"{figure:<20} {median[figure]:>10.0f}  {baseline:<20} {median[baseline]:>10.0f}"
              f"  {ratio:>6.2f}  reported: {words}")
        continue
    met = ratio < goal if goal == 1.0 else ratio <= goal
    failed |= not met
    print(f"{figure:<20} {median[figure]:>10.0f}  {baseline:<20} {median[baseline]:>10.0f}"
          f"  {ratio:>6.2f}  {'met' if met else 'MISSED'}: {words}")
rate = {b["run_name"]: b.get("frames/s") for b in runs if b.get("aggregate_name") == "median"}
if rate.get("headlessDuel"):
    met = rate["headlessDuel"] >= 200_000
    failed |= not met
    print(f"headlessDuel {rate['headlessDuel']:>12,.0f} frames a second on one core"
          f"  {'met' if met else 'MISSED'}: at least 200,000")
floor = median.get("revealStoresAlone")
if floor and "setRevealPixels" in median:
    print(f"(the reveal's row stores alone: {floor:.0f} ns,"
          f" {floor / median['setRevealPixels']:.2f} x the memset)")
print("(median CPU time of 5 repetitions)")
PY
