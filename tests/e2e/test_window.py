"""The game window as a window system sees it: its caption and size, its
first picture, and its end when closed."""

import unittest

from harness import picture as pic
from harness.game import CAPTION, START_SIZE
from harness.test_case import ScreenTestCase


class GameWindowTest(ScreenTestCase):
    def setUp(self):
        self.game = self.start_game()

    def test_caption_and_client_area_of_413_by_380(self):
        self.assertEqual(self.game.x.window_name(self.game.window), CAPTION)
        self.assertEqual(self.game.size(), START_SIZE)

    def test_first_picture_is_the_ship_pointing_up_on_a_black_field(self):
        picture = self.game.picture()
        lit = picture.lit
        self.assertEqual((picture.width, picture.height), START_SIZE)
        self.assertEqual(picture.colours(), {pic.RED, pic.WHITE},
                         "every pixel but the ship's is black; the ship is red and white")
        self.assertEqual(lit.get((200, 190)), pic.RED, "the red sides meet at the nose (200, 190)")
        red_rows = {y for (_, y), colour in lit.items() if colour == pic.RED}
        self.assertEqual(min(red_rows), 190, "nothing red above the nose")
        white = {p for p, colour in lit.items() if colour == pic.WHITE}
        self.assertEqual({y for _, y in white}, {205}, "the white base lies on y = 205")
        self.assertTrue({(x, 205) for x in range(192, 209)} <= white,
                        "the base runs between the corners (191, 205) and (209, 205)")
        self.assertEqual(pic.ship_problems(lit, *START_SIZE, 200, 200, 0), [])

    def test_close_request_ends_the_game_with_status_0(self):
        self.assertIn("WM_DELETE_WINDOW", self.game.x.protocols(self.game.window),
                      "a window manager only asks windows that take part in the protocol")
        self.game.close_like_a_window_manager()
        self.assertEqual(self.game.wait_exit(), 0)
        self.assertEqual(self.game.stderr(), "")
        self.assertEqual(self.game.x.find_windows(CAPTION), [])


if __name__ == "__main__":
    unittest.main()
