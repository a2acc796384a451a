#!/usr/bin/env bash
# Runs every benchmark of ship-bench several times, interleaved so that a busy
# spell on the machine hits all of them alike, and prints the table of docs/benchmarks.md:
# the median CPU time of each, and the ratio of a whole frame to the floor at
# the largest shot count; and a whole frame at scale 2 (a 192-DPI desktop).
#   bench/bench-table.sh [BUILD_DIR] [REPETITIONS]
set -euo pipefail
build=${1:-build}
repetitions=${2:-9}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/ship-bench" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null
python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r for r in runs
          if r.get("run_type") == "aggregate" and r.get("aggregate_name") == "median"}
def micro(r):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[r["time_unit"]]
    return r["cpu_time"] * scale
counts = sorted({int(name.split("/")[1]) for name in median})
print("| Shots | Update | Frame | Floor | Frame ÷ Floor | Frame at scale 2 |")
print("|---:|---:|---:|---:|---:|---:|")
for n in counts:
    u, f, fl, f2 = (micro(median[f"{k}/{n}"])
                    for k in ("Update", "Frame", "Floor", "FrameAtScale2"))
    print(f"| {n} | {u:.1f} µs | {f:.1f} µs | {fl:.1f} µs | {f / fl:.2f} | {f2:.1f} µs |")
PY
