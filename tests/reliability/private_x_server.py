"""A private X server for the window tests, and the user's side of it."""
import os
import subprocess
import sys

# The server itself is the one the real-window tests start.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from xserver import VirtualScreen  # noqa: E402

CAPTION = "^Arrow keys move, CTRL key fires$"
# How long a step may take before the machine, not the game, is to blame.
PATIENCE_S = 60


class XServer:
    """Xvfb on the first free display, for as long as the test needs it,
    with the tools that act on it as a user would."""

    def __init__(self, x_input):
        self.x_input_tool = x_input
        self.screen = VirtualScreen()
        self.env = dict(os.environ, DISPLAY=self.screen.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SDL_VIDEODRIVER", None)

    def kill(self):
        self.screen.kill()

    def game_window(self):
        """The id of the game's window once it is on the screen."""
        found = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", CAPTION],
            env=self.env, capture_output=True, text=True, timeout=PATIENCE_S, check=True)
        return found.stdout.split()[0]

    def x_input(self, window, *action):
        subprocess.run([self.x_input_tool, window, *action], env=self.env,
                       timeout=PATIENCE_S, check=True)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, timeout=PATIENCE_S, check=True)
