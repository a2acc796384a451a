"""ship-record played by hand in a real window, on a private X server with
keys sent through XTEST: what it writes must replay through ship-replay to
the same frames, and every look at the window during the session must be,
pixel for pixel, one of the pictures ship-replay --png draws. On a desktop
at 192 DPI the window shows each game pixel as a block of 2 x 2, and the
session is recorded and replayed at game size.

SHIP_RECORD and SHIP_REPLAY hold the two programs.
"""

import os
import re
import signal
import subprocess
import tempfile
import time
import unittest

import png

from harness import picture as pic
from harness.game import FRAME_S, REACTION_FRAMES, command, wait_for
from harness.test_case import ScreenTestCase
from harness.x_display import XDisplay

# The recorder's last line: how many frames it showed.
RECORDED = re.compile(r"^ship-record: (\d+) frames recorded to (.+) \((\d+) bytes\)$")
# Long enough for a replay of a few seconds to draw and write its pictures.
REPLAY_TIMEOUT_S = 120


def rgb_of(image):
    """A read-back of the window (0x00RRGGBB words) as rows of R, G, B bytes."""
    rgb = bytearray(image.width * image.height * 3)
    rgb[0::3] = image.data[2::4]
    rgb[1::3] = image.data[1::4]
    rgb[2::3] = image.data[0::4]
    return (image.width, image.height, bytes(rgb))


class Replayed:
    """ship-replay --png of a recorded script: its frame lines and pictures."""

    def __init__(self, test, script_path, folder):
        with open(script_path, "rb") as script:
            run = subprocess.run([command("SHIP_REPLAY")[0], "--png", folder], stdin=script,
                                 capture_output=True, timeout=REPLAY_TIMEOUT_S, check=False)
        test.assertEqual(run.returncode, 0, run.stderr)
        test.assertEqual(run.stderr, b"")
        self.frames = [line for line in run.stdout.decode().splitlines()
                       if line.startswith("frame ")]
        self.pictures = []  # (number, (width, height, rgb))
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as picture:
                width, height, rows, _ = png.Reader(file=picture).asRGB8()
                self.pictures.append((int(name[6:12]), (width, height,
                                                        b"".join(bytes(r) for r in rows))))

    def find(self, look, after=0):
        """The first frame from `after` on whose picture is `look`, or None."""
        for number, picture in self.pictures:
            if number >= after and picture == look:
                return number
        return None


def rgb_of_picture(picture):
    """A Picture as rows of R, G, B bytes, as rgb_of gives a read-back."""
    rgb = bytearray(picture.width * picture.height * 3)
    for (x, y), colour in picture.lit.items():
        at = (y * picture.width + x) * 3
        rgb[at:at + 3] = colour.to_bytes(3, "big")
    return (picture.width, picture.height, bytes(rgb))


class RecordingTestCase(ScreenTestCase):
    """A session of SHIP_RECORD played on this class's screen: what the
    window showed, kept to be found among the replay's pictures."""

    def setUp(self):
        self.record = command("SHIP_RECORD")
        folder = tempfile.TemporaryDirectory(prefix="ship-record-session-")
        self.addCleanup(folder.cleanup)
        self.dir = folder.name
        self.script = os.path.join(self.dir, "session.script")
        self.looks = []

    def start(self):
        game = self.start_game(self.record + [self.script])
        game.take_focus()
        return game

    def look(self, game, what):
        """Keeps what the window shows now, to be found among the replay's pictures."""
        image = game.x.read_pixels(game.window)
        self.assertIsNotNone(image, f"the window can be read {what}")
        self.looks.append((what, rgb_of(image)))

    def pause(self, frames):
        time.sleep(frames * FRAME_S)

    def wait_new_pictures(self, game, count):
        """Waits for the window to show `count` new pictures, while things move."""
        last = [game.picture()]
        seen = [0]

        def changed():
            now = game.picture()
            if now is not None and (last[0] is None or not now.same_as(last[0])):
                seen[0] += 1
                last[0] = now
            return seen[0] >= count
        wait_for(changed, REACTION_FRAMES, f"{count} new pictures in the window")

    def recorded_frames(self, game):
        lines = game.stderr().splitlines()
        self.assertTrue(lines, "ship-record says what it recorded")
        match = RECORDED.match(lines[-1])
        self.assertIsNotNone(match, f"the recorder's last line: {lines[-1]!r}")
        self.assertEqual(match.group(2), self.script)
        self.assertEqual(int(match.group(3)), os.path.getsize(self.script))
        return int(match.group(1))

    def replay_and_find_the_looks(self, subfolder="frames"):
        replayed = Replayed(self, self.script, os.path.join(self.dir, subfolder))
        after = 0
        for what, look in self.looks:
            found = replayed.find(look, after)
            self.assertIsNotNone(found, f"the window {what} is one of the replay's pictures "
                                        f"(from frame {after} on)")
            after = found
        return replayed

    def script_lines(self):
        with open(self.script, encoding="ascii") as script:
            text = script.read()
        self.assertTrue(text.endswith("\n"), "the script ends with a whole line")
        return text.splitlines()


class RecordedSessionTest(RecordingTestCase):
    def test_a_session_played_by_hand_replays_frame_for_frame(self):
        game = self.start()
        x = game.x
        self.look(game, "at the start")

        game.hold(["Right"], 5)
        self.pause(2)
        self.look(game, "turned right")
        game.hold(["Left"], 3)

        # Thrust and fire with the left Ctrl: shots fly while it is looked at.
        x.key_down("Up")
        x.key_down("Control_L")
        self.pause(14)
        self.look(game, "thrusting and firing")
        x.key_up("Control_L")
        x.key_up("Up")
        game.hold(["Control_R"], 10)
        self.pause(1)
        self.look(game, "after the right Ctrl")

        # A smaller window: the wrap edges move in. The frame drawn before the
        # game heard of it may still be shown, cut to the new size; the shots
        # in flight change the picture every frame after that.
        x.resize(game.window, 260, 210)
        game.wait_picture(lambda p: (p.width, p.height) == (260, 210), "the smaller window")
        self.wait_new_pictures(game, 3)
        self.look(game, "resized")

        # The keyboard goes elsewhere while Ctrl is held: the firing stops.
        x.key_down("Control_L")
        self.addCleanup(x.key_up, "Control_L")
        self.pause(10)
        left, top, width, _ = x.geometry(game.window)
        other = x.make_window(left + width + 20, top, 80, 80, "somewhere else")
        x.focus(other)
        wait_for(lambda: x.focused_window() == other, REACTION_FRAMES, "the focus elsewhere")
        self.pause(12)
        self.look(game, "with the focus elsewhere and Ctrl still down")
        x.key_up("Control_L")
        game.take_focus()
        game.hold(["Right"], 2)
        self.pause(2)
        self.look(game, "back with the focus")

        game.close_like_a_window_manager()
        self.assertEqual(game.wait_exit(), 0, game.stderr())
        frames = self.recorded_frames(game)

        lines = self.script_lines()
        self.assertTrue(lines[0].startswith("start "))
        self.assertEqual(lines[-1], "close")
        for event in ("down 39", "up 39", "down 37", "up 37", "down 38", "up 38", "down 17",
                      "up 17", "size 260 210"):
            self.assertIn(event, lines)
        events = [line for line in lines if not line.startswith("wait ")]
        waits = len(lines) - len(events)
        self.assertLessEqual(waits, frames + len(events), "one wait for each frame or event")

        replayed = self.replay_and_find_the_looks()
        self.assertEqual(len(replayed.frames), frames, "as many frames as the recorder showed")

    def test_idle_play_is_a_line_a_frame(self):
        game = self.start()
        began = time.monotonic()
        self.pause(80)
        self.look(game, "idle")
        game.close_like_a_window_manager()
        self.assertEqual(game.wait_exit(), 0, game.stderr())
        seconds = time.monotonic() - began
        frames = self.recorded_frames(game)

        lines = self.script_lines()
        waits = [line for line in lines if line.startswith("wait ")]
        self.assertEqual(set(lines) - set(waits), {lines[0], "close"})
        self.assertIn(len(waits), (frames, frames + 1), "one wait a frame, and the close's")
        # At 40 frames a second, a minute is a few kilobytes.
        per_minute = os.path.getsize(self.script) / seconds * 60
        self.assertLess(per_minute, 40 * 60 * len("wait 25\n") * 1.1)
        self.replay_and_find_the_looks()

    def test_a_killed_session_leaves_a_script_that_replays(self):
        for kill in (signal.SIGTERM, signal.SIGKILL):
            with self.subTest(signal.Signals(kill).name):
                self.looks = []
                game = self.start()
                game.x.key_down("Control_L")
                game.x.key_down("Right")
                self.pause(20)
                self.look(game, "while firing and turning")
                self.pause(8)  # at least a frame's flush since the look
                game.process.send_signal(kill)
                status = game.wait_exit()
                game.x.key_up("Right")
                game.x.key_up("Control_L")
                game.stop()

                lines = self.script_lines()
                self.assertTrue(lines[0].startswith("start "))
                replayed = self.replay_and_find_the_looks(f"frames-{kill}")
                if status == 0:
                    # SIGTERM may come to the game as a close: a whole session.
                    self.assertEqual(lines[-1], "close")
                    self.assertEqual(len(replayed.frames), self.recorded_frames(game))
                else:
                    self.assertEqual(status, -kill, game.stderr())


class HighDpiSessionTest(RecordingTestCase):
    SCALE = 2  # at 192 DPI

    def setUp(self):
        super().setUp()
        self.load_resources("Xft.dpi:\t192\n")
        self.addCleanup(self.load_resources, "")

    def load_resources(self, text):
        with XDisplay(self.screen.display) as x:
            x.load_resources(text)

    def look(self, game, what):
        """What the window shows now at game size, each of its blocks one pixel."""
        image = game.x.read_pixels(game.window)
        self.assertIsNotNone(image, f"the window can be read {what}")
        small = pic.game_pixels(pic.Picture(image), self.SCALE)
        self.assertIsNotNone(small, f"every game pixel a block of 2 x 2 {what}")
        self.looks.append((what, rgb_of_picture(small)))

    def test_a_session_at_192_dpi_replays_at_game_size(self):
        game = self.start()
        self.assertEqual(game.size(), (826, 760))
        self.look(game, "at the start")
        game.hold(["Right"], 4)
        game.x.key_down("Control_L")
        self.pause(12)
        self.look(game, "turned and firing")
        game.x.key_up("Control_L")

        # A window of an odd number of pixels: the game has whole blocks.
        game.x.resize(game.window, 601, 451)
        game.wait_picture(lambda p: (p.width, p.height) == (601, 451), "the smaller window")
        self.wait_new_pictures(game, 3)
        self.look(game, "resized")
        game.close_like_a_window_manager()
        self.assertEqual(game.wait_exit(), 0, game.stderr())
        frames = self.recorded_frames(game)

        lines = self.script_lines()
        sizes = [line for line in lines if line.startswith("size ")]
        self.assertEqual(sizes, ["size 300 225"], "sizes in game pixels")
        replayed = self.replay_and_find_the_looks()
        self.assertEqual(len(replayed.frames), frames)


if __name__ == "__main__":
    unittest.main()
