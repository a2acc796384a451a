#!/usr/bin/env bash
# One frame with 32,767 shots in flight, native against WebAssembly, in the
# same run: ship-bench's Frame/32767 (the native build, build/ or
# $NATIVE_BUILD) and ship-web-bench.js under node (build-web/ or
# $WEB_BUILD), taken in turns ROUNDS times (default 3). Prints each one's
# median processor time a frame and the ratio. Judges nothing: a timing wants the
# machine to itself.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${NATIVE_BUILD:-build}/ship-bench
web=${WEB_BUILD:-build-web}/ship-web-bench.js
rounds=${1:-3}
for program in "$native" "$web"; do
  [ -e "$program" ] || { echo "compare_with_native: $program is not built" >&2; exit 1; }
done

native_us=()
web_us=()
for _ in $(seq "$rounds"); do
  native_us+=("$(SDL_VIDEODRIVER=dummy "$native" --benchmark_filter='^Frame/32767$' \
    --benchmark_min_time=1 --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print(b["cpu_time"] * {"ns": 1e-3, "us": 1, "ms": 1e3}[b["time_unit"]])')")
  web_us+=("$(node "$web" | sed -n 's/^Frame\/32767 wasm \([0-9.]*\) us.*/\1/p')")
done
python3 - "${native_us[*]}" "${web_us[*]}" <<'PY'
import statistics, sys
native = [float(v) for v in sys.argv[1].split()]
web = [float(v) for v in sys.argv[2].split()]
n, w = statistics.median(native), statistics.median(web)
print("Frame/32767 native  %8.1f us  (runs: %s)" % (n, " ".join("%.1f" % v for v in native)))
print("Frame/32767 wasm    %8.1f us  (runs: %s)" % (w, " ".join("%.1f" % v for v in web)))
print("wasm / native       %8.2f" % (w / n))
PY
