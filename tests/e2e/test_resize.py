"""A smaller window moves the edges the ship and the shots wrap at."""

import unittest

import picture as pic
from game import Game, REACTION_FRAMES
from game_test_case import GameTestCase

# Smaller than the ship's start (200, 200) in both directions, so the ship
# is beyond the new right and bottom edges at once.
SMALL_WIDTH, SMALL_HEIGHT = 150, 120


class ResizeTest(GameTestCase):
    def setUp(self):
        self.game = Game(self.screen)
        self.addCleanup(self.game.stop)

    def test_ship_and_shots_wrap_at_the_new_edges(self):
        game = self.game
        game.client.resize(game.window, SMALL_WIDTH, SMALL_HEIGHT)

        # Beyond the right edge x becomes 0, beyond the bottom one y becomes 0:
        # the ship sits at the top-left corner, mostly out of sight.
        def ship_at_corner(picture):
            return ((picture.width, picture.height) == (SMALL_WIDTH, SMALL_HEIGHT)
                    and not pic.ship_problems(picture.lit, SMALL_WIDTH, SMALL_HEIGHT, 0, 0, 0))
        at_corner = game.wait_picture(ship_at_corner, "the ship wrapped to (0, 0)")
        self.assertEqual(game.size(), (SMALL_WIDTH, SMALL_HEIGHT))

        # A shot fired up from y = 0 leaves through the top at once and comes
        # back at the new bottom edge, then flies on up the left edge. Wrapped
        # at the old bottom edge it would stay out of sight for 80-odd frames.
        def shots(picture):
            changed = picture.changed_from(at_corner)
            self.assertEqual(set(changed.values()) - {pic.WHITE}, set(),
                             "only a white shot is added to the picture")
            return pic.clusters(changed)

        game.take_focus()
        game.client.key_down("Control_L")
        try:
            first = shots(game.wait_picture(shots, "a shot", frames=REACTION_FRAMES))
        finally:
            game.client.key_up("Control_L")
        self.assertEqual(len(first), 1, f"one shot, not {first}")
        x0, y0 = pic.centre(first[0])
        self.assertLess(x0, 1.5, "the shot flies up the left edge")
        self.assertGreater(y0, SMALL_HEIGHT / 2, "it came back at the bottom")

        def moved_on(picture):
            now = shots(picture)
            return now if len(now) == 1 and pic.centre(now[0])[1] < y0 - 3 else None
        later = game.wait_picture(moved_on, "the shot flying on up")
        x1, _ = pic.centre(shots(later)[0])
        self.assertLess(x1, 1.5, "still on the left edge")


if __name__ == "__main__":
    unittest.main()
