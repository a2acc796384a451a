"""Frames a second of the Windows build under Wine: tests/e2e's check, 80
frames in two seconds with no shots and with 32,767, on ship-probe.exe."""

import unittest

from e2e import test_frame_rate
from windows.wine_game import UnderWine


class FrameRateTest(UnderWine, test_frame_rate.FrameRateTest):
    pass


if __name__ == "__main__":
    unittest.main()
