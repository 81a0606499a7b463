#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a few seconds on its seeds, JOBS harnesses
# side by side (1 by default), each in a working folder of its own. The seeds are the
# committed corpus (tests/fuzz/corpus/<name>) and those a harness makes from the
# project's own builders when TK_FUZZ_SEEDS names a folder (the demo master data, a
# save the program wrote, Opus tones). Fails on a finding; its input is left in
# BUILD_DIR/fuzz-work/<name>/artifacts.
# usage: scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--one" ]; then
  # One harness (fuzz.sh --one BUILD_DIR SECONDS HARNESS): its summary lines are
  # printed together when it ends; the exit code is the harness's.
  root=$(pwd); build=$(cd "$2" && pwd); seconds=$3; h=$4
  name=$(basename "$h"); short=${name#fuzz_}
  work=$build/fuzz-work/$short
  mkdir -p "$work/corpus" "$work/artifacts" "$work/empty" "$work/run"
  if [ -d "$root/tests/fuzz/corpus/$short" ]; then
    cp -n "$root/tests/fuzz/corpus/$short"/* "$work/corpus"/ 2>/dev/null || true
  fi
  # A harness without seeds of its own runs its empty input once here.
  if ! (cd "$work/run" && TK_FUZZ_SEEDS="$work/corpus" "$h" -runs=0 "$work/empty") > "$work/seeds.log" 2>&1; then
    cat "$work/seeds.log"; echo "fuzz: $name could not make its seeds"; exit 1
  fi
  rc=0
  out=$(cd "$work/run" && "$h" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" 2>&1) || rc=$?
  summary=$(grep -E '^(stat::number_of_executed_units|stat::peak_rss|#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY)' <<<"$out" || true)
  printf 'fuzz: %s for %ss\n%s\n' "$name" "$seconds" "$summary"
  exit "$rc"
fi

build=$1; seconds=$2; jobs=${3:-1}
shopt -s nullglob
harnesses=()
for h in "$build"/tests/fuzz_*; do
  [ -x "$h" ] && harnesses+=("$(cd "$(dirname "$h")" && pwd)/$(basename "$h")")
done
if [ ${#harnesses[@]} -eq 0 ]; then echo "fuzz: no harnesses"; exit 0; fi
# xargs fails when any harness failed.
printf '%s\n' "${harnesses[@]}" | xargs -P "$jobs" -I{} bash scripts/fuzz.sh --one "$build" "$seconds" {}
