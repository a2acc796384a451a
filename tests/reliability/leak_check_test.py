#!/usr/bin/env python3
"""No leak and no invalid memory access, under valgrind's memcheck: in a
replay, and in a short run of the real game on a private X server.

The replay is checked with no suppressions at all. The real window is
checked with valgrind-display-libraries.supp, which names only what the
display libraries keep or do for themselves.

usage: leak_check_test.py SHIP SHIP_REPLAY X_INPUT
"""
import os
import subprocess
import sys
import time
import unittest

from private_x_server import PATIENCE_S, XServer

SHIP = REPLAY = X_INPUT = ""
HERE = os.path.dirname(os.path.abspath(__file__))
FOUND = 99  # valgrind's exit status when it found something
MEMCHECK = ["valgrind", "--quiet", "--error-exitcode=%d" % FOUND, "--leak-check=full",
            "--keep-debuginfo=yes", "--num-callers=40"]


class Leaks(unittest.TestCase):
    def test_replay(self):
        with open(os.path.join(HERE, "leak_replay.txt"), "rb") as script:
            run = subprocess.run(
                MEMCHECK + ["--errors-for-leak-kinds=definite,indirect,possible",
                            "--show-leak-kinds=definite,indirect,possible",
                            REPLAY, "--shots", "--draw"],
                stdin=script, capture_output=True, text=True, timeout=PATIENCE_S * 5)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, "")
        # It played the whole session: the frames and the shots are there.
        frames = [line for line in run.stdout.splitlines() if line.startswith("frame ")]
        self.assertEqual(len(frames), 15)
        self.assertTrue(frames[-1].endswith(" shots 6"), frames[-1])

    def test_real_window(self):
        server = XServer(X_INPUT)
        self.addCleanup(server.kill)
        game = subprocess.Popen(
            MEMCHECK + ["--errors-for-leak-kinds=definite,indirect",
                        "--show-leak-kinds=definite,indirect",
                        "--suppressions=" + os.path.join(HERE, "valgrind-display-libraries.supp"),
                        SHIP],
            env=server.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: game.poll() is None and game.kill())
        window = server.game_window()
        # Fire, turn and thrust for a while, so shots are made, moved and drawn.
        for key in ("Control_L", "Right", "Up"):
            server.x_input(window, "down", key)
        time.sleep(2)
        for key in ("Control_L", "Right", "Up"):
            server.x_input(window, "up", key)
        server.x_input(window, "close")
        status = game.wait(timeout=PATIENCE_S)
        err = game.stderr.read()
        self.assertEqual(status, 0, err)
        self.assertEqual(err, "")


def main():
    global SHIP, REPLAY, X_INPUT
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    SHIP, REPLAY, X_INPUT = sys.argv[1:4]
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(Leaks)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
