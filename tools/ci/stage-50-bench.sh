#!/usr/bin/env bash
# Smoke test of the benchmarks: every benchmark runs once, briefly, without
# an error (the frame benchmarks open the game window on a headless video
# driver).
# Needs the build that tools/test.sh makes (build/, or $BUILD_DIR).
# No timing is judged here: the figures live in the README's Benchmarks
# section and come from bench/bench-table.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$build/ship-bench" --benchmark_min_time=0.01 >"$log" 2>&1 || { cat "$log"; exit 1; }
if grep -q 'ERROR OCCURRED' "$log"; then
  cat "$log"
  echo "stage-bench: a benchmark failed to run" >&2
  exit 1
fi
ran=$(grep -cE '^(Update|Frame|Floor)/[0-9]+ ' "$log" || true)
if [ "$ran" -ne 12 ]; then
  cat "$log"
  echo "stage-bench: expected 12 benchmarks, $ran ran" >&2
  exit 1
fi
