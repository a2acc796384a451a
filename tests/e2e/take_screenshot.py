"""Plays a few seconds of the game on a private virtual screen and saves the
window as a PNG: python3 take_screenshot.py OUT.png (the game's command line
in SHIP_GAME, as for the tests; tests/ on PYTHONPATH)."""

import sys
import time

from harness.game import FIRE_INTERVAL_FRAMES, FRAME_S, Game
from harness.screens import VirtualScreen


def main(argv):
    if len(argv) != 2:
        print("usage: take_screenshot.py OUT.png", file=sys.stderr)
        return 2
    with VirtualScreen() as screen, Game(screen) as game:
        game.take_focus()
        # Fire, turn a little, fire again: a spiral of shots.
        for _ in range(16):
            game.hold(["Control_L"], FIRE_INTERVAL_FRAMES + 1)
            game.hold(["Right"], 2)
        # A short thrust, then let the ship drift.
        game.hold(["Up"], 8)
        time.sleep(12 * FRAME_S)
        picture = game.picture()
        if picture is None:
            print("take_screenshot: the game window could not be read", file=sys.stderr)
            return 1
        try:
            picture.save_png(argv[1])
        except OSError as failure:
            print(f"take_screenshot: cannot write {argv[1]}: {failure.strerror}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
