"""The real-window tests of tests/e2e, played by the Windows build under Wine
on the harness's bare X server (the programs come in SHIP_GAME and
SHIP_PROBE as command lines; the Wine prefix is made by
prepare_wine_prefix.sh)."""

import unittest

from e2e import test_focus_and_repeat, test_keys, test_resize, test_window
from harness.game import CAPTION, EXIT_FRAMES

# Wine maps and unmaps a captioned window through the window manager and,
# when it unmaps one, first waits up to 2 s for the manager to have taken it
# on. With no manager on the screen, a closed game window so takes that long
# to go before the program can end.
WINE_UNMAP_WAIT_FRAMES = 80


class GameWindowTest(test_window.GameWindowTest):
    def test_close_request_ends_the_game_with_status_0(self):
        self.assertIn("WM_DELETE_WINDOW", self.game.x.protocols(self.game.window))
        self.game.close_like_a_window_manager()
        self.assertEqual(self.game.wait_exit(EXIT_FRAMES + WINE_UNMAP_WAIT_FRAMES), 0)
        self.assertEqual(self.game.stderr(), "")
        self.assertEqual(self.game.x.find_windows(CAPTION), [])


class KeysTest(test_keys.KeysTest):
    pass


class FocusAndRepeatTest(test_focus_and_repeat.FocusAndRepeatTest):
    pass


class ResizeTest(test_resize.ResizeTest):
    pass


if __name__ == "__main__":
    unittest.main()
