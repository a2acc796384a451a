"""The pad tests of tests/e2e/test_pad.py and a pad session of
tests/record/test_record_pad.py, played by the Windows build under Wine: the
programs run from a folder of their own beside a stand-in xinput1_4.dll
(xinput_stand_in.cpp), which Wine loads in place of its own when told to.
The session is replayed by the native replay tool (SHIP_REPLAY)."""

import os
import unittest
from unittest import mock

from e2e import test_pad
from record import test_record_pad
from windows.wine_game import UnderWine


class StandInXInput(UnderWine):
    """Mixed into a test case: its games load the stand-in XInput."""

    def setUp(self):
        overrides = os.environ.get("WINEDLLOVERRIDES", "")
        self.enterContext(mock.patch.dict(os.environ, {
            "WINEDLLOVERRIDES": f"{overrides};xinput1_4=n" if overrides else "xinput1_4=n"}))
        super().setUp()


class PadTest(StandInXInput, test_pad.PadTest):
    pass


class RecordedPadSessionTest(StandInXInput, test_record_pad.RecordedPadSessionTest):
    pass


if __name__ == "__main__":
    unittest.main()
