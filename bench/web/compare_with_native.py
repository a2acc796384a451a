#!/usr/bin/env python3
"""One frame with 32,767 shots in flight, native against WebAssembly, in the
same run: ship-bench's Frame/32767 (the native build) and ship-web-bench.js
under node (the browser build), taken in turns. Both figures are processor
time a frame, which other work on the machine stretches less than the wall
clock: the native one as the benchmark library reports it, the wasm one as
the processor time of a long run less that of a short one, over the frames
between them, so that node's start and the first frame's steps drop out.
Prints each one's median and the ratio; judges nothing.

usage: compare_with_native.py [--native-build DIR] [--web-build DIR] [--rounds N]
"""
import argparse
import json
import os
import resource
import statistics
import subprocess
import sys

SHORT, LONG = 50, 1050  # frames


def processor_seconds(command, env=None):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, check=True, env=env, stdout=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def wasm_frame_us(web):
    bench = [os.environ.get("NODE", "node"), os.path.join(web, "ship-web-bench.js")]
    short = processor_seconds(bench + [str(SHORT)])
    long = processor_seconds(bench + [str(LONG)])
    return (long - short) / (LONG - SHORT) * 1e6


def native_frame_us(native):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy")
    out = subprocess.run([os.path.join(native, "ship-bench"), "--benchmark_filter=^Frame/32767$",
                          "--benchmark_min_time=1", "--benchmark_format=json"],
                         check=True, env=env, capture_output=True, text=True).stdout
    bench = json.loads(out)["benchmarks"][0]
    return bench["cpu_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3}[bench["time_unit"]]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--native-build", default="build")
    ap.add_argument("--web-build", default="build-web")
    ap.add_argument("--rounds", type=int, default=3)
    args = ap.parse_args()
    for path in (os.path.join(args.native_build, "ship-bench"),
                 os.path.join(args.web_build, "ship-web-bench.js")):
        if not os.path.exists(path):
            print("compare_with_native: %s is not built" % path, file=sys.stderr)
            return 1
    native, wasm = [], []
    for _ in range(args.rounds):
        native.append(native_frame_us(args.native_build))
        wasm.append(wasm_frame_us(args.web_build))
    n, w = statistics.median(native), statistics.median(wasm)
    runs = lambda values: " ".join("%.1f" % v for v in values)  # noqa: E731
    print("Frame/32767 native %8.1f us a frame (runs: %s)" % (n, runs(native)))
    print("Frame/32767 wasm   %8.1f us a frame (runs: %s)" % (w, runs(wasm)))
    print("wasm / native      %8.2f" % (w / n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
