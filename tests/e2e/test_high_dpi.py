"""The game on a desktop at 192 DPI, twice the standard 96, set as desktop
settings set it on X11 (the screen's Xft.dpi resource): the window opens
at twice its size, its picture is the one at 96 DPI with each game pixel a
block of 2 x 2, and the keys play as at 96."""

import unittest

from harness import picture as pic
from harness.game import START_SIZE
from harness.test_case import ScreenTestCase
from harness.x_display import XDisplay

DPI = 192
SCALE = 2


class HighDpiTest(ScreenTestCase):
    # Room for the window at twice its size wherever it is placed.
    screen_size = (1920, 1200)

    def start_at_high_dpi(self):
        """The game, started on the desktop at DPI."""
        with XDisplay(self.screen.display) as x:
            x.load_resources(f"Xft.antialias:\t1\nXft.dpi:\t{DPI}\n")
        self.addCleanup(self._standard_dpi)
        return self.start_game()

    def _standard_dpi(self):
        with XDisplay(self.screen.display) as x:
            x.load_resources("")

    def test_twice_the_size_and_each_game_pixel_a_block(self):
        standard_game = self.start_game()
        standard = standard_game.steady_picture()
        self.assertEqual((standard.width, standard.height), START_SIZE)
        standard_game.close_like_a_window_manager()
        self.assertEqual(standard_game.wait_exit(), 0)

        game = self.start_at_high_dpi()
        self.assertEqual(game.size(), (START_SIZE[0] * SCALE, START_SIZE[1] * SCALE))
        picture = game.steady_picture()
        self.assertEqual(picture.lit, pic.enlarged(standard.lit, SCALE),
                         "the picture at 96 DPI, each pixel a block of 2 x 2")
        game.close_like_a_window_manager()
        self.assertEqual(game.wait_exit(), 0)

    def test_keys_turn_the_ship(self):
        game = self.start_at_high_dpi()
        game.take_focus()

        def turning(picture):
            small = pic.game_pixels(picture, SCALE)
            return small is not None and pic.turn_steps(small) != [0]
        game.x.key_down("Right")
        try:
            game.wait_picture(turning, "the ship turning while Right is held")
        finally:
            game.x.key_up("Right")
        settled = pic.game_pixels(game.steady_picture(), SCALE)
        self.assertIsNotNone(settled, "every game pixel a whole block of one colour")
        self.assertGreater(pic.heading_steps(settled), 0, "turned clockwise, and stopped")
        game.close_like_a_window_manager()
        self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
