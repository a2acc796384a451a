"""The base of real-window test classes: one private X server for all the
tests of a class (with openbox on it when the class asks for a window
manager), so each test pays only for starting its game."""

import unittest

from harness.game import Game
from harness.screens import SCREEN_SIZE, VirtualScreen, WindowManager


class ScreenTestCase(unittest.TestCase):
    window_manager = False  # True: openbox manages the screen
    screen_size = SCREEN_SIZE  # (width, height) of the screen
    screen = None
    manager = None

    @classmethod
    def setUpClass(cls):
        cls.screen = VirtualScreen(cls.screen_size)
        if cls.window_manager:
            try:
                cls.manager = WindowManager(cls.screen)
            except BaseException:
                cls.screen.stop()
                raise

    @classmethod
    def tearDownClass(cls):
        if cls.manager is not None:
            cls.manager.stop()
        cls.screen.stop()

    def start_game(self, argv=None, **options):
        """A game on this class's screen, ended when the test is (see Game)."""
        game = Game(self.screen, argv, **options)
        self.addCleanup(game.stop)
        return game
