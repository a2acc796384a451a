"""The game window as a window system sees it: its size, its first picture,
its end when closed, and the refusal to start without a display."""

import subprocess
import unittest

import picture as pic
from game import FRAME_S, STARTUP_FRAMES, Game, game_environment, program
from game_test_case import GameTestCase



class GameWindowTest(GameTestCase):
    def setUp(self):
        self.game = Game(self.screen)
        self.addCleanup(self.game.stop)

    def test_client_area_is_413_by_380(self):
        self.assertEqual(self.game.size(), (413, 380))

    def test_first_picture_is_the_ship_pointing_up_on_a_black_field(self):
        picture = self.game.picture()
        lit = picture.lit
        self.assertEqual((picture.width, picture.height), (413, 380))
        self.assertEqual(picture.colours(), {pic.RED, pic.WHITE},
                         "every pixel but the ship's is black; the ship is red and white")
        self.assertEqual(lit.get((200, 190)), pic.RED, "the red sides meet at the nose (200, 190)")
        red_rows = {y for (_, y), colour in lit.items() if colour == pic.RED}
        self.assertEqual(min(red_rows), 190, "nothing red above the nose")
        white = {p for p, colour in lit.items() if colour == pic.WHITE}
        self.assertEqual({y for _, y in white}, {205}, "the white base lies on y = 205")
        self.assertTrue({(x, 205) for x in range(192, 209)} <= white,
                        "the base runs between the corners (191, 205) and (209, 205)")
        self.assertEqual(pic.ship_problems(lit, 413, 380, 200, 200, 0), [])

    def test_close_request_ends_the_game_with_status_0(self):
        self.assertIn("WM_DELETE_WINDOW", self.game.client.protocols(self.game.window),
                      "a window manager only asks windows that take part in the protocol")
        self.game.close_like_a_window_manager()
        self.assertEqual(self.game.wait_exit(), 0)
        self.assertEqual(self.game.stderr(), "")
        self.assertEqual(self.game.client.find_windows("Arrow keys move, CTRL key fires"), [])


class NoDisplayTest(unittest.TestCase):
    # However long start-up takes on a busy machine, a program that cannot
    # open its window has no business running this long.
    LINGER_FRAMES = STARTUP_FRAMES

    def test_refuses_to_start_with_one_line_and_a_failure_status(self):
        cases = {
            "no display at all": None,
            "a display name that names no server": "no-such-display",
        }
        for case, display in cases.items():
            with self.subTest(case):
                try:
                    run = subprocess.run([program("SHIP_PROGRAM")], env=game_environment(display),
                                         stdin=subprocess.DEVNULL, capture_output=True,
                                         timeout=self.LINGER_FRAMES * FRAME_S)
                except subprocess.TimeoutExpired:
                    self.fail(f"still running after {self.LINGER_FRAMES} frames")
                self.assertNotEqual(run.returncode, 0)
                self.assertEqual(run.stdout, b"")
                lines = run.stderr.decode(errors="replace").splitlines(keepends=True)
                self.assertEqual(len(lines), 1, f"one line on stderr, got {lines!r}")
                self.assertTrue(lines[0].startswith("ship: ") and lines[0].endswith("\n"),
                                f"names the program and ends the line: {lines[0]!r}")


if __name__ == "__main__":
    unittest.main()
