"""Frames a second in a real window, with no shots and with the most shots
the game can hold, counted twice over two seconds after a short warm-up:

- frames run: the game runs as ship-probe, which logs when each frame began
  (see tests/harness/frame_log_runtime.h);
- pictures shown: the X server reports every drawing into the window (the
  DAMAGE extension), stamped with the server's own clock.

The game's loop never sleeps, so its thread should have the processor all the
time; the log also tells how much it really had, and a failure says so: a
game that got much less than all of it was starved by other work on the
machine, not slow by itself."""

import time
import unittest

from harness.game import FRAME_S, POLL_S, probe_command
from harness.test_case import ScreenTestCase

MOST_SHOTS = 32767

FRAME_MS = FRAME_S * 1000
WARM_UP_MS = 10 * FRAME_MS  # the first frames also set up the drawing
SPAN_MS = 2000  # the two seconds the frames are counted over
EXPECTED_FRAMES = round(SPAN_MS / FRAME_MS)  # 80
SLACK_FRAMES = 4
# The game runs this long: the warm-up, the two seconds and a few frames.
RUN_S = (WARM_UP_MS + SPAN_MS) / 1000 + 8 * FRAME_S
# Drawings this close together belong to the showing of one picture.
SAME_PICTURE_MS = FRAME_MS / 5


def in_span(times):
    """The times (ms) that fall in the two seconds after the warm-up."""
    after_warm_up = [t for t in times if t >= times[0] + WARM_UP_MS]
    return [t for t in after_warm_up if t < after_warm_up[0] + SPAN_MS] if after_warm_up else []


def pictures(update_times):
    """Start times of the pictures shown, from the times of the drawings."""
    starts = []
    for t in update_times:
        if not starts or t - starts[-1] > SAME_PICTURE_MS:
            starts.append(t)
    return starts


class FrameRateTest(ScreenTestCase):
    def run_game(self, shots):
        """The frames the game logged, and the server's times of the drawings."""
        game = self.start_game(probe_command() + ["--shots", str(shots)], log_frames=True)
        game.x.watch_updates(game.window)
        updates = []
        end = time.monotonic() + RUN_S
        while time.monotonic() < end:
            updates += game.x.update_times()
            time.sleep(POLL_S)
        game.close_like_a_window_manager()
        self.assertEqual(game.wait_exit(), 0, game.stderr())
        return game.all_frames(), updates

    def check_rate(self, shots):
        frames, updates = self.run_game(shots)
        self.assertEqual({f.circles for f in frames}, {shots}, "every frame draws every shot")

        starts = [f.at_ms for f in frames]
        self.assertTrue(starts and starts[-1] >= WARM_UP_MS + SPAN_MS,
                        f"the log covers {starts[-1] if starts else 0} ms only")
        counted = in_span(starts)
        used = {f.at_ms: f.cpu_ms for f in frames}
        share = (used[counted[-1]] - used[counted[0]]) / (counted[-1] - counted[0])
        why = f"; the game's thread had the processor {share:.0%} of the time"
        self.assertAlmostEqual(len(counted), EXPECTED_FRAMES, delta=SLACK_FRAMES,
                               msg=f"{len(counted)} frames ran in 2 s with {shots} shots{why}")

        shown = pictures(updates)
        self.assertTrue(shown and shown[-1] >= shown[0] + WARM_UP_MS + SPAN_MS,
                        f"pictures shown over {shown[-1] - shown[0] if shown else 0} ms only")
        self.assertAlmostEqual(len(in_span(shown)), EXPECTED_FRAMES, delta=SLACK_FRAMES,
                               msg=f"{len(in_span(shown))} pictures shown in 2 s with {shots} "
                                   f"shots{why}")

    def test_80_frames_in_two_seconds_without_shots(self):
        self.check_rate(0)

    def test_80_frames_in_two_seconds_with_32767_shots(self):
        self.check_rate(MOST_SHOTS)


if __name__ == "__main__":
    unittest.main()
