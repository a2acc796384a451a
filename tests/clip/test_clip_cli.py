"""ship-replay --gif as a player runs it, its clips decoded by ImageMagick:
every frame of a clip across a resize is the --png picture of its frame at
the top left of the largest window, on black; the clip keeps the game's
time and loops forever; without --from and --to it is the whole session;
and every bad request gets one line, status 2 and no file.

usage: test_clip_cli.py (SHIP_REPLAY names the program, SHIP_CONVERT and
SHIP_IDENTIFY ImageMagick's)
"""

import os
import re
import subprocess
import tempfile
import unittest

import png

TIMEOUT_S = 60
# 25 ms a frame: 2.5 hundredths, which a GIF says as 2 and 3 in turn.
FRAME_MS = 25
# The README's recorded session: five seconds of real play.
RECORDED = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "record-example.script")
# Every GIF starts so; the screen's size follows.
GIF_SIGNATURE = b"GIF89a"


def program(variable):
    path = os.environ.get(variable, "")
    if not os.access(path, os.X_OK):
        raise RuntimeError(f"{variable} must name a program, not {path!r}")
    return path


def run(argv, script=None):
    return subprocess.run(argv, input=script, capture_output=True, timeout=TIMEOUT_S, check=False)


def read_png(path):
    with open(path, "rb") as picture:
        width, height, rows, _ = png.Reader(file=picture).asRGB8()
        return width, height, [bytes(row) for row in rows]


# Fire and turn; grow the window, shrink it to nothing for two frames and to
# a strip; grow it past its start; then a few more frames.
RESIZING = (b"down 17\ndown 39\n" + b"wait 25\n" * 6 + b"up 39\ndown 38\nsize 520 300\n"
            + b"wait 25\n" * 4 + b"size 0 0\n" + b"wait 25\n" * 2 + b"size 60 400\n"
            + b"wait 25\n" * 3 + b"up 17\nsize 640 480\n" + b"wait 25\n" * 5)


class ClipTest(unittest.TestCase):
    def setUp(self):
        self.replay = program("SHIP_REPLAY")
        self.convert = program("SHIP_CONVERT")
        self.identify = program("SHIP_IDENTIFY")
        folder = tempfile.TemporaryDirectory(prefix="ship-clip-")
        self.addCleanup(folder.cleanup)
        self.dir = folder.name

    def replay_ok(self, *args, script=None):
        result = run([self.replay, *args], script)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def decoded_frames(self, clip):
        """The clip's frames as ImageMagick composes them, in order."""
        out = os.path.join(self.dir, "decoded")
        os.makedirs(out, exist_ok=True)
        subprocess.run([self.convert, clip, "-coalesce", os.path.join(out, "%06d.png")],
                       check=True, timeout=TIMEOUT_S)
        return [read_png(os.path.join(out, name)) for name in sorted(os.listdir(out))]

    def test_every_frame_is_its_png_picture_on_the_largest_window(self):
        script = os.path.join(self.dir, "resizing.script")
        with open(script, "wb") as out:
            out.write(RESIZING)
        frames = os.path.join(self.dir, "frames")
        clip = os.path.join(self.dir, "clip.gif")
        # The clip starts after the first turn and holds every resize.
        first, last = 4, 18
        self.replay_ok("--png", frames, script)
        self.replay_ok("--gif", clip, "--from", str(first), "--to", str(last), script)

        pictures = {}
        for n in range(first, last + 1):
            path = os.path.join(frames, f"frame-{n:06d}.png")
            # A window with no area has no picture: all black on the canvas.
            pictures[n] = read_png(path) if os.path.exists(path) else (0, 0, [])
        width = max(p[0] for p in pictures.values())
        height = max(p[1] for p in pictures.values())
        self.assertEqual((width, height), (640, 480))
        self.assertIn((0, 0, []), pictures.values())

        decoded = self.decoded_frames(clip)
        self.assertEqual(len(decoded), last - first + 1)
        for n, (w, h, rows) in zip(range(first, last + 1), decoded):
            with self.subTest(frame=n):
                self.assertEqual((w, h), (width, height))
                pw, ph, picture = pictures[n]
                black = b"\0\0\0"
                expected = [(picture[y] if y < ph else b"") + black * (width - (pw if y < ph else 0))
                            for y in range(height)]
                self.assertTrue(rows == expected, f"frame {n} differs from its picture")

    def test_the_whole_session_keeps_the_games_time_and_loops_forever(self):
        clip = os.path.join(self.dir, "session.gif")
        with open(RECORDED, "rb") as script:
            text = script.read()
        plain = self.replay_ok(script=text)
        with_clip = self.replay_ok("--gif", clip, RECORDED)
        self.assertEqual(with_clip.stdout, plain.stdout, "the report is the same with --gif")
        frames = sum(line.startswith(b"frame ") for line in plain.stdout.splitlines())

        info = subprocess.run([self.identify, "-format", "%T %W %H\n", clip], capture_output=True,
                              check=True, timeout=TIMEOUT_S).stdout.decode().split("\n")[:-1]
        self.assertEqual(len(info), frames)
        delays = [int(line.split()[0]) for line in info]
        self.assertEqual(delays, [2 if i % 2 == 0 else 3 for i in range(frames)])
        self.assertLessEqual(abs(sum(delays) * 10 - frames * FRAME_MS), 10)
        self.assertEqual({tuple(line.split()[1:]) for line in info}, {("413", "380")})
        verbose = subprocess.run([self.identify, "-verbose", clip + "[0]"], capture_output=True,
                                 check=True, timeout=TIMEOUT_S).stdout.decode()
        self.assertRegex(verbose, r"\n\s*Iterations: 0\n", "it loops forever")
        # Real play: under half of a megabyte's share for ten seconds.
        self.assertLess(os.path.getsize(clip), 1_000_000 * frames // 400 // 2)

    def test_a_bad_request_gets_one_line_status_2_and_no_file(self):
        script = os.path.join(self.dir, "short.script")
        with open(script, "wb") as out:
            out.write(b"wait 25\n" * 10)  # ten frames
        plain_file = os.path.join(self.dir, "plain")
        with open(plain_file, "w", encoding="utf-8") as out:
            out.write("not a folder\n")
        kept = os.path.join(self.dir, "kept.gif")
        with open(kept, "wb") as out:
            out.write(b"a clip made before\n")
        clip = os.path.join(self.dir, "clip.gif")
        cases = {
            "--from 0": (["--gif", clip, "--from", "0"], ["no frame 0"]),
            "--to 0": (["--gif", clip, "--to", "0"], ["no frame 0"]),
            "--from after --to": (["--gif", clip, "--from", "6", "--to", "5"],
                                  ["first frame (6) is after its last (5)"]),
            "--to past the end": (["--gif", clip, "--to", "11"],
                                  ["frame 11 is past the end of the session (10 frames)"]),
            "--from past the end": (["--gif", clip, "--from", "12"], ["frame 12 is past the end"]),
            "not a number": (["--gif", clip, "--from", "5x"], ["--from wants a frame number", "'5x'"]),
            "--to without --gif": (["--to", "5"], ["--to needs --gif"]),
            "--gif with no file": (["--gif"], ["--gif needs a file"]),
            "a missing folder": (["--gif", os.path.join(self.dir, "missing", "clip.gif")],
                                 ["missing/clip.gif", "No such file or directory"]),
            "under a plain file": (["--gif", plain_file + "/clip.gif"], ["Not a directory"]),
            "a folder": (["--gif", self.dir], [self.dir, "Is a directory"]),
            "a kept file, past the end": (["--gif", kept, "--from", "3", "--to", "30"],
                                          ["frame 30 is past the end"]),
        }
        before = sorted(os.listdir(self.dir))
        for case, (args, words) in cases.items():
            with self.subTest(case):
                # The script first: an option without its value comes last.
                result = run([self.replay, script, *args])
                self.assertEqual(result.returncode, 2, result.stderr)
                lines = result.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith("ship-replay: "), lines[0])
                for word in words:
                    self.assertIn(word, lines[0])
                self.assertEqual(result.stdout, b"", "nothing is played")
                self.assertEqual(sorted(os.listdir(self.dir)), before, "no file left behind")
        with open(kept, "rb") as kept_file:
            self.assertEqual(kept_file.read(), b"a clip made before\n")

    def test_a_clip_replaces_a_file_only_when_whole(self):
        clip = os.path.join(self.dir, "clip.gif")
        with open(clip, "wb") as out:
            out.write(b"an older clip\n")
        # The name the clip is first written under, taken by a file of the
        # player's own: it is left as it is.
        with open(clip + ".part", "wb") as out:
            out.write(b"the player's own\n")
        self.replay_ok("--gif", clip, "--from", "2", "--to", "2", script=b"wait 25\nwait 25\n")
        with open(clip, "rb") as made:
            self.assertTrue(made.read().startswith(GIF_SIGNATURE))
        with open(clip + ".part", "rb") as kept:
            self.assertEqual(kept.read(), b"the player's own\n")
        self.assertEqual(sorted(os.listdir(self.dir)), ["clip.gif", "clip.gif.part"])


if __name__ == "__main__":
    unittest.main()
