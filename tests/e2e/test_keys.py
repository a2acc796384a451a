"""Playing the game with real key events: the keys go through the X server's
input path (XTest) to the window holding the focus, and what they do is read
back from the window's pixels."""

import time
import unittest

import picture as pic
from game import FRAME_S, Game
from game_test_case import GameTestCase

WIDTH, HEIGHT = 413, 380
START_X, START_Y = 200, 200

# Frames between two shots while Ctrl is held (200 ms).
FIRE_INTERVAL_FRAMES = 8
# A turn seen and released at once has run a few frames; more than half a
# turn would mean the release did not stop it.
MOST_STEPS = 11


def turn_steps(picture):
    """The turn steps k (heading k x 15 degrees, within half a turn either way)
    that draw the ship at rest at its start exactly as the picture shows it."""
    return [k for k in range(-MOST_STEPS, MOST_STEPS + 1)
            if not pic.ship_problems(picture.lit, WIDTH, HEIGHT, START_X, START_Y,
                                     k * pic.TURN_STEP)]


def shots_added(picture, start):
    """The groups of pixels that differ from the start: each must be a white shot."""
    changed = picture.changed_from(start)
    not_white = {p: v for p, v in changed.items() if v != pic.WHITE}
    if not_white:
        raise AssertionError(f"the ship's own picture changed: {sorted(not_white.items())[:5]}")
    return pic.clusters(changed)


def ship_y_nose_up(picture):
    """The y of the centre of a ship with its nose up at x = 200, from its picture."""
    nose_y = min(y for (_, y), colour in picture.lit.items() if colour == pic.RED)
    candidates = [nose_y + 9 + quarter / 4 for quarter in range(9)]
    fits = [y for y in candidates
            if not pic.ship_problems(picture.lit, WIDTH, HEIGHT, START_X, y, 0)]
    if not fits:
        raise AssertionError(f"no ship with its nose up at x = {START_X} and its nose at "
                             f"y = {nose_y}: {sorted(picture.lit.items())}")
    return sum(fits) / len(fits)


class KeysTest(GameTestCase):
    def play(self):
        """A fresh game holding the keyboard, at its start picture."""
        if getattr(self, "game", None) is not None:
            self.game.stop()
        self.game = Game(self.screen)
        self.addCleanup(self.game.stop)
        self.start = self.game.picture()
        self.assertEqual(turn_steps(self.start), [0], "the ship starts at rest, nose up")
        self.game.take_focus()
        self.keys = self.game.client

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

    def test_arrow_held_turns_the_nose_and_release_stops_the_turn(self):
        for key, direction in (("Right", 1), ("Left", -1)):
            with self.subTest(key):
                self.play()
                turning, settled = self.turn_and_release(key)
                for what, picture in (("while held", turning), ("after release", settled)):
                    steps = turn_steps(picture)
                    self.assertEqual(len(steps), 1, f"{what}: one heading fits, not {steps}")
                    self.assertGreater(steps[0] * direction, 0,
                                       f"{what}: {key} turns the other way ({steps[0]} steps)")

    def test_ctrl_tap_puts_one_white_shot_in_flight(self):
        for key in ("Control_L", "Control_R"):
            with self.subTest(key):
                self.play()
                self.check_one_shot_in_flight(key)

    def check_one_shot_in_flight(self, key):
        self.keys.key_down(key)
        try:
            self.game.wait_picture(lambda p: shots_added(p, self.start), "a shot")
        finally:
            self.keys.key_up(key)
        first = self.game.picture()
        first_shots = shots_added(first, self.start)
        self.assertEqual(len(first_shots), 1, f"one shot, not {first_shots}")
        # Long enough for a second shot, had Ctrl still been held.
        time.sleep((FIRE_INTERVAL_FRAMES + 2) * FRAME_S)
        later_shots = shots_added(self.game.picture(), self.start)
        self.assertEqual(len(later_shots), 1, f"still one shot, not {later_shots}")

        (x0, y0), (x1, y1) = pic.centre(first_shots[0]), pic.centre(later_shots[0])
        self.assertTrue(len(first_shots[0]) <= 9 and len(later_shots[0]) <= 9,
                        "a shot is a small circle")
        self.assertLess(abs(x0 - START_X), 1.0, "fired straight up from the ship's centre")
        self.assertLess(abs(x1 - x0), 1.0, "it keeps its course")
        self.assertLess(y1, y0 - 3, "it flies on, up the screen")
        self.assertLess(y0, START_Y, "it leaves the ship through the nose")

    def test_up_arrow_held_thrusts_the_ship_along_its_nose(self):
        self.play()
        self.keys.key_down("Up")
        try:
            # A few frames of thrust: the ship has moved up by several pixels.
            self.game.wait_picture(lambda p: ship_y_nose_up(p) <= START_Y - 3,
                                   "the ship moving up")
        finally:
            self.keys.key_up("Up")
        y0 = ship_y_nose_up(self.game.picture())
        time.sleep(4 * FRAME_S)
        y1 = ship_y_nose_up(self.game.picture())
        self.assertLess(y1, y0 - 1, "released, the ship drifts on: there is no friction")

    def test_down_arrow_shift_and_a_letter_change_nothing(self):
        self.play()
        for key in ("Down", "Shift_L", "a"):
            self.keys.key_down(key)
            time.sleep(4 * FRAME_S)
            held = self.game.picture()
            self.keys.key_up(key)
            self.assertTrue(held.same_as(self.start), f"{key} held changed the picture")
        # The keys above reached the game: one that counts, sent after them,
        # is seen, and it finds the ship unmoved, unturned and no shot fired.
        _, settled = self.turn_and_release("Right")
        self.assertEqual(len(turn_steps(settled)), 1)
        self.assertGreater(turn_steps(settled)[0], 0)


if __name__ == "__main__":
    unittest.main()
