#!/usr/bin/env python3
"""The Windows replay tool against the native one: the same script must give
the same output, byte for byte. Runs every golden script with each mix of
--shots and --draw, random scripts from the model's generator
(tests/model/differential.py) with both, and one very long session: 46 hours
of turning, then one frame of thrust from rest. At that heading (1.68 million
radians) a sine whose argument reduction is a little off changes the stored
course in its last bit, which the replay prints: the session shows whether
both builds compute the game's trigonometry the same way, far from zero too.

On the first difference it says which script, which frame and which line,
and stops.

usage: replay_equality.py NATIVE_REPLAY WINDOWS_REPLAY... [--golden DIR]
                          [--count N] [--seed S] [--jobs J] [--no-long-session]
WINDOWS_REPLAY is a command line, e.g. `/usr/lib/wine/wine64 ship-replay.exe`.
"""
import argparse
import concurrent.futures
import os
import random
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "model"))
from differential import random_script  # noqa: E402

FLAG_MIXES = [[], ["--shots"], ["--draw"], ["--shots", "--draw"]]
KEY_RIGHT = 39
KEY_UP = 38
# Frames of turning before the thrust (46.3 hours at 40 frames a second).
# At the heading they reach, sin(heading) lies so close to a float's
# rounding boundary that an error of a few thousand double ulps, as an
# x87-style argument reduction makes at 1.68e6 radians, flips the course.
LONG_SESSION_TURNS = 6664102


def long_session():
    return ("down %d\n" % KEY_RIGHT + "wait 25\n" * (LONG_SESSION_TURNS - 1)
            + "down %d\nwait 25\nup %d\nup %d\nwait 25\nwait 25\n" % (KEY_UP, KEY_UP, KEY_RIGHT))


def start(command, flags, script_file):
    return subprocess.Popen(command + flags, stdin=open(script_file, "rb"),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


class WineDidNotStart(Exception):
    """The Windows replay failed without a byte of output or a word on
    stderr: Wine, now and then, fails to start a program among hundreds
    started back to back. Not the program's doing, so it is tried again."""


def compare_retrying(*case):
    """compare, once more when Wine did not start the Windows replay."""
    try:
        return compare(*case)
    except WineDidNotStart:
        try:
            return compare(*case)
        except WineDidNotStart:
            return "%s %s: Wine did not start the Windows replay, twice" % (
                case[0], " ".join(case[2]))


def compare(name, script, flags, native_command, windows_command):
    """None when both agree, else a description of where they part. Both
    programs run side by side and their outputs are compared line by line as
    they come, so a session of millions of frames needs no memory."""
    with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as f:
        f.write(script)
    try:
        runs = [start(native_command, flags, f.name), start(windows_command, flags, f.name)]
        difference = None
        frame = 0
        number = 0
        for number, (a, b) in enumerate(zip(runs[0].stdout, runs[1].stdout), start=1):
            if a.startswith(b"frame "):
                frame = int(a.split()[1])
            if a != b:
                difference = (number, a, b)
                break
        rest = [b"", b""]
        if difference is None:
            rest = [run.stdout.read() for run in runs]
            if rest[0] != rest[1]:
                difference = (number + 1, rest[0][:200] or b"(end of output)",
                              rest[1][:200] or b"(end of output)")
        for run in runs:
            run.stdout.close()
            run.wait(timeout=600)
        failed = []
        for run, which in zip(runs, ("native", "windows")):
            # A replay stopped early by the comparison dies of the closed pipe.
            if run.returncode not in (0, -signal.SIGPIPE):
                reason = run.stderr.read().decode(errors="replace").strip()
                if which == "windows" and not reason and number == 0 and not rest[1]:
                    raise WineDidNotStart()
                failed.append("the %s replay exited %d: %s" % (which, run.returncode, reason))
            run.stderr.close()
        if failed and difference is None:
            return "%s %s: %s" % (name, " ".join(flags), "; ".join(failed))
    finally:
        os.unlink(f.name)
    if difference is None:
        return None
    line, a, b = difference
    # A run that failed says why beside the output it left.
    return ("%s %s: output line %d (frame %d) differs\n  native:  %s\n  windows: %s%s"
            % (name, " ".join(flags) or "(no options)", line, frame,
               a.decode(errors="replace").rstrip(), b.decode(errors="replace").rstrip(),
               "".join("\n  " + why for why in failed)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("native")
    ap.add_argument("windows", nargs="+")
    ap.add_argument("--golden", default=os.path.join(HERE, "..", "golden"))
    ap.add_argument("--count", type=int, default=300)
    ap.add_argument("--seed", type=int, default=2027)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--no-long-session", dest="long_session", action="store_false")
    args = ap.parse_args()

    cases = []
    golden = sorted(f for f in os.listdir(args.golden) if f.endswith(".script"))
    if not golden:
        print("replay_equality: no golden scripts in %s" % args.golden)
        return 2
    for name in golden:
        with open(os.path.join(args.golden, name), encoding="utf-8") as f:
            script = f.read()
        cases += [(name, script, flags) for flags in FLAG_MIXES]
    rng = random.Random(args.seed)
    for n in range(args.count):
        cases.append(("random script %d (seed %d)" % (n, args.seed), random_script(rng),
                      ["--shots", "--draw"]))
    if args.long_session:
        cases.append(("%d turns, then a thrust" % LONG_SESSION_TURNS, long_session(), []))

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = pool.map(lambda case: compare_retrying(*case, [args.native], args.windows), cases)
        for (name, script, _), difference in zip(cases, results):
            if difference is not None:
                print(difference)
                if name.startswith("random"):
                    print("--- script ---\n" + script)
                pool.shutdown(cancel_futures=True)
                return 1
    print("%d golden runs, %d random scripts%s: identical output"
          % (len(golden) * len(FLAG_MIXES), args.count,
             " and the long session" if args.long_session else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
