"""The harness's Game for the Windows build under Wine on a bare X server.

Wine maps and unmaps a captioned window through the window manager and,
before it unmaps one, waits up to 2 s for the manager to have taken it on.
With no manager on the screen, a closed game window so takes that long to
go, and the program ends only then: the wait for its end allows for it.

A game the test ended (killed) leaves its window on the server until the
server has noticed the connection go, and the next program may be given
the same window id: a new game would then take its own window for the
old one. So a new game starts once the earlier games' windows are gone."""

import time

from harness.game import CAPTION, EXIT_FRAMES, FRAME_S, POLL_S, Game
from harness.x_display import XDisplay

WINE_UNMAP_WAIT_FRAMES = 80  # 2 s
GONE_FRAMES = 40  # for an ended game's window to leave the server


class WineGame(Game):
    def wait_exit(self, frames=EXIT_FRAMES + WINE_UNMAP_WAIT_FRAMES):
        return super().wait_exit(frames)


class InPrefix:
    """`screen`, for programs run in the Wine prefix `prefix`."""

    def __init__(self, screen, prefix):
        self.display = screen.display
        self._screen = screen
        self._prefix = prefix

    def environment(self, base=None):
        env = self._screen.environment(base)
        env["WINEPREFIX"] = self._prefix
        return env


class UnderWine:
    """Mixed into a ScreenTestCase: its games are WineGames, each started
    once no earlier game's window is left on the screen (a test that keeps
    one open on purpose only waits a little longer)."""

    def start_game(self, argv=None, prefix=None, **options):
        """A game on the screen, in the Wine prefix `prefix` if one is named
        (else WINEPREFIX's)."""
        with XDisplay(self.screen.display) as x:
            deadline = time.monotonic() + GONE_FRAMES * FRAME_S
            while x.find_windows(CAPTION) and time.monotonic() < deadline:
                time.sleep(POLL_S)
        screen = self.screen if prefix is None else InPrefix(self.screen, prefix)
        game = WineGame(screen, argv, **options)
        self.addCleanup(game.stop)
        return game
