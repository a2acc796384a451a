#!/usr/bin/env python3
"""Peak memory of the game with a full load of shots, over the empty game.

Replays FRAMES frames 200 ms apart (a shot every frame while Ctrl is held)
twice through ship-replay: once with Ctrl held from the start, which fills
the shot counter, and once without, which leaves the field empty. Each run's
peak resident set (the kernel's high-water mark for the process) comes from
GNU time, which starts the replay from a process far smaller than it; the
difference is what the shots cost. The scripts are the same length, so the
replay tool's own memory for them cancels out.

    bench/peak_memory.py [--build DIR] [--frames FRAMES] [--runs N]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

CTRL = 17
SHOT_INTERVAL_MS = 200  # every frame is a shot frame
# GNU time: not the shell's keyword, which tells no memory.
TIME = "/usr/bin/time"


def write_script(path, frames, fire):
    with open(path, "w") as script:
        if fire:
            script.write(f"down {CTRL}\n")
        else:
            script.write("# the same session with the gun left alone\n")
        script.write(f"wait {SHOT_INTERVAL_MS}\n" * frames)


def peak_kib(replay, script):
    """Runs the replay; returns its peak resident set in KiB and its last line."""
    with open(script) as stdin:
        done = subprocess.run([TIME, "-f", "%M", replay], stdin=stdin, capture_output=True,
                              text=True)
    if done.returncode != 0:
        sys.exit(f"peak_memory: {replay} failed on {script}: {done.stderr.strip()}")
    return int(done.stderr.split()[-1]), done.stdout.splitlines()[-1]


def shots_of(line):
    fields = line.split()
    return int(fields[fields.index("shots") + 1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--frames", type=int, default=32800)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    replay = os.path.join(args.build, "ship-replay")

    peaks = {"full": [], "empty": []}
    with tempfile.TemporaryDirectory() as scratch:
        scripts = {}
        for name, fire in (("full", True), ("empty", False)):
            scripts[name] = os.path.join(scratch, f"{name}.txt")
            write_script(scripts[name], args.frames, fire)
        for _ in range(args.runs):
            for name in peaks:
                kib, last = peak_kib(replay, scripts[name])
                peaks[name].append(kib)
                if name == "full":
                    full_shots = shots_of(last)

    full = statistics.median(peaks["full"])
    empty = statistics.median(peaks["empty"])
    print(f"shots in flight at the end: {full_shots}")
    print(f"peak resident set, full: {full:.0f} KiB, empty: {empty:.0f} KiB "
          f"(medians of {args.runs})")
    print(f"the shots cost: {full - empty:.0f} KiB")


if __name__ == "__main__":
    main()
