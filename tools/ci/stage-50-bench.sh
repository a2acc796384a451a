#!/usr/bin/env bash
# Smoke test of the benchmarks: every benchmark ship-bench has runs once,
# briefly, without an error (the frame benchmarks open the game window on a
# headless video driver).
# Needs the build that tools/test.sh makes (build/, or $BUILD_DIR).
# No timing is judged here: the figures live in docs/benchmarks.md
# and come from bench/bench-table.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "stage-bench: $*" >&2
  exit 1
}

# The benchmarks the program has, as it lists them.
"$build/ship-bench" --benchmark_list_tests >"$scratch/listed" 2>&1 || {
  cat "$scratch/listed"
  fail "ship-bench --benchmark_list_tests failed"
}
[ -s "$scratch/listed" ] || fail "ship-bench lists no benchmarks"

"$build/ship-bench" --benchmark_min_time=0.01 --benchmark_out="$scratch/results.json" \
  --benchmark_out_format=json >"$scratch/log" 2>&1 || { cat "$scratch/log"; fail "ship-bench failed"; }
# The ones that ran and the ones that reported an error, from its results.
python3 - "$scratch/results.json" "$scratch/ran" "$scratch/errors" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
with open(sys.argv[2], "w") as ran, open(sys.argv[3], "w") as errors:
    for run in runs:
        print(run["run_name"], file=ran)
        if run.get("error_occurred"):
            print(f'{run["run_name"]}: {run.get("error_message", "")}', file=errors)
PY
if [ -s "$scratch/errors" ]; then
  cat "$scratch/log" "$scratch/errors"
  fail "a benchmark failed to run (above)"
fi
diff <(sort -u "$scratch/listed") <(sort -u "$scratch/ran") || {
  cat "$scratch/log"
  fail "the benchmarks that ran differ from the ones ship-bench lists (diff above: < listed, > ran)"
}
echo "stage-bench: all $(wc -l <"$scratch/listed") benchmarks ran"
