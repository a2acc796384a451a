"""The pad tests of tests/e2e/test_pad.py, played by the Windows build under
Wine: the game runs from a folder of its own beside a stand-in
xinput1_4.dll (xinput_stand_in.cpp), which Wine loads in place of its own
when told to."""

import os
import unittest
from unittest import mock

from e2e import test_pad
from windows.wine_game import UnderWine


class PadTest(UnderWine, test_pad.PadTest):
    def setUp(self):
        overrides = os.environ.get("WINEDLLOVERRIDES", "")
        self.enterContext(mock.patch.dict(os.environ, {
            "WINEDLLOVERRIDES": f"{overrides};xinput1_4=n" if overrides else "xinput1_4=n"}))
        super().setUp()


if __name__ == "__main__":
    unittest.main()
