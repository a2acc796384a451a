#!/usr/bin/env python3
"""The game on a real window while the window system misbehaves.

Each case starts a private X server (Xvfb, on whatever display number is
free), runs the real program on it and plays the user's side with
ship-x-input:
- the X server dies mid-game: the game ends promptly with one line on stderr
  and a non-zero status, not by a signal;
- thousands of key events arrive between two frames: they are absorbed, the
  next frame is not late, and no key stays down;
- the window is taken off the screen and put back, as a window manager does
  when it minimises and restores it: the frames go on and keys still work.

usage: window_faults_test.py SHIP FRAME_PROBE X_INPUT
"""
import os
import queue
import signal
import statistics
import subprocess
import sys
import threading
import time
import unittest

from private_x_server import PATIENCE_S, XServer

SHIP = PROBE = X_INPUT = ""
FRAME_MS = 25  # the game's frame period
FLOOD_PAIRS = 1000  # presses, each with its release, in one burst
SERVER_CATCH_UP_S = 0.5


class Frame:
    def __init__(self, line):
        # frame N tick T keys K pump P left L right R fire F
        words = line.split()
        self.number = int(words[1])
        self.tick = int(words[3])
        self.keys = int(words[5])
        self.pump_ms = int(words[7]) / 1000
        self.left, self.right, self.fire = int(words[9]), int(words[11]), int(words[13])


class Probe:
    """The game under ship-frame-probe, its frames read as they come."""

    def __init__(self, server):
        self.process = subprocess.Popen([PROBE], env=server.env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.frames = []
        self.incoming = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.incoming.put(Frame(line))
        self.incoming.put(None)

    def wait_frames(self, count):
        """Collects `count` more frames and returns them."""
        got = []
        deadline = time.monotonic() + PATIENCE_S
        while len(got) < count:
            frame = self.incoming.get(timeout=max(0.1, deadline - time.monotonic()))
            if frame is None:
                raise AssertionError("the game stopped: " + self.process.stderr.read())
            got.append(frame)
        self.frames += got
        return got

    def drain(self):
        """Takes in the frames that have come so far."""
        while True:
            try:
                frame = self.incoming.get_nowait()
            except queue.Empty:
                return
            if frame is not None:
                self.frames.append(frame)

    def close(self, server, window):
        server.x_input(window, "close")
        status = self.process.wait(timeout=PATIENCE_S)
        return status


def gaps(frames):
    return [(b.tick - a.tick) & 0xFFFFFFFF for a, b in zip(frames, frames[1:])]


class WindowFaults(unittest.TestCase):
    def setUp(self):
        self.server = XServer(X_INPUT)
        self.addCleanup(self.server.kill)

    def start_probe(self):
        probe = Probe(self.server)

        def stop():
            if probe.process.poll() is None:
                probe.process.kill()
            probe.process.wait()
        self.addCleanup(stop)
        return probe

    def test_display_server_going_away_ends_the_game_with_one_line(self):
        game = subprocess.Popen([SHIP], env=self.server.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, cwd=os.environ.get(
                                    "TMPDIR", "/tmp"))
        self.addCleanup(lambda: game.poll() is None and game.kill())
        self.server.game_window()
        time.sleep(0.5)  # mid-game: frames are being drawn and shown
        self.server.kill()
        killed_at = time.monotonic()
        status = game.wait(timeout=PATIENCE_S)
        took = time.monotonic() - killed_at
        out, err = game.communicate()
        self.assertGreater(status, 0, "ended by signal %d" % -status if status < 0 else "")
        self.assertEqual(out, "")
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, "stderr: %r" % err)
        self.assertRegex(lines[0], r"^ship: lost the connection to the display server :\d+$")
        self.assertTrue(err.endswith("\n") and "\r" not in err, "stderr: %r" % err)
        # It notices at its next look at the display, well within a second;
        # the bound is loose for a busy machine.
        self.assertLess(took, 5.0)

    def test_a_flood_of_key_events_is_absorbed_between_two_frames(self):
        probe = self.start_probe()
        window = self.server.game_window()
        probe.wait_frames(10)
        # Each burst: 1000 presses and 1000 releases of six keys, the four
        # game keys among them. The game is held still while they are sent,
        # so they are waiting at its next look at the events.
        absorb_ms = []
        for _ in range(3):
            probe.process.send_signal(signal.SIGSTOP)
            try:
                self.server.x_input(window, "flood", str(FLOOD_PAIRS))
                # The server takes the requests at once but hands the events
                # on as it gets round to them.
                time.sleep(SERVER_CATCH_UP_S)
            finally:
                probe.process.send_signal(signal.SIGCONT)
            probe.drain()
            frames = probe.wait_frames(20)
            # Every press reached the game (the window library passes a
            # release followed at once by a press of the same key on as a
            # repeated press), most of them in one go: as many as the
            # server could put through to the held game.
            self.assertGreaterEqual(sum(f.keys for f in frames), FLOOD_PAIRS)
            self.assertGreaterEqual(max(f.keys for f in frames), FLOOD_PAIRS * 3 // 5)
            absorb_ms.append(max(f.pump_ms for f in frames))
            # Every key went up again: nothing is held after the burst.
            last = frames[-1]
            self.assertEqual((last.left, last.right, last.fire), (0, 0, 0))
        self.assertEqual(probe.close(self.server, window), 0)
        usual = statistics.median(gaps(probe.frames))
        print("taking in a burst took %s ms of processor time; usual frame gap %s ms" % (absorb_ms, usual))
        self.assertGreaterEqual(usual, FRAME_MS)
        # Taking the burst in fits within one frame period, so the frame after
        # it comes at most a period late. Other work on the machine can slow
        # any one call, so the best of three bursts counts. Timings of an instrumented
        # build say nothing about the game's.
        if os.environ.get("SHIP_TIMINGS_MEAN_NOTHING") != "1":
            self.assertLess(min(absorb_ms), usual)

    def test_minimised_and_restored_the_game_goes_on(self):
        probe = self.start_probe()
        window = self.server.game_window()
        probe.wait_frames(5)
        # With no window manager on this server, taking the window off the
        # screen is what minimising does to it.
        self.server.xdotool("windowunmap", "--sync", window)
        probe.drain()
        hidden_from = len(probe.frames)
        time.sleep(1.0)
        probe.drain()
        hidden = probe.frames[hidden_from:]
        self.assertGreater(len(hidden), 10, "frames stopped while minimised")
        self.server.xdotool("windowmap", "--sync", window)
        probe.wait_frames(5)
        # Keys still reach the game once it is back.
        self.server.x_input(window, "down", "Right")
        turned = probe.wait_frames(10)
        self.assertTrue(any(f.right == -1 for f in turned), "the key went nowhere")
        self.server.x_input(window, "up", "Right")
        self.assertEqual(probe.wait_frames(5)[-1].right, 0)
        self.assertEqual(probe.close(self.server, window), 0)


def main():
    global SHIP, PROBE, X_INPUT
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    SHIP, PROBE, X_INPUT = sys.argv[1:4]
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(WindowFaults)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
