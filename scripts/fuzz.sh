#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a few seconds on its seed corpus.
# usage: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1; seconds=$2
shopt -s nullglob
harnesses=("$build"/tests/fuzz_*)
if [ ${#harnesses[@]} -eq 0 ]; then echo "fuzz: no harnesses"; exit 0; fi
for h in "${harnesses[@]}"; do
  [ -x "$h" ] || continue
  name=$(basename "$h")
  seeds=tests/fuzz/corpus/${name#fuzz_}
  work=$build/fuzz-work/${name#fuzz_}
  mkdir -p "$work"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$work"/ 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  ( cd "$build/fuzz-work" && "../tests/$name" -max_total_time="$seconds" -print_final_stats=1 "${name#fuzz_}" ) \
    2>&1 | grep -E '^(stat::number_of_executed_units|stat::peak_rss|#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY)' || true
  test "${PIPESTATUS[0]}" -eq 0
done
