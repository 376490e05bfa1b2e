#!/usr/bin/env bash
# Configures and builds the libFuzzer targets in build/fuzz (or the folder given): clang, the
# whole game compiled with coverage for the fuzzer, AddressSanitizer, UndefinedBehaviorSanitizer
# that stops at the first report, and the standard library's own bounds checks, so that a
# stray index into the picture stops the run even where it would land in valid memory.
#   bash fuzz/build.sh && build/fuzz/fuzz/fuzz_pen -dict=fuzz/pen.dict corpus-copy/
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/fuzz}

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
flags="$flags -D_GLIBCXX_ASSERTIONS -fno-omit-frame-pointer -g"
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DRYMD_BUILD_FUZZ=ON -DRYMD_BUILD_TESTS=OFF -DRYMD_BUILD_SDL=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$dir" --target fuzz_pen fuzz_keyscript fuzz_game fuzz_packet fuzz_relay -j "$(nproc)"
