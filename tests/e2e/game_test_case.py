"""The base of the real-window test classes: one private virtual screen for
all the tests of a class, so each test pays only for starting the game."""

import unittest

from xserver import VirtualScreen


class GameTestCase(unittest.TestCase):
    screen = None

    @classmethod
    def setUpClass(cls):
        cls.screen = VirtualScreen()

    @classmethod
    def tearDownClass(cls):
        cls.screen.stop()
