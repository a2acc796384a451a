"""No leak and no invalid memory access, under valgrind's memcheck: in a
replay, and in a short run of the real game on a private X server.

The replay is checked with no suppressions at all. The real window is
checked with valgrind-display-libraries.supp, which names only what the
display libraries keep or do for themselves."""

import os
import subprocess
import unittest

from harness.game import FRAME_S, command, game_command
from harness.test_case import ScreenTestCase

HERE = os.path.dirname(os.path.abspath(__file__))
FOUND = 99  # valgrind's exit status when it found something
MEMCHECK = ["valgrind", "--quiet", f"--error-exitcode={FOUND}", "--leak-check=full",
            "--keep-debuginfo=yes", "--num-callers=40"]
# Under valgrind everything runs some twenty times slower.
PATIENCE_FRAMES = 2400


class LeaksTest(ScreenTestCase):
    def test_replay(self):
        with open(os.path.join(HERE, "leak_replay.txt"), "rb") as script:
            run = subprocess.run(
                MEMCHECK + ["--errors-for-leak-kinds=definite,indirect,possible",
                            "--show-leak-kinds=definite,indirect,possible",
                            *command("SHIP_REPLAY"), "--shots", "--draw"],
                stdin=script, capture_output=True, text=True,
                timeout=PATIENCE_FRAMES * FRAME_S)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, "")
        # It played the whole session: the frames and the shots are there.
        frames = [line for line in run.stdout.splitlines() if line.startswith("frame ")]
        self.assertEqual(len(frames), 15)
        self.assertTrue(frames[-1].endswith(" shots 6"), frames[-1])

    def test_real_window(self):
        suppressions = os.path.join(HERE, "valgrind-display-libraries.supp")
        game = self.start_game(
            MEMCHECK + ["--errors-for-leak-kinds=definite,indirect",
                        "--show-leak-kinds=definite,indirect",
                        f"--suppressions={suppressions}", *game_command()],
            startup_frames=PATIENCE_FRAMES)
        game.take_focus()
        # Fire, turn and thrust for a while, so shots are made, moved and drawn.
        game.hold(("Control_L", "Right", "Up"), 80)
        game.close_like_a_window_manager()
        status = game.wait_exit(frames=PATIENCE_FRAMES)
        self.assertEqual(status, 0, game.stderr())
        self.assertEqual(game.stderr(), "")


if __name__ == "__main__":
    unittest.main()
