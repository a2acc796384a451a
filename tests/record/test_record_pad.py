"""ship-record played with a gamepad that is not there (harness/stand_in_pad.py;
SHIP_RECORD is a test build of the recorder with the stand-in in it): the
pad's controls are recorded as the keys they stand for, and the script
replays through ship-replay to the same frames and the window's pictures."""

import os
import unittest
from unittest import mock

from harness.stand_in_pad import STICK_FULL, VARIABLE, StandInPads
from record.test_record_session import RecordingTestCase

# A pad plugged in is taken within about a second on every backend.
PLUG_FRAMES = 40


class RecordedPadSessionTest(RecordingTestCase):
    def setUp(self):
        super().setUp()
        self.pads = StandInPads(self.dir)
        self.enterContext(mock.patch.dict(os.environ, {VARIABLE: self.pads.path}))

    def hold(self, frames, **control):
        self.pads.set(**control)
        self.pause(frames)

    def test_a_pad_session_replays_frame_for_frame(self):
        self.pads.plug_in(0)
        game = self.start()
        self.pause(PLUG_FRAMES)
        self.look(game, "at the start")

        self.hold(5, press=["right"])
        self.hold(2, release=["right"])
        self.look(game, "turned right with the D-pad")
        self.hold(3, lx=-STICK_FULL)
        self.hold(2, lx=0)

        # Thrust with the stick and fire with the south button: shots fly
        # while it is looked at.
        self.hold(14, ly=STICK_FULL, press=["south"])
        self.look(game, "thrusting and firing")
        self.hold(1, ly=0, release=["south"])
        self.hold(10, press=["east"], rt=255)
        self.hold(1, release=["east"], rt=0)
        self.look(game, "after the east button and the trigger")

        # Pulled out mid-turn: the turn stops.
        self.hold(3, press=["right"])
        self.pads.pull_out(0)
        self.pause(6)
        self.look(game, "with the pad pulled out mid-turn")

        game.close_like_a_window_manager()
        self.assertEqual(game.wait_exit(), 0, game.stderr())
        frames = self.recorded_frames(game)

        lines = self.script_lines()
        for event in ("down 39", "up 39", "down 37", "up 37", "down 38", "up 38", "down 17",
                      "up 17"):
            self.assertIn(event, lines)
        self.assertEqual(lines[-1], "close")
        replayed = self.replay_and_find_the_looks()
        self.assertEqual(len(replayed.frames), frames, "as many frames as the recorder showed")


if __name__ == "__main__":
    unittest.main()
