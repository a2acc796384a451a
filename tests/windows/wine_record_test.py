"""ship-record.exe under Wine: the sessions of tests/record played by hand on
the harness's bare X server, recorded by the Windows program and replayed by
the native ship-replay, frame for frame and picture for picture; and a bad
command line refused with one line and status 2 before any window opens.

SHIP_RECORD is the Windows recorder's command line (Wine and the program),
SHIP_REPLAY the native replay tool; the Wine prefix is made by
prepare_wine_prefix.sh.
"""

import os
import subprocess
import tempfile
import unittest

from harness.game import command
from record import test_record_session
from windows.wine_game import UnderWine

# Wine's start and the refusal, with room to spare.
REFUSAL_TIMEOUT_S = 30


class RecordedSessionTest(UnderWine, test_record_session.RecordedSessionTest):
    pass


class BadCommandLineTest(unittest.TestCase):
    def test_refused_with_one_line_and_status_2(self):
        record = command("SHIP_RECORD")
        with tempfile.TemporaryDirectory(prefix="ship-record-wine-") as folder:
            missing = os.path.join(folder, "no-such-folder", "session.script")
            cases = {
                "no file": ([], "usage"),
                "two files": (["a.script", "b.script"], "'b.script'"),
                "a file in a missing folder": ([missing], missing),
                "a folder for a file": ([folder], folder),
            }
            # No display: a program that went on to open its window would
            # fail for that instead, with status 1.
            environment = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
            for case, (arguments, word) in cases.items():
                with self.subTest(case):
                    run = subprocess.run(record + arguments, env=environment, capture_output=True,
                                         stdin=subprocess.DEVNULL, timeout=REFUSAL_TIMEOUT_S,
                                         check=False)
                    self.assertEqual(run.returncode, 2, run.stderr)
                    self.assertEqual(run.stdout, b"")
                    lines = run.stderr.decode(errors="replace").splitlines(keepends=True)
                    self.assertEqual(len(lines), 1, f"one line on stderr, got {lines!r}")
                    self.assertTrue(lines[0].startswith("ship-record: "), lines[0])
                    self.assertTrue(lines[0].endswith("\n"), lines[0])
                    self.assertIn(word, lines[0])
            self.assertEqual(os.listdir(folder), [], "nothing written for a refused command")


if __name__ == "__main__":
    unittest.main()
