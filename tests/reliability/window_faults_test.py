"""The game in a real window while the window system misbehaves:
- the X server dies mid-game: the game ends promptly with one line on stderr
  and a non-zero status, not by a signal;
- thousands of key events arrive between two frames: they are absorbed, the
  next frame is not late, and no key stays down;
- the window is taken off the screen and put back, as a window manager does
  when it minimises and restores it: the frames go on and keys still work.
"""

import os
import signal
import statistics
import time
import unittest

from harness.game import Game, probe_command
from harness.screens import VirtualScreen
from harness.test_case import ScreenTestCase

FRAME_MS = 25  # the game's frame period
FLOOD_PAIRS = 1000  # presses, each with its release, in one burst
FLOOD_KEYS = ("a", "Left", "Control_L", "s", "Right", "Down")  # the four game keys among them
SERVER_CATCH_UP_S = 0.5
HELD = -1  # a flag's value while its key is held
# Sanitizer builds say nothing about the game's own speed.
TIMINGS_MEAN_NOTHING = os.environ.get("SHIP_TIMINGS_MEAN_NOTHING") == "1"


def gaps(frames):
    return [(b.tick - a.tick) & 0xFFFFFFFF for a, b in zip(frames, frames[1:])]


class DisplayLossTest(unittest.TestCase):
    def test_display_server_going_away_ends_the_game_with_one_line(self):
        screen = VirtualScreen()
        self.addCleanup(screen.kill)
        game = Game(screen)
        self.addCleanup(game.stop)
        time.sleep(0.5)  # mid-game: frames are being drawn and shown
        screen.kill()
        killed_at = time.monotonic()
        # It notices at its next look at the display, well within a second;
        # the bound is loose for a busy machine.
        status = game.wait_exit(frames=200)
        took = time.monotonic() - killed_at
        err = game.stderr()
        self.assertGreater(status, 0, f"ended by signal {-status}" if status < 0 else "")
        self.assertEqual(game.stdout(), "")
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, f"stderr: {err!r}")
        self.assertRegex(lines[0], r"^ship: lost the connection to the display server :\d+$")
        self.assertTrue(err.endswith("\n") and "\r" not in err, f"stderr: {err!r}")
        self.assertLess(took, 5.0)


class WindowFaultsTest(ScreenTestCase):
    def setUp(self):
        self.game = self.start_game(probe_command(), log_frames=True)
        self.game.take_focus()
        self.x = self.game.x

    def close(self):
        self.game.close_like_a_window_manager()
        self.assertEqual(self.game.wait_exit(), 0, self.game.stderr())

    def test_a_flood_of_key_events_is_absorbed_between_two_frames(self):
        game = self.game
        game.wait_frames(10)
        # Each burst: 1000 presses and 1000 releases of six keys. The game is
        # held still while they are sent, so they are waiting at its next
        # look at the events.
        absorb_ms = []
        for _ in range(3):
            game.process.send_signal(signal.SIGSTOP)
            try:
                self.x.key_burst(FLOOD_KEYS, FLOOD_PAIRS)
                # The server takes the requests at once but hands the events
                # on as it gets round to them.
                time.sleep(SERVER_CATCH_UP_S)
            finally:
                game.process.send_signal(signal.SIGCONT)
            game.drain_frames()
            frames = game.wait_frames(20)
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
        self.close()
        usual = statistics.median(gaps(game.all_frames()))
        print(f"taking in a burst took {absorb_ms} ms of processor time; "
              f"usual frame gap {usual} ms")
        self.assertGreaterEqual(usual, FRAME_MS)
        # Taking the burst in fits within one frame period, so the frame after
        # it comes at most a period late. Other work on the machine can slow
        # any one call, so the best of three bursts counts.
        if not TIMINGS_MEAN_NOTHING:
            self.assertLess(min(absorb_ms), usual)

    def test_minimised_and_restored_the_game_goes_on(self):
        game = self.game
        game.wait_frames(5)
        # With no window manager on this server, taking the window off the
        # screen is what minimising does to it.
        self.x.unmap(game.window)
        game.drain_frames()
        time.sleep(1.0)
        hidden = game.drain_frames()
        self.assertGreater(len(hidden), 10, "frames stopped while minimised")
        self.x.map(game.window)
        game.wait_frames(5)
        # Keys still reach the game once it is back.
        game.take_focus()
        self.x.key_down("Right")
        try:
            game.wait_frame(lambda f: f.right == HELD, "the right turn")
        finally:
            self.x.key_up("Right")
        game.wait_frame(lambda f: f.right == 0, "the right turn stopping")
        self.close()


if __name__ == "__main__":
    unittest.main()
