"""One run of a game program, watched from the display server's side.

The program is a command line (the built game, the frame-logging ship-probe,
a Windows build as `/usr/lib/wine/wine64 ship.exe`, the game under
valgrind): the test registration hands it over in SHIP_GAME and SHIP_PROBE,
and a test may put more in front of it. The window is found by its caption
and is taken to be up once it shows a picture.

Waits are counted in frames of the game (25 ms): every wait polls for what
it expects and gives up at a deadline, so a passing run takes only as long
as the game needs.
"""

import os
import queue
import shlex
import subprocess
import tempfile
import threading
import time
import weakref

from harness.picture import Picture
from Xlib.error import ConnectionClosedError

from harness.x_display import XDisplay

CAPTION = "Arrow keys move, CTRL key fires"
START_SIZE = (413, 380)  # the client area as the window opens
FRAME_S = 0.025  # the game's frame period
POLL_S = FRAME_S / 5  # between two looks while waiting for something to show
FIRE_INTERVAL_FRAMES = 8  # 200 ms between two shots while Ctrl is held

# Deadlines, in frames. A started process needs a moment to bring up its
# libraries and map its window; everything after that is a handful of frames.
STARTUP_FRAMES = 400
REACTION_FRAMES = 40
EXIT_FRAMES = 40


def command(variable):
    """The command line the test registration hands over in `variable`."""
    text = os.environ.get(variable, "").strip()
    if not text:
        raise RuntimeError(f"{variable} must hold the command line of the program under test")
    words = shlex.split(text)
    if not os.access(words[0], os.X_OK):
        raise RuntimeError(f"{variable}: {words[0]!r} is not an executable program")
    return words


def game_command():
    """The game as players run it."""
    return command("SHIP_GAME")


def probe_command():
    """The game with a line for every frame (ship-probe, or its equivalent)."""
    return command("SHIP_PROBE")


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


class Frame:
    """One line of the frame log (see tests/harness/frame_log_runtime.h)."""

    FIELDS = ("tick", "at", "cpu", "keys", "pump", "circles", "left", "right", "fire")

    def __init__(self, line):
        words = line.split()
        if (len(words) != 2 + 2 * len(self.FIELDS) or words[0] != "frame"
                or tuple(words[2::2]) != self.FIELDS):
            raise AssertionError(f"not a frame line: {line!r}")
        self.number = int(words[1])
        values = [int(word) for word in words[3::2]]
        self.tick, at_us, cpu_us, self.keys, pump_us, self.circles = values[:6]
        self.left, self.right, self.fire = values[6:]
        self.at_ms = at_us / 1000  # since the first frame began
        self.cpu_ms = cpu_us / 1000  # the game thread's processor time since then
        self.pump_ms = pump_us / 1000  # the longest PumpEvents since the frame before


class Game:
    """The program `argv` (the game by default) running on `screen`, with its
    window found and showing a picture.

    screen: where it runs (VirtualScreen, or Weston: anything with `display`
        for the X server to watch and `environment()` for the program).
    window: the X window to watch; by default the game's own, found by its
        caption. Under weston it is weston's window, whose desktop the
        game's window is drawn into.
    x_display: the X server the window is on, when `screen` is not one.
    shows: when the window counts as showing the game's picture; by default
        once anything in it is lit.
    log_frames: the program writes a frame log (ship-probe); its frames are
        read as they come (wait_frames, frames).
    """

    def __init__(self, screen, argv=None, *, x_display=None, window=None,
                 shows=lambda picture: picture.lit, log_frames=False,
                 startup_frames=STARTUP_FRAMES):
        self.argv = list(argv) if argv is not None else game_command()
        self.x = XDisplay(x_display or screen.display)
        self._own_window = window is None
        self._shows = shows
        self.window = None
        # Windows of the same name already open (another game's) are not this one's.
        self._others = set(self.x.find_windows(CAPTION)) if self._own_window else set()
        self._stderr = tempfile.TemporaryFile()
        self._stdout = None if log_frames else tempfile.TemporaryFile()
        for output in (self._stderr, self._stdout):
            if output is not None:
                weakref.finalize(self, output.close)
        self.frames = []
        self._incoming = queue.Queue()
        self.process = subprocess.Popen(
            self.argv, env=screen.environment(), stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE if log_frames else self._stdout, stderr=self._stderr)
        if log_frames:
            weakref.finalize(self, self.process.stdout.close)
            threading.Thread(target=self._read_frames, daemon=True).start()
        try:
            self.window = wait_for(lambda: self._window_with_picture(window), startup_frames,
                                   f"a window named {CAPTION!r} showing a picture"
                                   if self._own_window else "the game's picture in the window "
                                   "watched")
        except BaseException:
            self.stop()
            raise

    def _window_with_picture(self, window):
        """The game's window once a frame has been drawn in it.

        The first window a program maps can be replaced by another one when
        it sets up its drawing, so the window is looked up afresh until one
        shows a picture."""
        if self.process.poll() is not None:
            raise AssertionError(f"the game ended at start-up with status "
                                 f"{self.process.returncode}: {self.stderr()!r}")
        if window is None:
            windows = [w for w in self.x.find_windows(CAPTION) if w not in self._others]
            if len(windows) > 1:
                raise AssertionError(f"{len(windows)} new windows named {CAPTION!r}")
            if not windows:
                return None
            window = windows[0]
        image = self.x.read_pixels(window)
        return window if image is not None and self._shows(Picture(image)) else None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    # Looking at the window -------------------------------------------------

    def size(self):
        return self.x.size(self.window)

    def picture(self):
        image = self.x.read_pixels(self.window)
        return None if image is None else Picture(image)

    def wait_picture(self, accept, what, frames=REACTION_FRAMES):
        """The first look at the window for which `accept(picture)` holds."""
        def look():
            picture = self.picture()
            return picture if picture is not None and accept(picture) else None
        return wait_for(look, frames, what)

    def steady_picture(self, frames=REACTION_FRAMES):
        """A look that stays the same over three frames: nothing moves any more."""
        last = [self.picture()]

        def settled():
            time.sleep(3 * FRAME_S)
            now = self.picture()
            before, last[0] = last[0], now
            return now if now is not None and before is not None and now.same_as(before) else None
        return wait_for(settled, frames, "a picture that stays the same for three frames")

    # Acting on it --------------------------------------------------------

    def take_focus(self):
        """Gives the game the keyboard, as a window manager does when it is clicked.

        The pointer is moved off the window first, so the keys reach the game
        because it holds the focus and not because the pointer rests on it."""
        self.x.move_pointer(0, 0)
        self.x.focus(self.window)
        wait_for(lambda: self.x.focused_window() == self.window, REACTION_FRAMES,
                 "the game window holding the keyboard focus")

    def hold(self, keys, frames):
        """Holds `keys` down together for `frames` frames."""
        for key in keys:
            self.x.key_down(key)
        time.sleep(frames * FRAME_S)
        for key in reversed(keys):
            self.x.key_up(key)

    def close_like_a_window_manager(self):
        self.x.request_close(self.window)

    def wait_exit(self, frames=EXIT_FRAMES):
        try:
            return self.process.wait(timeout=frames * FRAME_S)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the game still runs {frames} frames later") from None

    # The frame log ---------------------------------------------------------

    def _read_frames(self):
        for line in self.process.stdout:
            self._incoming.put(line.decode(errors="replace"))
        self._incoming.put(None)

    def wait_frames(self, count, frames=STARTUP_FRAMES):
        """Collects `count` more frames from the log and returns them."""
        got = []
        deadline = time.monotonic() + frames * FRAME_S
        while len(got) < count:
            try:
                line = self._incoming.get(timeout=max(POLL_S, deadline - time.monotonic()))
            except queue.Empty:
                raise AssertionError(f"{count} frames logged: only {len(got)} came") from None
            if line is None:
                raise AssertionError(f"the game stopped (status {self.process.wait()}): "
                                     f"{self.stderr()!r}")
            got.append(Frame(line))
        self.frames += got
        return got

    def wait_frame(self, accept, what, frames=REACTION_FRAMES):
        """Reads the log up to the first frame for which `accept(frame)` holds."""
        for _ in range(frames):
            frame = self.wait_frames(1)[0]
            if accept(frame):
                return frame
        raise AssertionError(f"{what}: not seen within {frames} frames")

    def all_frames(self, frames=EXIT_FRAMES):
        """Every frame of the log, once the game has ended and the log with it."""
        deadline = time.monotonic() + frames * FRAME_S
        while True:
            try:
                line = self._incoming.get(timeout=max(POLL_S, deadline - time.monotonic()))
            except queue.Empty:
                raise AssertionError("the frame log did not end with the game") from None
            if line is None:
                self._incoming.put(None)
                return self.frames
            self.frames.append(Frame(line))

    def drain_frames(self):
        """Takes in the frames logged so far and returns them."""
        got = []
        while True:
            try:
                line = self._incoming.get_nowait()
            except queue.Empty:
                break
            if line is None:
                self._incoming.put(None)  # still ended for the next look
                break
            got.append(Frame(line))
        self.frames += got
        return got

    # Output --------------------------------------------------------------

    def stdout(self):
        return self._read(self._stdout)

    def stderr(self):
        return self._read(self._stderr)

    @staticmethod
    def _read(output):
        if output is None or output.closed:
            return ""
        output.seek(0)
        return output.read().decode(errors="replace")

    def stop(self):
        """Ends the run if it still goes on; what it printed stays readable.

        Returns once the game's window has left the server too: the server
        may give the next program's window the same id, which a game started
        next would take for a window of this one's."""
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        if self._own_window and self.window is not None and self.x.is_open():
            try:
                # Gone, or its id already another program's window (another
                # Wine prefix's desktop, say).
                wait_for(lambda: self.x.geometry(self.window) is None or
                         self.x.window_name(self.window) != CAPTION, EXIT_FRAMES,
                         "the ended game's window leaving the server")
            except ConnectionClosedError:
                pass  # the server itself has gone
        self.x.close()


def title_bar_parts(x, window):
    """(id, x, y, width, height) of the parts of the title bar the manager
    put above `window`: its icon, its label and its buttons."""
    frame = x.top_level(window)
    _, client_y, _, _ = x.geometry(window)
    parts = []
    for bar, _, bar_y, _, bar_height in x.child_windows(frame):
        if bar_y + bar_height <= client_y and bar_height > 2:  # above the client: the title bar
            parts += x.child_windows(bar)
    if not parts:
        raise AssertionError("no title bar above the game window")
    return parts


TITLE_TEXT_HEIGHT = 8  # pixels: the least a part must have to hold a line of text


def window_title_label(x, window):
    """The window showing the title in the title bar: its widest part tall
    enough for text (the others are buttons and the frame's grips)."""
    return max((part for part in title_bar_parts(x, window) if part[4] >= TITLE_TEXT_HEIGHT),
               key=lambda part: part[3])[0]


def window_close_button(x, window):
    """Where the manager's close button for `window` is on the screen: the
    rightmost small square button in its title bar."""
    buttons = [(bx, by, bw) for _, bx, by, bw, bh in title_bar_parts(x, window)
               if bw == bh and bw >= 6]
    if not buttons:
        raise AssertionError("no buttons in the title bar above the game window")
    bx, by, side = max(buttons)
    return bx + side // 2, by + side // 2
