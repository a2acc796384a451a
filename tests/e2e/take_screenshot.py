"""Plays a few seconds of the game on a private virtual screen and saves the
window as a PNG: python3 take_screenshot.py OUT.png (the game is named by
SHIP_PROGRAM, as for the tests)."""

import sys
import time

from game import FRAME_S, Game
from png_file import write_png
from xserver import VirtualScreen

FIRE_INTERVAL_FRAMES = 8  # 200 ms between two shots while Ctrl is held


def hold(keys, keys_down, frames):
    """Holds `keys_down` for `frames` frames."""
    for key in keys_down:
        keys.key_down(key)
    time.sleep(frames * FRAME_S)
    for key in reversed(keys_down):
        keys.key_up(key)


def main(argv):
    if len(argv) != 2:
        print("usage: take_screenshot.py OUT.png", file=sys.stderr)
        return 2
    screen = VirtualScreen()
    try:
        with Game(screen) as game:
            game.take_focus()
            keys = game.client
            # Fire, turn a little, fire again: a spiral of shots.
            for _ in range(16):
                hold(keys, ["Control_L"], FIRE_INTERVAL_FRAMES + 1)
                hold(keys, ["Right"], 2)
            # A short thrust, then let the ship drift.
            hold(keys, ["Up"], 8)
            time.sleep(12 * FRAME_S)
            image = game.client.read_pixels(game.window)
            if image is None:
                print("take_screenshot: the game window could not be read", file=sys.stderr)
                return 1
            write_png(argv[1], image)
    finally:
        screen.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
