"""Playing the game with real key events: the keys go through the X server's
input path (XTEST) to the window holding the focus, and what they do is read
back from the window's pixels."""

import time
import unittest

from harness import picture as pic
from harness.game import FIRE_INTERVAL_FRAMES, FRAME_S, REACTION_FRAMES, wait_for
from harness.test_case import ScreenTestCase
from harness.x_display import NUM_LOCK_MASK


class KeysTest(ScreenTestCase):
    def play(self):
        """A fresh game holding the keyboard, at its start picture."""
        if getattr(self, "game", None) is not None:
            self.game.stop()
        self.game = self.start_game()
        self.start = self.game.picture()
        self.assertEqual(pic.turn_steps(self.start), [0], "the ship starts at rest, nose up")
        self.game.take_focus()
        self.keys = self.game.x

    def turn_and_release(self, key):
        """Holds `key` until the picture changes, lets go, and returns the
        picture seen while it was held and the one it settles on."""
        self.keys.key_down(key)
        try:
            turning = self.game.wait_picture(lambda p: not p.same_as(self.start),
                                             f"the ship turning while {key} is held")
        finally:
            self.keys.key_up(key)
        return turning, self.game.steady_picture()

    def check_turns(self, key, direction):
        turning, settled = self.turn_and_release(key)
        for what, picture in (("while held", turning), ("after release", settled)):
            steps = pic.heading_steps(picture)
            self.assertGreater(steps * direction, 0,
                               f"{what}: {key} turns the other way ({steps} steps)")

    def check_thrusts(self, key):
        self.keys.key_down(key)
        try:
            # A few frames of thrust: the ship has moved up by several pixels.
            self.game.wait_picture(lambda p: pic.ship_y_nose_up(p) <= pic.START_Y - 3,
                                   f"the ship moving up while {key} is held")
        finally:
            self.keys.key_up(key)
        y0 = pic.ship_y_nose_up(self.game.picture())
        time.sleep(4 * FRAME_S)
        y1 = pic.ship_y_nose_up(self.game.picture())
        self.assertLess(y1, y0 - 1, "released, the ship drifts on: there is no friction")

    def check_inert(self, keys):
        """Each of `keys`, held for a while, leaves the picture as it was."""
        for key in keys:
            self.keys.key_down(key)
            time.sleep(4 * FRAME_S)
            held = self.game.picture()
            self.keys.key_up(key)
            self.assertTrue(held.same_as(self.start), f"{key} held changed the picture")
        # The keys above reached the game: one that counts, sent after them,
        # is seen, and it finds the ship unmoved, unturned and no shot fired.
        _, settled = self.turn_and_release("Right")
        self.assertGreater(pic.heading_steps(settled), 0)

    def test_arrow_held_turns_the_nose_and_release_stops_the_turn(self):
        for key, direction in (("Right", 1), ("Left", -1)):
            with self.subTest(key):
                self.play()
                self.check_turns(key, direction)

    def test_ctrl_tap_puts_one_white_shot_in_flight(self):
        for key in ("Control_L", "Control_R"):
            with self.subTest(key):
                self.play()
                self.check_one_shot_in_flight(key)

    def check_one_shot_in_flight(self, key):
        self.keys.key_down(key)
        try:
            self.game.wait_picture(lambda p: pic.shots_added(p, self.start), "a shot")
        finally:
            self.keys.key_up(key)
        first = self.game.picture()
        first_shots = pic.shots_added(first, self.start)
        self.assertEqual(len(first_shots), 1, f"one shot, not {first_shots}")
        # Long enough for a second shot, had Ctrl still been held.
        time.sleep((FIRE_INTERVAL_FRAMES + 2) * FRAME_S)
        later_shots = pic.shots_added(self.game.picture(), self.start)
        self.assertEqual(len(later_shots), 1, f"still one shot, not {later_shots}")

        (x0, y0), (x1, y1) = pic.centre(first_shots[0]), pic.centre(later_shots[0])
        self.assertTrue(len(first_shots[0]) <= 9 and len(later_shots[0]) <= 9,
                        "a shot is a small circle")
        self.assertLess(abs(x0 - pic.START_X), 1.0, "fired straight up from the ship's centre")
        self.assertLess(abs(x1 - x0), 1.0, "it keeps its course")
        self.assertLess(y1, y0 - 3, "it flies on, up the screen")
        self.assertLess(y0, pic.START_Y, "it leaves the ship through the nose")

    def test_up_arrow_held_thrusts_the_ship_along_its_nose(self):
        self.play()
        self.check_thrusts("Up")

    def test_down_arrow_shift_and_a_letter_change_nothing(self):
        self.play()
        self.check_inert(("Down", "Shift_L", "a"))

    def set_num_lock(self, on):
        if bool(self.keys.modifiers() & NUM_LOCK_MASK) != on:
            self.keys.tap("Num_Lock")
            wait_for(lambda: bool(self.keys.modifiers() & NUM_LOCK_MASK) == on, REACTION_FRAMES,
                     f"NumLock {'on' if on else 'off'}")

    def test_keypad_4_8_6_are_the_arrows_with_num_lock_off(self):
        # The keypad's keys by what they give with NumLock off.
        self.play()
        self.set_num_lock(False)
        with self.subTest("keypad 6"):
            self.check_turns("KP_Right", 1)
        with self.subTest("keypad 4"):
            self.play()
            self.check_turns("KP_Left", -1)
        with self.subTest("keypad 8"):
            self.play()
            self.check_thrusts("KP_Up")

    def test_keypad_digits_with_num_lock_on_change_nothing(self):
        self.play()
        self.set_num_lock(True)
        self.addCleanup(self.set_num_lock, False)
        # The same keys now give digits, which the game has no use for.
        self.check_inert(("KP_4", "KP_8", "KP_6"))


if __name__ == "__main__":
    unittest.main()
