"""A resized window moves the edges the ship and the shots wrap at, whether
it shrinks or grows. Here the window is resized with no window manager on
the screen, as a program may do; test_window_manager.py has the manager do
it. The checks take the size the window ended up with."""

import unittest

from harness import picture as pic
from harness.game import REACTION_FRAMES, START_SIZE
from harness.test_case import ScreenTestCase

# Smaller than the ship's start (200, 200) in both directions, so the ship
# is beyond the new right and bottom edges at once.
SMALL_SIZE = (150, 120)
# Larger in both directions, and not in the old proportions.
LARGE_SIZE = (640, 500)
MUZZLE_SPEED = 3  # pixels a frame of a shot fired from a ship at rest


def fire_one_shot(test, game, before):
    """Taps Ctrl and returns the one shot (a group of white pixels) it put
    in the picture, compared with `before`."""
    def shots(picture):
        changed = picture.changed_from(before)
        test.assertEqual(set(changed.values()) - {pic.WHITE}, set(),
                         "only a white shot is added to the picture")
        return pic.clusters(changed)

    game.take_focus()
    game.x.key_down("Control_L")
    try:
        first = shots(game.wait_picture(shots, "a shot", frames=REACTION_FRAMES))
    finally:
        game.x.key_up("Control_L")
    test.assertEqual(len(first), 1, f"one shot, not {first}")
    return first[0], shots


def check_shrunk(test, game):
    """The ship was beyond both new edges: it wraps to the top-left corner,
    and a shot fired from there comes back at the new bottom edge."""
    def ship_at_corner(picture):
        return (picture.width < pic.START_X and picture.height < pic.START_Y
                and not pic.ship_problems(picture.lit, picture.width, picture.height, 0, 0, 0))
    # Beyond the right edge x becomes 0, beyond the bottom one y becomes 0:
    # the ship sits at the top-left corner, mostly out of sight.
    at_corner = game.wait_picture(ship_at_corner, "the ship wrapped to (0, 0)")
    test.assertEqual(game.size(), (at_corner.width, at_corner.height))

    # A shot fired up from y = 0 leaves through the top at once and comes
    # back at the new bottom edge, then flies on up the left edge. Wrapped
    # at the old bottom edge it would stay out of sight for 80-odd frames.
    shot, shots = fire_one_shot(test, game, at_corner)
    x0, y0 = pic.centre(shot)
    test.assertLess(x0, 1.5, "the shot flies up the left edge")
    test.assertGreater(y0, at_corner.height / 2, "it came back at the bottom")

    def moved_on(picture):
        now = shots(picture)
        return now if len(now) == 1 and pic.centre(now[0])[1] < y0 - 3 else None
    later = game.wait_picture(moved_on, "the shot flying on up")
    test.assertLess(pic.centre(shots(later)[0])[0], 1.5, "still on the left edge")


def check_grown(test, game):
    """The ship stays where it was, and a shot fired up from it comes back
    at the new bottom edge, in the part of the window that is new."""
    def grown(picture):
        return (picture.width > START_SIZE[0] and picture.height > START_SIZE[1]
                and not pic.ship_problems(picture.lit, picture.width, picture.height,
                                          pic.START_X, pic.START_Y, 0))
    before = game.wait_picture(grown, "the grown window with the ship where it was")
    test.assertEqual(game.size(), (before.width, before.height))

    shot, shots = fire_one_shot(test, game, before)
    x0, _ = pic.centre(shot)
    test.assertLess(abs(x0 - pic.START_X), 1.0, "fired straight up")

    # Out through the top after some 67 frames, back in at the bottom: at
    # the old bottom edge it would show no lower than y = 380.
    def back_low(picture):
        now = shots(picture)
        return now if len(now) == 1 and pic.centre(now[0])[1] > START_SIZE[1] + 5 else None
    frames_to_wrap = pic.START_Y / MUZZLE_SPEED
    back = shots(game.wait_picture(back_low, "the shot back in at the new bottom edge",
                                   frames=round(frames_to_wrap * 2) + REACTION_FRAMES))
    x1, y1 = pic.centre(back[0])
    test.assertLess(abs(x1 - pic.START_X), 1.0, "on the same course")

    def moved_on(picture):
        now = shots(picture)
        return now if len(now) == 1 and pic.centre(now[0])[1] < y1 - 3 else None
    later = game.wait_picture(moved_on, "the shot flying on up")
    test.assertLess(abs(pic.centre(shots(later)[0])[0] - pic.START_X), 1.0)


class ResizeTest(ScreenTestCase):
    def setUp(self):
        self.game = self.start_game()

    def test_shrunk_the_ship_and_shots_wrap_at_the_new_edges(self):
        self.game.x.resize(self.game.window, *SMALL_SIZE)
        check_shrunk(self, self.game)
        self.assertEqual(self.game.size(), SMALL_SIZE)

    def test_grown_the_ship_and_shots_wrap_at_the_new_edges(self):
        self.game.x.resize(self.game.window, *LARGE_SIZE)
        check_grown(self, self.game)
        self.assertEqual(self.game.size(), LARGE_SIZE)


if __name__ == "__main__":
    unittest.main()
