#!/usr/bin/env bash
# Stress tests: the fuzz targets for a minute each, then a million-frame soak under ASan and
# UBSan. Fails on any crash, sanitizer report, broken invariant or timeout. About three minutes
# on a two-core machine. Longer runs and their figures are in bench/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${RYMD_FUZZ_SECONDS:-60}
soak_frames=${RYMD_SOAK_FRAMES:-1000000}
jobs=$(nproc)

echo "== building the fuzz targets (clang, ASan, UBSan)"
bash fuzz/build.sh build/fuzz >/dev/null

echo "== building the soak test (asan preset)"
cmake --preset asan -B build/stress-asan -DRYMD_BUILD_BENCH=ON -DRYMD_BUILD_TESTS=OFF \
    -DRYMD_BUILD_SDL=OFF >/dev/null
cmake --build build/stress-asan --target rymd_soak -j "$jobs" >/dev/null

# Each target starts from a copy of its seed corpus, so the run never writes into the
# repository; the seeds are replayed first, which makes every seed a regression test.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A options=(
    [pen]="-dict=fuzz/pen.dict -max_len=65536 -timeout=10"
    [keyscript]="-max_len=4096 -timeout=10"
    [game]="-max_len=8192 -timeout=30"
    [packet]="-max_len=4096 -timeout=10"
    [relay]="-max_len=4096 -timeout=10"
)
mkdir -p "$work/corpus/keyscript"
cp tests/replays/*.rec "$work/corpus/keyscript/"

echo "== fuzzing each target for ${seconds} s"
pids=()
targets=(pen keyscript game packet relay)
for target in "${targets[@]}"; do
    mkdir -p "$work/corpus/$target" "$work/artifacts/$target"
    cp fuzz/corpus/"$target"/* "$work/corpus/$target/"
    # shellcheck disable=SC2086  # the options are words on purpose
    build/fuzz/fuzz/fuzz_$target ${options[$target]} -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/$target/" \
        "$work/corpus/$target" >"$work/$target.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz_$target: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$work/$target.log")"
    else
        echo "fuzz_$target FAILED; its log ends:"
        tail -n 40 "$work/$target.log"
        ls "$work/artifacts/$target"
        failed=1
    fi
done
[ "$failed" -eq 0 ] || exit 1

echo "== soak: ${soak_frames} frames of random keys under ASan and UBSan"
build/stress-asan/bench/rymd_soak "$soak_frames" "${RYMD_SOAK_SEED:-1}" | grep -E '^(start|end|seed)'
echo "== stress tests passed"
