"""A private virtual X server for one test module: no window manager, no
fixed display number (the server picks a free one and tells us)."""

import os
import select
import shutil
import subprocess
import tempfile
import time

# Big enough that the game window and its placement fit with room around.
SCREEN = "800x600x24"
# Starting a server is a matter of a few hundred milliseconds; this is the
# point at which something is plainly wrong.
START_TIMEOUT_S = 10.0


class XServerError(RuntimeError):
    pass


class VirtualScreen:
    def __init__(self):
        if shutil.which("Xvfb") is None:
            raise XServerError("Xvfb is not installed (tools/install-deps.sh test installs it)")
        # A file, not a pipe, for its complaints: a full pipe would stall the server.
        self._log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        try:
            self._process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_end], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=self._log)
        finally:
            os.close(write_end)
        try:
            number = _read_display_number(read_end, self._process, self._log)
        except XServerError:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.display = f":{number}"

    def kill(self):
        """Ends the server at once, as a display that goes away does; harmless
        when it has already ended."""
        if self._process.poll() is None:
            self._process.kill()
        self._process.wait()
        self._log.close()

    def stop(self):
        if self._process.poll() is None:
            self._process.terminate()
            try:
                self._process.wait(timeout=START_TIMEOUT_S)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        self._log.close()


def _read_display_number(fd, process, log):
    """The server writes its display number and a newline once it accepts clients."""
    text = b""
    deadline = time.monotonic() + START_TIMEOUT_S
    while not text.endswith(b"\n"):
        left = deadline - time.monotonic()
        ready, _, _ = select.select([fd], [], [], max(left, 0))
        if not ready:
            raise XServerError("Xvfb did not report a display in time")
        chunk = os.read(fd, 64)
        if not chunk:
            process.wait()
            log.seek(0)
            complaint = log.read().decode(errors="replace").strip()
            raise XServerError(f"Xvfb ended before it was ready: {complaint}")
        text += chunk
    return int(text.strip())
