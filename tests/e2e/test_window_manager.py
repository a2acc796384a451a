"""The game under a window manager (openbox, as its package sets it up):
the caption in the title bar, the close button, resizing by dragging the
frame's corner, and where new game windows are placed."""

import time
import unittest

from harness.game import (CAPTION, FRAME_S, REACTION_FRAMES, START_SIZE, wait_for, window_close_button,
                          window_title_label)
from harness.picture import Picture
from harness.test_case import ScreenTestCase
from harness.x_display import XDisplay
from e2e.test_resize import LARGE_SIZE, SMALL_SIZE, check_grown, check_shrunk

DRAG_STEPS = 8  # pointer moves, a frame apart, from the corner to where it is let go


def overlap(a, b):
    """Whether two (x, y, width, height) rectangles share any pixel."""
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2]
            and a[1] < b[1] + b[3] and b[1] < a[1] + a[3])


class WindowManagerTest(ScreenTestCase):
    window_manager = True

    def test_caption_in_the_title_bar(self):
        game = self.start_game()
        self.assertEqual(game.x.window_name(game.window), CAPTION)
        game.take_focus()
        shown = self.focused_title(game.x, game.window)

        # A window of our own with the same caption and size, focused in its
        # turn: its title bar shows the caption as the manager draws it.
        with XDisplay(self.screen.display) as x:
            other = x.make_window(0, 0, *START_SIZE, CAPTION)
            wait_for(lambda: x.top_level(other) != other and x.viewable(other), REACTION_FRAMES,
                     "our window framed by the manager and shown")
            x.focus(other)
            wait_for(lambda: x.focused_window() == other, REACTION_FRAMES, "our window focused")
            expected = self.focused_title(x, other)
            # With another title, another picture: the label shows the title.
            x.rename(other, "Another title")
            wait_for(lambda: not self.focused_title(x, other).same_as(expected), REACTION_FRAMES,
                     "another title drawn")
        self.assertTrue(shown.same_as(expected),
                        "the game's title bar shows its caption as the manager draws it")

    def focused_title(self, x, window):
        """The label of the window's title bar once the manager has drawn it
        as the focused window's."""
        label = window_title_label(x, window)
        last = [None]

        def settled():
            now = Picture(x.read_pixels(label))
            before, last[0] = last[0], now
            return now if before is not None and now.same_as(before) and now.lit else None
        return wait_for(settled, REACTION_FRAMES, "the title drawn")

    def test_close_button_ends_the_game_with_status_0(self):
        game = self.start_game()
        game.x.click(*window_close_button(game.x, game.window))
        self.assertEqual(game.wait_exit(), 0)
        self.assertEqual(game.stderr(), "")
        self.assertEqual(game.x.find_windows(CAPTION), [])

    def drag_corner_to(self, game, size):
        """Drags the frame's bottom-right corner, at a hand's pace, until the
        client area is `size`."""
        frame = game.x.top_level(game.window)
        fx, fy, fw, fh = game.x.geometry(frame)
        width, height = game.size()
        start = (fx + fw - 3, fy + fh - 3)  # on the grip in the corner of the frame
        end = (start[0] + size[0] - width, start[1] + size[1] - height)
        game.x.move_pointer(*start)
        game.x.button_down()
        try:
            for i in range(1, DRAG_STEPS + 1):
                game.x.move_pointer(start[0] + (end[0] - start[0]) * i // DRAG_STEPS,
                                    start[1] + (end[1] - start[1]) * i // DRAG_STEPS)
                time.sleep(FRAME_S)
            # The manager follows the pointer as it gets round to it.
            wait_for(lambda: game.size() == size, REACTION_FRAMES,
                     f"the window following the pointer to {size[0]} x {size[1]}")
        finally:
            game.x.button_up()

    def test_resizing_by_the_corner_moves_the_wrap_edges(self):
        for size, check in ((SMALL_SIZE, check_shrunk), (LARGE_SIZE, check_grown)):
            with self.subTest(f"to {size[0]} x {size[1]}"):
                game = self.start_game()
                self.drag_corner_to(game, size)
                check(self, game)
                self.assertEqual(game.size(), size)
                game.stop()

    def test_two_games_are_placed_by_the_manager_apart(self):
        first = self.start_game()
        second = self.start_game()
        frames = [game.x.geometry(game.x.top_level(game.window)) for game in (first, second)]
        self.assertNotEqual(frames[0][:2], frames[1][:2], "both at the same spot")
        # With the screen free, the manager finds each window room of its own.
        self.assertFalse(overlap(*frames), f"frames at {frames} overlap")


if __name__ == "__main__":
    unittest.main()
