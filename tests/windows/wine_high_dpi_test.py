"""The game under Wine on a desktop at 192 DPI, as Windows sets it (the
LogPixels setting) in a Wine prefix of the test's own, beside the shared
one at 96: the tests of tests/e2e/test_high_dpi.py, where the window opens
at twice its size and shows the picture at 96 DPI with each game pixel a
block of 2 x 2. It does so because the program declares itself DPI-aware in
its manifest; without that, Windows would give it a DPI of 96 and
stretch its window."""

import os
import subprocess
import tempfile
import unittest

from e2e import test_high_dpi
from harness.game import STARTUP_FRAMES, game_command
from windows.wine_game import UnderWine

PREPARE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "prepare_wine_prefix.sh")
# Making a prefix takes Wine several seconds; this is plainly too long.
PREFIX_TIMEOUT_S = 120
# Wine's first programs in a new prefix take longer to start (seen: over
# 10 s on a busy machine) while it sets the prefix up for a display.
NEW_PREFIX_STARTUP_FRAMES = 4 * STARTUP_FRAMES


class HighDpiTest(UnderWine, test_high_dpi.HighDpiTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.wine = game_command()[0]
        cls.prefix = tempfile.TemporaryDirectory(prefix="ship-wine-192dpi-")
        try:
            # Made on the test's screen: the first program to open a window
            # in a prefix made with no display cannot.
            env = cls.screen.environment()
            env["WINEPREFIX"] = cls.prefix.name
            subprocess.run([PREPARE, cls.wine], env=env, check=True, timeout=PREFIX_TIMEOUT_S)
            # The prefix's server stays up until the class is done. Left to
            # itself it shuts down a few seconds after the last program ends
            # and kills what still runs when it does: a game the next test
            # started in that gap was seen to end with SIGKILL.
            # (The one the preparation left is waited out first. Wine's own
            # programs, started with the first program and kept up with the
            # server, keep that program's output open: it writes to none.)
            for option in ("-w", "-p"):
                subprocess.run([cls._server(), option], env=env, check=True,
                               timeout=PREFIX_TIMEOUT_S)
            subprocess.run([cls.wine, "reg", "add", r"HKCU\Control Panel\Desktop", "/v",
                            "LogPixels", "/t", "REG_DWORD", "/d", str(test_high_dpi.DPI), "/f"],
                           env=env, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=PREFIX_TIMEOUT_S)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        # The prefix's own Wine server goes with it.
        subprocess.run([cls._server(), "-k"],
                       env=dict(os.environ, WINEPREFIX=cls.prefix.name), check=False,
                       capture_output=True)
        cls.prefix.cleanup()
        super().tearDownClass()

    @classmethod
    def _server(cls):
        server = os.path.join(os.path.dirname(cls.wine), "wineserver")
        return server if os.access(server, os.X_OK) else "wineserver"

    def start_at_high_dpi(self):
        return self.start_game(prefix=self.prefix.name,
                               startup_frames=NEW_PREFIX_STARTUP_FRAMES)


if __name__ == "__main__":
    unittest.main()
