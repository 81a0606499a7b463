#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a few seconds on its seeds: the committed
# corpus (tests/fuzz/corpus/<name>) and the seeds a harness makes from the project's
# own builders when TK_FUZZ_SEEDS names a folder (the demo master data, a save the
# program wrote, Opus tones). Fails on a finding; its input is left in
# BUILD_DIR/fuzz-work/<name>/artifacts.
# usage: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "$1" && pwd)
seconds=$2
shopt -s nullglob
harnesses=("$build"/tests/fuzz_*)
if [ ${#harnesses[@]} -eq 0 ]; then echo "fuzz: no harnesses"; exit 0; fi
for h in "${harnesses[@]}"; do
  [ -x "$h" ] || continue
  name=$(basename "$h")
  short=${name#fuzz_}
  work=$build/fuzz-work/$short
  mkdir -p "$work/corpus" "$work/artifacts" "$work/empty"
  if [ -d "$root/tests/fuzz/corpus/$short" ]; then cp -n "$root/tests/fuzz/corpus/$short"/* "$work/corpus"/ 2>/dev/null || true; fi
  # A harness without seeds of its own runs its empty input once here.
  if ! (cd "$build/fuzz-work" && TK_FUZZ_SEEDS="$work/corpus" "$h" -runs=0 "$work/empty") > "$work/seeds.log" 2>&1; then
    cat "$work/seeds.log"; echo "fuzz: $name could not make its seeds"; exit 1
  fi
  echo "fuzz: $name for ${seconds}s"
  # The harnesses work in folders of their own under fuzz-work.
  ( cd "$build/fuzz-work" && "$h" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "$work/corpus" ) \
    2>&1 | grep -E '^(stat::number_of_executed_units|stat::peak_rss|#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY)' || true
  test "${PIPESTATUS[0]}" -eq 0
done
