#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a few seconds on its seed corpus, JOBS
# harnesses side by side (1 by default), each in a working folder of its own.
# usage: scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--one" ]; then
  # One harness (fuzz.sh --one BUILD_DIR SECONDS HARNESS): its summary lines are
  # printed together when it ends; the exit code is the harness's.
  build=$2; seconds=$3; name=$(basename "$4"); corpus=${name#fuzz_}
  mkdir -p "$build/fuzz-work/$corpus" "$build/fuzz-work/run-$corpus"
  seeds=tests/fuzz/corpus/$corpus
  [ -d "$seeds" ] && cp -n "$seeds"/* "$build/fuzz-work/$corpus"/ 2>/dev/null || true
  rc=0
  out=$(cd "$build/fuzz-work/run-$corpus" &&
        "../../tests/$name" -max_total_time="$seconds" -print_final_stats=1 "../$corpus" 2>&1) || rc=$?
  summary=$(grep -E '^(stat::number_of_executed_units|stat::peak_rss|#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY)' <<<"$out" || true)
  printf 'fuzz: %s for %ss\n%s\n' "$name" "$seconds" "$summary"
  exit "$rc"
fi

build=$1; seconds=$2; jobs=${3:-1}
shopt -s nullglob
harnesses=()
for h in "$build"/tests/fuzz_*; do
  [ -x "$h" ] && harnesses+=("$h")
done
if [ ${#harnesses[@]} -eq 0 ]; then echo "fuzz: no harnesses"; exit 0; fi
# xargs fails when any harness failed.
printf '%s\n' "${harnesses[@]}" | xargs -P "$jobs" -I{} bash scripts/fuzz.sh --one "$build" "$seconds" {}
