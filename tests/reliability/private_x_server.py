"""A private X server for the window tests, and the user's side of it."""
import os
import subprocess

CAPTION = "^Arrow keys move, CTRL key fires$"
# How long a step may take before the machine, not the game, is to blame.
PATIENCE_S = 60


class XServer:
    """Xvfb on the first free display, for as long as the test needs it."""

    def __init__(self, x_input):
        self.x_input_tool = x_input
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            self.kill()
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SDL_VIDEODRIVER", None)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()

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
