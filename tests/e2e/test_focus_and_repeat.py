"""Held keys when the keyboard focus comes and goes, and the keyboard's
auto-repeat, watched through the game's frame log (ship-probe): the turn
and fire flags each frame began with, the key events handed to the game,
and the shots it drew."""

import time
import unittest

from harness.game import FIRE_INTERVAL_FRAMES, FRAME_S, REACTION_FRAMES, probe_command, wait_for
from harness.screens import REPEAT_DELAY_MS, REPEAT_INTERVAL_MS
from harness.test_case import ScreenTestCase

HELD = -1  # a flag's value while its key is held

# Frames a held key takes to start repeating, and between two repeats.
REPEAT_DELAY_FRAMES = REPEAT_DELAY_MS / 1000 / FRAME_S
REPEAT_INTERVAL_FRAMES = REPEAT_INTERVAL_MS / 1000 / FRAME_S


class FocusAndRepeatTest(ScreenTestCase):
    def setUp(self):
        self.game = self.start_game(probe_command(), log_frames=True)
        self.game.take_focus()
        self.x = self.game.x
        self.game.drain_frames()

    def focus_elsewhere(self):
        """Gives the keyboard to a window of the test's own, beside the game's."""
        left, top, width, _ = self.x.geometry(self.game.window)
        other = self.x.make_window(left + width + 20, top, 100, 100, "somewhere else")
        self.x.focus(other)
        wait_for(lambda: self.x.focused_window() == other, REACTION_FRAMES,
                 "the other window holding the keyboard focus")

    def test_focus_loss_stops_the_firing_and_leaves_nothing_held(self):
        self.x.key_down("Control_L")
        self.addCleanup(self.x.key_up, "Control_L")
        firing = self.game.wait_frame(lambda f: f.circles >= 2, "a second shot")
        self.assertEqual(firing.fire, HELD)

        # Ctrl is still down on the keyboard, but the window no longer has it.
        self.focus_elsewhere()
        released = self.game.wait_frame(lambda f: f.fire != HELD, "the fire flag let go")
        away = self.game.wait_frames(3 * FIRE_INTERVAL_FRAMES)
        self.assertEqual({f.circles for f in away}, {released.circles},
                         "no shot is fired while the focus is elsewhere")
        self.assertEqual({(f.left, f.right, f.fire) for f in away}, {(0, 0, 0)})

        # Back with Ctrl let go meanwhile: nothing is held, nothing fires.
        self.x.key_up("Control_L")
        self.game.take_focus()
        self.game.drain_frames()
        back = self.game.wait_frames(2 * FIRE_INTERVAL_FRAMES)
        self.assertEqual({f.circles for f in back}, {released.circles})
        self.assertEqual({(f.left, f.right, f.fire) for f in back}, {(0, 0, 0)})

        # And the keys work as before: Ctrl held for a frame fires one shot.
        self.x.key_down("Control_L")
        shot = self.game.wait_frame(lambda f: f.circles > released.circles, "a shot")
        self.x.key_up("Control_L")
        self.assertEqual(shot.circles, released.circles + 1)
        later = self.game.wait_frames(2 * FIRE_INTERVAL_FRAMES)
        self.assertEqual(later[-1].circles, released.circles + 1, "one shot, and no more")
        self.assertEqual(later[-1].fire, 0)

    def test_repeats_of_a_held_key_come_as_key_downs_and_take_over_the_turn(self):
        # Right held: it turns, and past the repeat delay its repeats come in.
        self.x.key_down("Right")
        self.addCleanup(self.x.key_up, "Right")
        self.game.wait_frame(lambda f: f.right == HELD, "the ship turning right")
        self.game.drain_frames()
        time.sleep((REPEAT_DELAY_FRAMES + 6 * REPEAT_INTERVAL_FRAMES) * FRAME_S)
        held = self.game.drain_frames()
        self.assertTrue(held and all(f.right == HELD for f in held))
        self.assertGreaterEqual(sum(f.keys for f in held), 3,
                                "a held key repeats, and each repeat reaches the game")

        # Left pressed while right is held: dropped, right keeps turning.
        self.x.key_down("Left")
        self.addCleanup(self.x.key_up, "Left")
        left_pressed = time.monotonic()
        both = self.game.wait_frames(4)
        self.assertEqual({(f.left, f.right) for f in both[1:]}, {(0, HELD)},
                         "the turn keys exclude each other")

        # Right let go while left is still held: the turn stops, as left was
        # dropped, until left's next repeat comes as a key-down and turns.
        self.x.key_up("Right")
        stopped = self.game.wait_frame(lambda f: f.right != HELD, "the right turn stopping")
        self.assertEqual(stopped.left, 0, "a dropped key is not remembered")
        took_over = self.game.wait_frame(lambda f: f.left == HELD, "the left turn taking over",
                                         frames=round(2 * REPEAT_DELAY_FRAMES))
        waited = time.monotonic() - left_pressed
        between = [f for f in self.game.frames if stopped.number <= f.number < took_over.number]
        self.assertTrue(between and all((f.left, f.right) == (0, 0) for f in between),
                        "no turn between right's release and left's repeat")
        self.assertGreater(waited, REPEAT_DELAY_MS / 1000 - 2 * FRAME_S,
                           "left turns only once it repeats")

        self.x.key_up("Left")
        self.game.wait_frame(lambda f: f.left == 0, "the left turn stopping")


if __name__ == "__main__":
    unittest.main()
