#!/usr/bin/env bash
# Builds and runs every test: a normal build, whose test programs run once in order
# and once shuffled, an AddressSanitizer + UBSan build, whose test programs run once
# in order, and a short run of each fuzz harness (clang/libFuzzer). Each test program
# runs whole, in one process. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-20}

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTK_SANITIZE=ON -DTK_BENCH=OFF >/dev/null
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" --label-exclude shuffled

echo "== fuzz harnesses (${FUZZ_SECONDS}s each)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTK_FUZZ=ON -DTK_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$JOBS" --target fuzz_harnesses
bash scripts/fuzz.sh build-fuzz "$FUZZ_SECONDS" "$JOBS"
