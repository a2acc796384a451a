"""The real-window tests of tests/e2e, played by the Windows build under Wine
on the harness's bare X server (the programs come in SHIP_GAME and
SHIP_PROBE as command lines; the Wine prefix is made by
prepare_wine_prefix.sh)."""

import unittest

from e2e import (test_focus_and_repeat, test_keys, test_resize, test_start_without_display,
                 test_window)
from windows.wine_game import UnderWine


class GameWindowTest(UnderWine, test_window.GameWindowTest):
    pass


# No window can be made without a display: one line on stderr and a failure
# status (and a message box, which Wine cannot show there either).
class NoDisplayTest(test_start_without_display.NoDisplayTest):
    pass


class KeysTest(UnderWine, test_keys.KeysTest):
    pass


class FocusAndRepeatTest(UnderWine, test_focus_and_repeat.FocusAndRepeatTest):
    pass


class ResizeTest(UnderWine, test_resize.ResizeTest):
    pass


if __name__ == "__main__":
    unittest.main()
