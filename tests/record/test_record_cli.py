"""ship-record and ship-replay --png on bad input, and the file and folder
they are given, with no display at all: one line on stderr and status 2 for
what is wrong with the command line, status 1 for a picture that cannot be
written, and nothing touched that was not theirs to touch. Their manners:
--help and --version on standard output with status 0, and ship-replay's
script from a file as from standard input.

usage: test_record_cli.py (SHIP_RECORD and SHIP_REPLAY hold the programs,
SHIP_VERSION the version they say)
"""

import os
import subprocess
import tempfile
import unittest

import png

# A program that cannot open its window has no business running this long.
TIMEOUT_S = 30


def program(variable):
    path = os.environ.get(variable, "")
    if not os.access(path, os.X_OK):
        raise RuntimeError(f"{variable} must name the program under test, not {path!r}")
    return path


def no_display():
    return {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}


def run(argv, script=None):
    return subprocess.run(argv, input=script, capture_output=True, env=no_display(),
                          timeout=TIMEOUT_S, check=False)


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.record = program("SHIP_RECORD")
        self.replay = program("SHIP_REPLAY")
        folder = tempfile.TemporaryDirectory(prefix="ship-record-cli-")
        self.addCleanup(folder.cleanup)
        self.dir = folder.name
        # A plain file: nothing can be made beneath it, not even by root.
        self.plain_file = os.path.join(self.dir, "plain")
        with open(self.plain_file, "w", encoding="utf-8") as out:
            out.write("not a folder\n")

    def assert_one_line(self, result, status, *words):
        self.assertEqual(result.returncode, status, result.stderr)
        lines = result.stderr.decode(errors="replace").splitlines(keepends=True)
        self.assertEqual(len(lines), 1, f"one line on stderr, got {lines!r}")
        self.assertTrue(lines[0].endswith("\n"))
        for word in words:
            self.assertIn(word, lines[0])

    def test_bad_command_lines_get_one_line_and_status_2(self):
        missing_folder = os.path.join(self.dir, "no-such-folder", "session.script")
        cases = {
            "no file": ([self.record], ["ship-record: ", "usage"]),
            "two files": ([self.record, "a.script", "b.script"], ["'b.script'"]),
            "an option": ([self.record, "--fast"], ["'--fast'"]),
            "a file in a missing folder": ([self.record, missing_folder],
                                           [missing_folder, "No such file or directory"]),
            "a file under a plain file": ([self.record, self.plain_file + "/x"],
                                          [self.plain_file + "/x", "Not a directory"]),
            "a folder for a file": ([self.record, self.dir], [self.dir]),
            "--png with no folder": ([self.replay, "--shots", "--png"], ["ship-replay: ", "--png"]),
            "--png under a plain file": ([self.replay, "--png", self.plain_file + "/frames"],
                                         [self.plain_file + "/frames", "Not a directory"]),
            "--png on a plain file": ([self.replay, "--draw", "--png", self.plain_file],
                                      [self.plain_file]),
        }
        for case, (argv, words) in cases.items():
            with self.subTest(case):
                # With no display, a program that went on to open its window
                # would fail for that instead, with status 1.
                self.assert_one_line(run(argv, b"wait 25\n"), 2, *words)
        self.assertFalse(os.path.exists(os.path.dirname(missing_folder)))
        with open(self.plain_file, encoding="utf-8") as kept:
            self.assertEqual(kept.read(), "not a folder\n")

    def test_help_and_version_go_to_standard_output(self):
        version = os.environ["SHIP_VERSION"]
        for name, path in (("ship-record", self.record), ("ship-replay", self.replay)):
            with self.subTest(name):
                # Asked for with no display: nothing else is tried.
                helped = run([path, "--help"])
                self.assertEqual((helped.returncode, helped.stderr), (0, b""))
                text = helped.stdout.decode()
                self.assertTrue(text.startswith(f"usage: {name} "), text)
                self.assertIn("--version", text)
                self.assertIn(f"{name}(6)", text)
                said = run([path, "--version"])
                self.assertEqual((said.returncode, said.stderr), (0, b""))
                self.assertEqual(said.stdout.decode(), f"{name} {version}\n")

    def test_the_script_comes_from_a_file_as_from_standard_input(self):
        text = b"down 17\ndown 39\nwait 25\nwait 25\nup 39\nsize 50 40\nwait 25\n"
        script = os.path.join(self.dir, "session.script")
        with open(script, "wb") as out:
            out.write(text)
        piped = run([self.replay, "--shots", "--draw"], text)
        self.assertEqual(piped.returncode, 0, piped.stderr)
        self.assertEqual(piped.stdout.count(b"\nframe "), 2)
        for argv, given in (([script, "--draw"], None), (["-", "--draw"], text),
                            (["--draw", "--", script], None)):
            with self.subTest(argv):
                result = run([self.replay, "--shots", *argv], given)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertEqual(result.stdout, piped.stdout)

    def test_a_script_that_cannot_be_read_gets_one_line_and_status_2(self):
        bad = os.path.join(self.dir, "bad.script")
        with open(bad, "w", encoding="utf-8") as out:
            out.write("wait 25\nfly 3\n")
        missing = os.path.join(self.dir, "missing.script")
        cases = {
            "a missing file": ([missing], ["cannot read " + missing, "No such file or directory"]),
            "a folder": ([self.dir], ["cannot read " + self.dir, "Is a directory"]),
            "a bad line": ([bad], [bad + ": line 2: "]),
            "two scripts": ([bad, missing], [f"unexpected argument '{missing}'"]),
        }
        for case, (argv, words) in cases.items():
            with self.subTest(case):
                result = run([self.replay, *argv])
                self.assert_one_line(result, 2, "ship-replay: ", *words)
                self.assertEqual(result.stdout, b"")

    def test_a_file_is_replaced_only_when_the_recording_starts(self):
        # The window cannot open here: the backend says why, and the file at
        # the path stays as it was, or stays missing.
        existing = os.path.join(self.dir, "existing.script")
        with open(existing, "w", encoding="utf-8") as out:
            out.write("start 5\nwait 25\n")
        fresh = os.path.join(self.dir, "fresh.script")
        for path in (existing, fresh):
            with self.subTest(os.path.basename(path)):
                result = run([self.record, path])
                self.assert_one_line(result, 1, "cannot open the game window")
        with open(existing, encoding="utf-8") as kept:
            self.assertEqual(kept.read(), "start 5\nwait 25\n")
        self.assertFalse(os.path.exists(fresh))

    def test_a_frame_too_large_for_a_picture_ends_the_pictures_not_the_report(self):
        frames = os.path.join(self.dir, "frames")
        script = b"wait 25\nsize 32767 32767\nwait 25\nsize 413 380\nwait 25\n"
        result = run([self.replay, "--png", frames], script)
        self.assert_one_line(result, 1, "cannot write " + os.path.join(frames, "frame-000002.png"),
                             "32767 x 32767 pixels is more than a picture may have")
        self.assertEqual(sorted(os.listdir(frames)), ["frame-000001.png"])
        self.assertEqual(result.stdout.count(b"\n"), 3, "every frame is in the report")

    def test_pictures_come_beside_the_report_numbered_like_its_frames(self):
        # Fire and turn, shrink to nothing for two frames, grow again.
        script = (b"down 17\ndown 39\nwait 25\nwait 25\nup 39\nsize 50 40\nwait 25\n"
                  b"size 0 0\nwait 25\nwait 25\nsize 413 380\nwait 25\n")
        plain = run([self.replay, "--shots", "--draw"], script)
        self.assertEqual(plain.returncode, 0, plain.stderr)
        frames = os.path.join(self.dir, "frames", "new")  # made as needed
        with_pictures = run([self.replay, "--shots", "--png", frames, "--draw"], script)
        self.assertEqual(with_pictures.returncode, 0, with_pictures.stderr)
        self.assertEqual(with_pictures.stdout, plain.stdout, "the report is the same with --png")

        numbers = [int(line.split()[1]) for line in plain.stdout.decode().splitlines()
                   if line.startswith("frame ")]
        self.assertEqual(numbers, [1, 2, 3, 4, 5, 6])
        # Frames 4 and 5 had no area to show: no file for them.
        names = sorted(os.listdir(frames))
        self.assertEqual(names, [f"frame-{n:06d}.png" for n in (1, 2, 3, 6)])
        sizes = {}
        for name in names:
            with open(os.path.join(frames, name), "rb") as picture:
                width, height, rows, _ = png.Reader(file=picture).asRGB8()
                pixels = [bytes(row) for row in rows]
            sizes[name] = (width, height)
            colours = {row[i:i + 3] for row in pixels for i in range(0, len(row), 3)}
            # The ship in red and white, its shot in white, on black.
            self.assertEqual(colours, {b"\0\0\0", b"\xff\0\0", b"\xff\xff\xff"}, name)
        self.assertEqual(sizes, {"frame-000001.png": (413, 380), "frame-000002.png": (413, 380),
                                 "frame-000003.png": (50, 40), "frame-000006.png": (413, 380)})


if __name__ == "__main__":
    unittest.main()
