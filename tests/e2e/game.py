"""Runs the real game on a virtual screen and looks at it from the X server's side.

Waits are counted in frames of the game (25 ms): every wait polls for what it
expects and gives up at a deadline, so a passing run takes only as long as
the game needs.
"""

import os
import subprocess
import tempfile
import time
import weakref

from picture import Picture
from xclient import XClient

CAPTION = "Arrow keys move, CTRL key fires"
FRAME_S = 0.025  # the game's frame period
POLL_S = FRAME_S / 5  # between two looks while waiting for something to show

# Deadlines, in frames. A started process needs a moment to bring up SDL and
# map its window; everything after that is a handful of frames.
STARTUP_FRAMES = 400
REACTION_FRAMES = 40
EXIT_FRAMES = 40


def program(name):
    """Path of a built program, handed over by the test registration."""
    path = os.environ.get(name)
    if not path or not os.access(path, os.X_OK):
        raise RuntimeError(f"{name} must name the built program (got {path!r})")
    return path


def game_environment(display):
    """The caller's environment, but with the virtual screen as the only display."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    if display is None:
        env.pop("DISPLAY", None)
    else:
        env["DISPLAY"] = display
    return env


def wait_for(condition, frames, what):
    """Polls `condition` until it returns something true; fails after `frames` frames."""
    deadline = time.monotonic() + frames * FRAME_S
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not seen within {frames} frames")
        time.sleep(POLL_S)


class Game:
    """One run of a game program in its own window on `screen`."""

    def __init__(self, screen, args=(), program_variable="SHIP_PROGRAM"):
        self.client = XClient(screen.display)
        if self.client.find_windows(CAPTION):
            self.client.close()
            raise AssertionError(f"a window named {CAPTION!r} is already open on the screen")
        self._stdout = tempfile.TemporaryFile()
        self._stderr = tempfile.TemporaryFile()
        weakref.finalize(self, self._stdout.close)
        weakref.finalize(self, self._stderr.close)
        self.process = subprocess.Popen(
            [program(program_variable), *args], env=game_environment(screen.display),
            stdin=subprocess.DEVNULL, stdout=self._stdout, stderr=self._stderr)
        try:
            self.window = wait_for(self._drawn_window, STARTUP_FRAMES,
                                   f"a window named {CAPTION!r} showing the game")
        except BaseException:
            self.stop()
            raise

    def _drawn_window(self):
        """The game's window once a frame has been drawn in it.

        The first window SDL maps can be replaced by another one when it
        sets up its drawing, so the window is looked up afresh until one
        shows a picture."""
        if self.process.poll() is not None:
            raise AssertionError(f"the game ended at start-up with status "
                                 f"{self.process.returncode}: {self.stderr()!r}")
        windows = self.client.find_windows(CAPTION)
        if len(windows) > 1:
            raise AssertionError(f"{len(windows)} windows named {CAPTION!r}")
        if windows:
            image = self.client.read_pixels(windows[0])
            if image is not None and Picture(image).lit:
                return windows[0]
        return None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    def size(self):
        attributes = self.client.attributes(self.window)
        return None if attributes is None else attributes[:2]

    def picture(self):
        image = self.client.read_pixels(self.window)
        return None if image is None else Picture(image)

    def wait_picture(self, accept, what, frames=REACTION_FRAMES):
        """The first look at the window for which `accept(picture)` holds."""
        def look():
            picture = self.picture()
            return picture if picture is not None and accept(picture) else None
        return wait_for(look, frames, what)

    def steady_picture(self, frames=REACTION_FRAMES):
        """A look that stays the same over three frames: nothing is moving any more."""
        last = [self.picture()]

        def settled():
            time.sleep(3 * FRAME_S)
            now = self.picture()
            before, last[0] = last[0], now
            return now if now is not None and before is not None and now.same_as(before) else None
        return wait_for(settled, frames, "a picture that stays the same for three frames")

    def take_focus(self):
        """Gives the game the keyboard, as a window manager does when it is clicked.

        The pointer is moved off the window first, so the keys reach the game
        because it holds the focus and not because the pointer rests on it."""
        self.client.move_pointer(0, 0)
        self.client.focus(self.window)
        wait_for(lambda: self.client.focused_window() == self.window, REACTION_FRAMES,
                 "the game window holding the keyboard focus")

    def close_like_a_window_manager(self):
        self.client.request_close(self.window)

    def wait_exit(self, frames=EXIT_FRAMES):
        try:
            return self.process.wait(timeout=frames * FRAME_S)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the game still runs {frames} frames later") from None

    def stdout(self):
        return self._read(self._stdout)

    def stderr(self):
        return self._read(self._stderr)

    @staticmethod
    def _read(output):
        output.seek(0)
        return output.read().decode(errors="replace")

    def stop(self):
        """Ends the run if it still goes on; what it printed stays readable."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.client.close()
