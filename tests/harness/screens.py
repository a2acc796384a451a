"""The display servers a test runs the game on, each private to the test.

- VirtualScreen: Xvfb on a display number it picks itself (no clash with
  anything else on the machine), with no window manager.
- WindowManager: openbox on a VirtualScreen, with a fixed configuration, so
  windows get a title bar, a close button and a place of the manager's
  choosing.
- Weston: a Wayland compositor inside a VirtualScreen (its X11 backend draws
  the whole Wayland desktop into one X window and takes the keyboard from
  it), for running the game as a native Wayland client.

Each is a context manager; stop() is harmless when called twice.
"""

import os
import select
import shutil
import subprocess
import tempfile
import time

from harness.x_display import XDisplay

# Big enough for two game windows side by side with their frames, and for a
# window grown well past its start size.
SCREEN_SIZE = (1280, 800)
SCREEN_DEPTH = 24
# The keyboard's auto-repeat, fixed rather than left to the server's default:
# a held key repeats after this long, then once every interval.
REPEAT_DELAY_MS = 600
REPEAT_INTERVAL_MS = 40
# Starting a server takes a few hundred milliseconds; this is the point at
# which something is plainly wrong.
START_TIMEOUT_S = 10.0
POLL_S = 0.02


class ScreenError(RuntimeError):
    pass


def _need(program, package):
    if shutil.which(program) is None:
        raise ScreenError(f"{program} is not installed (Debian package {package}; "
                          f"tools/install-deps.sh test installs it)")


def _wait_until(condition, what, timeout_s=START_TIMEOUT_S, process=None, log=None):
    deadline = time.monotonic() + timeout_s
    while True:
        value = condition()
        if value:
            return value
        if process is not None and process.poll() is not None:
            raise ScreenError(f"{what}: the server ended with status {process.returncode}"
                              f"{_complaint(log)}")
        if time.monotonic() > deadline:
            raise ScreenError(f"{what}: not ready within {timeout_s} s{_complaint(log)}")
        time.sleep(POLL_S)


def _complaint(log):
    if log is None or log.closed:
        return ""
    log.seek(0)
    text = log.read().decode(errors="replace").strip()
    return f": {text[-2000:]}" if text else ""


def _stop(process, timeout_s=START_TIMEOUT_S):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=timeout_s)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class VirtualScreen:
    """Xvfb on the first free display; `display` is its name, like ':3'."""

    def __init__(self, size=SCREEN_SIZE):
        _need("Xvfb", "xvfb")
        # A file, not a pipe, for its complaints: a full pipe would stall the server.
        self._log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        try:
            self._process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end),
                 "-screen", "0", f"{size[0]}x{size[1]}x{SCREEN_DEPTH}",
                 "-ardelay", str(REPEAT_DELAY_MS), "-arinterval", str(REPEAT_INTERVAL_MS),
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_end], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=self._log)
        finally:
            os.close(write_end)
        try:
            number = self._read_display_number(read_end)
        except ScreenError:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.display = f":{number}"
        self.size = size

    def _read_display_number(self, fd):
        """The server writes its display number and a newline once it accepts clients."""
        text = b""
        deadline = time.monotonic() + START_TIMEOUT_S
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([fd], [], [], max(left, 0))
            if not ready:
                raise ScreenError(f"Xvfb did not report a display in time{_complaint(self._log)}")
            chunk = os.read(fd, 64)
            if not chunk:
                self._process.wait()
                raise ScreenError(f"Xvfb ended before it was ready{_complaint(self._log)}")
            text += chunk
        return int(text.strip())

    def environment(self, base=None):
        """`base` (the caller's environment by default) with this screen as the
        only display: no Wayland, and no video driver forced on the game."""
        env = {k: v for k, v in (os.environ if base is None else base).items()
               if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env["DISPLAY"] = self.display
        return env

    def kill(self):
        """Ends the server at once, as a display that goes away does."""
        if self._process.poll() is None:
            self._process.kill()
        self._process.wait()
        self._log.close()

    def stop(self):
        _stop(self._process)
        self._log.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()


class WindowManager:
    """Openbox managing `screen` until stopped, with the configuration its
    package ships (windows placed by the manager, a new window given the
    focus, the close button at the right end of the title bar): the user's
    own settings are kept out."""

    def __init__(self, screen):
        _need("openbox", "openbox")
        self._dir = tempfile.TemporaryDirectory(prefix="ship-openbox-")
        self._log = tempfile.TemporaryFile()
        env = screen.environment()
        env["XDG_CONFIG_HOME"] = self._dir.name
        env.pop("XDG_CONFIG_DIRS", None)
        x = XDisplay(screen.display)
        try:
            # A window already showing when openbox starts is one it takes on
            # in setting up, after which it serves map requests as they come.
            # A window first mapped while it is still setting up can be lost
            # (seen on a busy machine: the request is never served), so the
            # probe is mapped before openbox runs, and its frame says that
            # openbox has set up.
            probe = x.make_window(0, 0, 10, 10, "window manager probe")
            self._process = subprocess.Popen(
                ["openbox", "--sm-disable"], env=env,
                stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log)
            _wait_until(lambda: x.window_manager_name() and x.top_level(probe) != probe and
                        x.viewable(probe), "openbox", process=self._process, log=self._log)
        except ScreenError:
            self.stop()
            raise
        finally:
            x.close()

    def stop(self):
        _stop(self._process)
        self._log.close()
        self._dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()


# Weston as a test wants it: a black desktop with no panel, so that the only
# thing lit is the game; no screen blanking; the keyboard repeating like the
# X server's.
_WESTON_CONFIG = f"""[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
[keyboard]
repeat-delay={REPEAT_DELAY_MS}
repeat-rate={1000 // REPEAT_INTERVAL_MS}
"""
WESTON_CAPTION = "Weston Compositor - screen0"
WESTON_OUTPUT_SIZE = (800, 600)


class Weston:
    """Weston with its X11 backend in a window on `screen`: a Wayland display
    named `socket` in the private runtime folder `runtime_dir`. Games started
    with environment() talk Wayland to it and know nothing of X. Its output
    has WESTON_OUTPUT_SIZE in the desktop's units and `scale` screen pixels
    to each of them, as a high-DPI screen has: its window on the X screen is
    that many times larger."""

    def __init__(self, screen, scale=1):
        _need("weston", "weston")
        self._dir = tempfile.TemporaryDirectory(prefix="ship-weston-")
        self.runtime_dir = os.path.join(self._dir.name, "runtime")
        os.mkdir(self.runtime_dir, 0o700)
        config = os.path.join(self._dir.name, "weston.ini")
        with open(config, "w", encoding="utf-8") as out:
            out.write(_WESTON_CONFIG)
        self.socket = "ship-wayland"
        self._log = tempfile.TemporaryFile()
        env = screen.environment()
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        width, height = WESTON_OUTPUT_SIZE
        # Software drawing: there is no graphics processor to count on.
        self._process = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={self.socket}",
             f"--config={config}", f"--width={width}", f"--height={height}",
             f"--scale={scale}"],
            env=env, stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log)
        self._x = XDisplay(screen.display)
        try:
            # Its socket accepts clients once the compositor is up; its window
            # on the X screen is where the desktop is seen and typed into.
            _wait_until(lambda: os.path.exists(os.path.join(self.runtime_dir, self.socket)),
                        "weston's socket", process=self._process, log=self._log)
            windows = _wait_until(lambda: self._x.find_windows(WESTON_CAPTION),
                                  "weston's window", process=self._process, log=self._log)
            self.window = windows[0]
        except ScreenError:
            self.stop()
            raise

    def environment(self, base=None):
        """`base` (the caller's environment by default) with this compositor as
        the only display."""
        env = {k: v for k, v in (os.environ if base is None else base).items()
               if k not in ("DISPLAY", "SDL_VIDEODRIVER")}
        env["WAYLAND_DISPLAY"] = self.socket
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        return env

    def log(self):
        return _complaint(self._log)

    def stop(self):
        _stop(self._process)
        self._x.close()
        self._log.close()
        self._dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()
