"""The game refuses to start where it cannot show its window: one line on
stderr, a failure status, and no lingering."""

import os
import subprocess
import unittest

from harness.game import FRAME_S, STARTUP_FRAMES, game_command

# However long start-up takes on a busy machine, a program that cannot open
# its window has no business running this long.
LINGER_FRAMES = STARTUP_FRAMES


def environment(display):
    """The caller's environment with `display` as the only display, or none."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    if display is not None:
        env["DISPLAY"] = display
    return env


class NoDisplayTest(unittest.TestCase):
    def test_refuses_to_start_with_one_line_and_a_failure_status(self):
        cases = {
            "no display at all": None,
            "a display name that names no server": "no-such-display",
        }
        for case, display in cases.items():
            with self.subTest(case):
                try:
                    run = subprocess.run(game_command(), env=environment(display),
                                         stdin=subprocess.DEVNULL, capture_output=True,
                                         timeout=LINGER_FRAMES * FRAME_S)
                except subprocess.TimeoutExpired:
                    self.fail(f"still running after {LINGER_FRAMES} frames")
                self.assertNotEqual(run.returncode, 0)
                self.assertEqual(run.stdout, b"")
                lines = run.stderr.decode(errors="replace").splitlines(keepends=True)
                self.assertEqual(len(lines), 1, f"one line on stderr, got {lines!r}")
                self.assertTrue(lines[0].startswith("ship: ") and lines[0].endswith("\n"),
                                f"names the program and ends the line: {lines[0]!r}")


if __name__ == "__main__":
    unittest.main()
