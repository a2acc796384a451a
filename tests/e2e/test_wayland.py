"""The game as a native Wayland client, on weston with nothing of X in the
game's environment: its window appears with the first picture in it, and
keys reach it; on an output of scale 2, each game pixel is a block of 2 x 2
of the screen's. Weston draws its desktop into a window of a private X server
and takes the keyboard from there, so the desktop is read back and typed
into through that window."""

import unittest

from harness import picture as pic
from harness.game import START_SIZE, Game, game_command
from harness.screens import SCREEN_SIZE, VirtualScreen, Weston
from harness.x_display import XDisplay

TURN_FRAMES = 3  # held on the larger desktop: a turn of a few 15-degree steps
NOSE = (200, 190)  # where the first picture's red sides meet, in the client area


def client_origin(picture, scale=1):
    """Where the game's client area starts in weston's picture, from the
    nose of its ship (the only red on the desktop); None before it shows."""
    red = [p for p, colour in picture.lit.items() if colour == pic.RED]
    if not red:
        return None
    nose_x, nose_y = min(red, key=lambda p: (p[1], p[0]))
    return nose_x - NOSE[0] * scale, nose_y - NOSE[1] * scale


def client_area(picture, origin, scale=1):
    """The part of weston's picture that is the game's client area, as a
    picture of its own at game size (None if a block of scale x scale
    screen pixels there is not one colour)."""
    area = pic.Picture.__new__(pic.Picture)
    area.width, area.height = START_SIZE[0] * scale, START_SIZE[1] * scale
    area.lit = picture.part(*origin, area.width, area.height)
    return area if scale == 1 else pic.game_pixels(area, scale)


class WaylandTest(unittest.TestCase):
    scale = 1  # of weston's output
    screen_size = SCREEN_SIZE

    def setUp(self):
        self.screen = VirtualScreen(self.screen_size)
        self.addCleanup(self.screen.stop)
        self.weston = Weston(self.screen, self.scale)
        self.addCleanup(self.weston.stop)

    def test_window_shows_the_ship_and_the_keys_turn_it(self):
        scale = self.scale
        # Weston's window takes the keyboard before the game starts: weston
        # passes the keys typed into it to the focused client, and a key
        # pressed while weston is still taking the focus in would count as
        # held already. Weston draws its pointer where the X pointer is: in
        # a corner, out of the way.
        with XDisplay(self.screen.display) as x:
            x.focus(self.weston.window)
            _, _, width, height = x.geometry(self.weston.window)
            x.move_pointer(width - 1, height - 1)
        game = Game(self.weston, game_command(), x_display=self.screen.display,
                    window=self.weston.window, shows=lambda p: client_origin(p) is not None)
        self.addCleanup(game.stop)
        first = game.steady_picture()
        origin = client_origin(first, scale)
        self.assertIsNotNone(origin, "the ship on weston's desktop")
        area = client_area(first, origin, scale)
        self.assertIsNotNone(area, "each game pixel a block of one colour")
        self.assertEqual(pic.ship_problems(area.lit, *START_SIZE, pic.START_X, pic.START_Y, 0),
                         [], "the first picture: the ship at rest, nose up")
        self.assertEqual(set(area.lit.values()), {pic.RED, pic.WHITE})

        if scale == 1:
            game.x.key_down("Right")
            try:
                game.wait_picture(lambda p: pic.turn_steps(client_area(p, origin)) != [0],
                                  "the ship turning while Right is held")
            finally:
                game.x.key_up("Right")
        else:
            # A look at a desktop of four times the pixels takes longer than
            # the ship takes to turn half round: the key is held a few frames.
            game.hold(["Right"], TURN_FRAMES)
        settled = client_area(game.steady_picture(), origin, scale)
        self.assertIsNotNone(settled, "each game pixel a block of one colour")
        self.assertGreater(pic.heading_steps(settled), 0, "turned clockwise, and stopped")
        self.assertEqual(game.process.poll(), None, f"the game still runs: {game.stderr()}")


class HighDpiWaylandTest(WaylandTest):
    """The same on an output of scale 2, where weston's window on the X
    screen is twice the size of its desktop."""
    scale = 2
    screen_size = (1600, 1300)


if __name__ == "__main__":
    unittest.main()
