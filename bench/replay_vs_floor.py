#!/usr/bin/env python3
"""Times ship-replay against ship-replay-floor on the same session of held
fire: Ctrl, right arrow and up arrow held for FIRE frames (a shot every
eighth frame), then released, FRAMES frames in all. First checks that both
print the same bytes, then runs them in turn and reports the median CPU time
(user + system) of each and the ratio of the medians.

    bench/replay_vs_floor.py [--build DIR] [--runs N] [--shots]
                             [--fire FIRE] [--frames FRAMES]
"""
import argparse
import hashlib
import os
import statistics
import subprocess
import sys
import tempfile

KEYS = (17, 39, 38)  # Ctrl, right arrow, up arrow
FRAME_PERIOD_MS = 25
CHUNK = 1 << 20


def write_script(path, fire, frames):
    with open(path, "w") as script:
        script.writelines(f"down {key}\n" for key in KEYS)
        script.write(f"wait {FRAME_PERIOD_MS}\n" * fire)
        script.writelines(f"up {key}\n" for key in KEYS)
        script.write(f"wait {FRAME_PERIOD_MS}\n" * (frames - fire))


def run(command, script, stdout):
    """Runs one command to its end; returns its CPU seconds."""
    with open(script) as stdin:
        process = subprocess.Popen(command, stdin=stdin, stdout=stdout)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"replay_vs_floor: {' '.join(command)} exited with {process.returncode}")
    return usage.ru_utime + usage.ru_stime


def digest(command, script):
    """The SHA-256 of everything the command prints, read as it comes."""
    with open(script) as stdin:
        process = subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE)
        hasher = hashlib.sha256()
        size = 0
        while chunk := process.stdout.read(CHUNK):
            hasher.update(chunk)
            size += len(chunk)
        if process.wait() != 0:
            sys.exit(f"replay_vs_floor: {' '.join(command)} exited with {process.returncode}")
    return hasher.hexdigest(), size


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--shots", action="store_true", help="print every shot, every frame")
    parser.add_argument("--fire", type=int, default=32768, help="frames with the keys held")
    parser.add_argument("--frames", type=int, default=52768, help="frames in all")
    args = parser.parse_args()
    if not 0 <= args.fire <= args.frames:
        sys.exit("replay_vs_floor: need 0 <= --fire <= --frames")

    flags = ["--shots"] if args.shots else []
    replay = [os.path.join(args.build, "ship-replay"), *flags]
    floor = [os.path.join(args.build, "ship-replay-floor"), *flags, str(args.fire),
             str(args.frames)]
    with tempfile.TemporaryDirectory() as scratch:
        script = os.path.join(scratch, "held-fire.txt")
        write_script(script, args.fire, args.frames)

        replay_digest = digest(replay, script)
        floor_digest = digest(floor, script)
        if replay_digest != floor_digest:
            sys.exit(f"replay_vs_floor: outputs differ: replay {replay_digest}, "
                     f"floor {floor_digest}")
        print(f"same output from both: {replay_digest[1]} bytes")

        times = {"replay": [], "floor": []}
        with open(os.devnull, "w") as sink:
            for _ in range(args.runs):
                times["replay"].append(run(replay, script, sink))
                times["floor"].append(run(floor, script, sink))

    for name, seconds in times.items():
        print(f"{name}: median {statistics.median(seconds):.3f} s CPU "
              f"(runs: {', '.join(f'{s:.3f}' for s in seconds)})")
    ratio = statistics.median(times["replay"]) / statistics.median(times["floor"])
    print(f"replay / floor: {ratio:.2f}")


if __name__ == "__main__":
    main()
