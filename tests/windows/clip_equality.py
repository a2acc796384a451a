#!/usr/bin/env python3
"""The Windows replay tool's clips against the native one's: ship-replay.exe
--gif must write the same bytes as ship-replay --gif, and print the same
report, for ranges of a golden session whose window shrinks, goes to
nothing and comes back, and of the README's recorded session. A clip
replaces a file already at its path, and leaves alone a file of the name it
writes aside under (PATH.part) that was there before: Windows' C library
opens files its own way.

On the first difference it says which session and range, and stops.

usage: clip_equality.py NATIVE_REPLAY WINDOWS_REPLAY...
WINDOWS_REPLAY is a command line, e.g. `/usr/lib/wine/wine64 ship-replay.exe`.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..")
TIMEOUT_S = 120
RESIZING = os.path.join(SOURCE, "tests", "golden", "drift_resize_stall.script")
RECORDED = os.path.join(SOURCE, "docs", "record-example.script")
# (session, --from, --to); None for the whole session. In the resizing one
# the window is 413 x 380 to frame 37, 100 x 80 from 38 to 46, nothing at
# 37, 47 and 48, and 413 x 380 again from 49.
CASES = [
    (RESIZING, None, None),
    (RESIZING, 30, 50),
    (RESIZING, 38, 46),
    (RESIZING, 47, 49),
    (RECORDED, None, None),
    (RECORDED, 100, 150),
]
# What the player had at the clip's path and beside it before.
KEPT_ASIDE = b"the player's own file\n"
OLDER_CLIP = b"an older clip\n"


def clip(command, folder, script, first, last):
    """Runs COMMAND --gif clip.gif in FOLDER on a copy of SCRIPT there (named
    by a relative path, as a Windows program reads it best): the clip's
    bytes, the report and what else the folder holds afterwards, or the
    reason it failed."""
    os.makedirs(folder)
    shutil.copy(script, os.path.join(folder, "session.script"))
    with open(os.path.join(folder, "clip.gif"), "wb") as older:
        older.write(OLDER_CLIP)
    with open(os.path.join(folder, "clip.gif.part"), "wb") as aside:
        aside.write(KEPT_ASIDE)
    args = ["--gif", "clip.gif"]
    if first is not None:
        args += ["--from", str(first), "--to", str(last)]
    run = subprocess.run(command + args + ["session.script"], cwd=folder, capture_output=True,
                         timeout=TIMEOUT_S, check=False)
    if run.returncode != 0:
        return None, "exited %d: %s" % (run.returncode, run.stderr.decode(errors="replace").strip())
    aside = os.path.join(folder, "clip.gif.part")
    if not os.path.exists(aside):
        return None, "took clip.gif.part, there before, for its own"
    with open(aside, "rb") as kept:
        if kept.read() != KEPT_ASIDE:
            return None, "changed clip.gif.part, there before"
    with open(os.path.join(folder, "clip.gif"), "rb") as made:
        gif = made.read()
    if gif == OLDER_CLIP:
        return None, "the older clip.gif was not replaced"
    return (gif, run.stdout, sorted(os.listdir(folder))), None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("native")
    ap.add_argument("windows", nargs="+")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="ship-clip-equality-") as work:
        for n, (script, first, last) in enumerate(CASES):
            name = "%s, %s" % (os.path.basename(script), "the whole session" if first is None
                               else "frames %d to %d" % (first, last))
            made = {}
            for which, command in (("native", [args.native]), ("windows", args.windows)):
                result, failure = clip(command, os.path.join(work, "%d-%s" % (n, which)),
                                       script, first, last)
                if failure:
                    print("%s: the %s clip %s" % (name, which, failure))
                    return 1
                made[which] = result
            (native_gif, native_report, native_files) = made["native"]
            (windows_gif, windows_report, windows_files) = made["windows"]
            if not native_gif.startswith(b"GIF89a"):
                print("%s: the native clip is no GIF: %r" % (name, native_gif[:16]))
                return 1
            if windows_gif != native_gif:
                at = next((i for i, (a, b) in enumerate(zip(native_gif, windows_gif)) if a != b),
                          min(len(native_gif), len(windows_gif)))
                print("%s: the clips differ from byte %d (native %d bytes, windows %d)"
                      % (name, at, len(native_gif), len(windows_gif)))
                return 1
            if windows_report != native_report:
                print("%s: the reports beside the clips differ" % name)
                return 1
            if windows_files != native_files:
                print("%s: the folders differ afterwards: native %s, windows %s"
                      % (name, native_files, windows_files))
                return 1
            print("%s: %d bytes, the same" % (name, len(native_gif)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
