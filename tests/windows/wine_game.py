"""The harness's Game for the Windows build under Wine on a bare X server.

Wine maps and unmaps a captioned window through the window manager and,
before it unmaps one, waits up to 2 s for the manager to have taken it on.
With no manager on the screen, a closed game window so takes that long to
go, and the program ends only then: the wait for its end allows for it."""

from harness.game import EXIT_FRAMES, Game

WINE_UNMAP_WAIT_FRAMES = 80  # 2 s


class WineGame(Game):
    def wait_exit(self, frames=EXIT_FRAMES + WINE_UNMAP_WAIT_FRAMES):
        return super().wait_exit(frames)


class UnderWine:
    """Mixed into a ScreenTestCase: its games are WineGames."""

    def start_game(self, argv=None, **options):
        game = WineGame(self.screen, argv, **options)
        self.addCleanup(game.stop)
        return game
