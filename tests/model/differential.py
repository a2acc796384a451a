#!/usr/bin/env python3
"""Plays random scripts through ship-replay and the independent model and
fails on the first line where they differ. The scripts lean on the places
where a slip shows: held keys in every mix, fire across the tick's wrap,
stalls, resizes down to 0 x 0, and odd keys.

usage: differential.py REPLAY [--count N] [--seed S]
"""
import argparse
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ship_model  # noqa: E402

KEYS = [37, 38, 39, 17, 17, 38, 40, 16, 65, -1, 0, 32767]
STARTS = [1000000, 0, 150, -5000, -30, 2147483000, 2147483600, -2147483648, 2147483647]


def random_script(rng):
    lines = ["start %d" % rng.choice(STARTS + [rng.randint(-2**31, 2**31 - 1)])]
    for _ in range(rng.randint(5, 120)):
        r = rng.random()
        if r < 0.45:
            lines.append("wait %d" % rng.choice([25, 25, 25, 0, 1, 24, 26, 50, 199, 200, 201,
                                                 rng.randint(0, 400)]))
        elif r < 0.55:
            lines.append("wait %d" % rng.choice([rng.randint(0, 2**31 - 1), 2**31 - 1, 2**31 - 25]))
        elif r < 0.75:
            lines.append("down %d" % rng.choice(KEYS))
        elif r < 0.9:
            lines.append("up %d" % rng.choice(KEYS))
        elif r < 0.98:
            lines.append("size %d %d" % (rng.choice([0, 1, 5, 50, 200, 413, 1000, 32767]),
                                         rng.choice([0, 1, 5, 50, 200, 380, 1000, 32767])))
        else:
            lines.append("close")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("replay")
    ap.add_argument("--count", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    flags = ["--shots", "--draw"]
    for n in range(args.count):
        script = random_script(rng)
        got = subprocess.run([args.replay] + flags, input=script, capture_output=True,
                             text=True, check=False)
        if got.returncode != 0:
            print("script %d: ship-replay exited %d: %s\n%s" % (n, got.returncode,
                                                                got.stderr.strip(), script))
            return 1
        start, cmds = ship_model.parse(script.splitlines())
        want = ship_model.run(start, cmds, True, True, [])
        have = got.stdout.splitlines()
        for i, (a, b) in enumerate(zip(want, have)):
            if a != b:
                print("script %d, output line %d:\n  model: %s\n  game:  %s\n--- script ---\n%s"
                      % (n, i + 1, a, b, script))
                return 1
        if len(want) != len(have):
            print("script %d: model printed %d lines, game %d\n%s" % (n, len(want), len(have),
                                                                     script))
            return 1
    print("%d scripts agree" % args.count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
