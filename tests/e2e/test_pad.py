"""Playing the game with a gamepad that is not there: a stand-in for the
system's pad library inside the game reports the pads the test describes
(harness/stand_in_pad.py), and the game's frame log (ship-probe) shows
what each frame made of them. The module is the same for every backend; its
registration puts the stand-in where the game loads it (a preloaded library
for SDL, a DLL beside the program under Wine)."""

import os
import unittest
from unittest import mock

from harness.game import FIRE_INTERVAL_FRAMES, REACTION_FRAMES, probe_command, wait_for
from harness.stand_in_pad import STICK_FULL, STICK_HALF, VARIABLE, StandInPads
from harness.test_case import ScreenTestCase

HELD = -1  # a flag's value while its key is held
# A pad plugged in is taken within about a second (the Windows backend looks
# at empty slots once a second).
PLUG_FRAMES = 120
# A shot's tick and its frame's may be a millisecond apart either way.
TICK_SLACK_MS = 2
FIRE_INTERVAL_MS = 200


class PadTest(ScreenTestCase):
    def setUp(self):
        self.pads = StandInPads()
        self.addCleanup(self.pads.close)
        self.enterContext(mock.patch.dict(os.environ, {VARIABLE: self.pads.path}))
        self.pads.plug_in(0)
        self.game = self.start_game(probe_command(), log_frames=True)
        self.game.take_focus()
        self.game.drain_frames()

    def wait_flag(self, flag, value, what, frames=REACTION_FRAMES):
        return self.game.wait_frame(lambda f: getattr(f, flag) == value, what, frames)

    def assert_nothing_held(self, frames, what):
        self.assertEqual({(f.left, f.right, f.fire) for f in frames}, {(0, 0, 0)}, what)

    def test_d_pad_right_turns_and_letting_go_stops_the_turn(self):
        self.pads.set(press=["right"])
        turning = self.wait_flag("right", HELD, "D-pad right turning", PLUG_FRAMES)
        self.assertEqual(turning.left, 0)
        self.pads.set(release=["right"])
        self.wait_flag("right", 0, "the turn stopping")
        self.assert_nothing_held(self.game.wait_frames(4), "nothing held once let go")

    def test_left_stick_past_half_way_turns_left(self):
        self.pads.set(lx=-STICK_FULL)
        self.wait_flag("left", HELD, "the stick turning left", PLUG_FRAMES)
        # Back to exactly half-way: no longer pushed.
        self.pads.set(lx=-STICK_HALF)
        self.wait_flag("left", 0, "the turn stopping at half-way")
        self.pads.set(lx=-STICK_HALF - 1000)
        self.wait_flag("left", HELD, "the stick just past half-way turning left")
        self.pads.set(lx=0)
        self.wait_flag("left", 0, "the turn stopping with the stick at rest")
        self.assert_nothing_held(self.game.wait_frames(4), "nothing held at rest")

    def test_south_held_fires_one_shot_every_200_ms(self):
        self.pads.set(press=["south"])
        first = self.game.wait_frame(lambda f: f.circles >= 1, "a first shot", PLUG_FRAMES)
        self.assertEqual(first.circles, 1)
        self.game.wait_frames(4 * FIRE_INTERVAL_FRAMES)
        self.pads.set(release=["south"])
        let_go = self.wait_flag("fire", 0, "the fire button let go")
        after = self.game.wait_frames(2 * FIRE_INTERVAL_FRAMES)
        self.assertEqual({f.circles for f in after}, {let_go.circles}, "no shot once let go")

        held = [f for f in self.game.frames if first.number <= f.number < let_go.number]
        self.assertTrue(all(f.fire == HELD for f in held))
        shots = [first.tick]
        for before, frame in zip(held, held[1:]):
            gap = frame.tick - shots[-1]
            if frame.circles > before.circles:
                self.assertEqual(frame.circles, before.circles + 1, "one shot at a time")
                self.assertGreaterEqual(gap, FIRE_INTERVAL_MS - TICK_SLACK_MS,
                                        f"a shot {gap} ms after the one before")
                shots.append(frame.tick)
            else:
                self.assertLess(gap, FIRE_INTERVAL_MS + TICK_SLACK_MS,
                                f"no shot {gap} ms after the one before")
        self.assertGreaterEqual(len(shots), 4, f"shots at ticks {shots}")

    def test_a_pad_pulled_out_mid_turn_stops_the_turn_and_a_new_one_plays(self):
        self.pads.set(press=["right"])
        self.wait_flag("right", HELD, "D-pad right turning", PLUG_FRAMES)
        self.pads.pull_out(0)
        self.wait_flag("right", 0, "the turn stopping with the pad pulled out")
        self.assert_nothing_held(self.game.wait_frames(8), "nothing held without a pad")

        # Plugged in again, into another slot, with its stick pushed left.
        self.pads.plug_in(1)
        self.pads.set(1, lx=-STICK_FULL)
        turning = self.wait_flag("left", HELD, "the new pad turning left", PLUG_FRAMES)
        self.assertEqual(turning.right, 0, "the pad pulled out holds nothing")

    def focus_elsewhere(self):
        x = self.game.x
        left, top, width, _ = x.geometry(self.game.window)
        other = x.make_window(left + width + 20, top, 100, 100, "somewhere else")
        x.focus(other)
        wait_for(lambda: x.focused_window() == other, REACTION_FRAMES,
                 "the other window holding the keyboard focus")

    def test_a_pad_plays_only_while_the_window_has_the_focus(self):
        self.pads.set(press=["right"])
        self.wait_flag("right", HELD, "D-pad right turning", PLUG_FRAMES)
        self.focus_elsewhere()
        self.wait_flag("right", 0, "the turn let go with the focus elsewhere")
        self.pads.set(press=["south"])
        away = self.game.wait_frames(2 * FIRE_INTERVAL_FRAMES)
        self.assert_nothing_held(away, "the pad does nothing while the focus is elsewhere")
        self.assertEqual({f.circles for f in away}, {0})

        self.pads.set(release=["south"])
        self.game.take_focus()
        # D-pad right is still down: it turns again.
        back = self.wait_flag("right", HELD, "D-pad right turning again")
        self.assertEqual(back.fire, 0)


if __name__ == "__main__":
    unittest.main()
