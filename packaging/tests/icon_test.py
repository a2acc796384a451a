"""Checks the game's icons: the bitmaps and the scalable icon the build writes
from the one figure in platform/ship_icon.h must show the same picture, and
the icon tool must refuse bad arguments.

usage: icon_test.py ICON_TOOL ICON_DIR APP_ID SIZE...
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import png

TOOL, ICON_DIR, APP_ID = sys.argv[1:4]
SIZES = [int(s) for s in sys.argv[4:]]
SVG = os.path.join(ICON_DIR, f"{APP_ID}.svg")


def read_rgba(path):
    """The picture as rows of (r, g, b, a) tuples, whatever the PNG's layout."""
    with open(path, "rb") as file:
        width, height, rows, _ = png.Reader(file=file).asRGBA8()
        return width, height, [[tuple(row[i : i + 4]) for i in range(0, len(row), 4)] for row in rows]


def render_svg(size, tmp):
    converter = shutil.which("rsvg-convert")
    assert converter is not None, "rsvg-convert (librsvg2-bin) is needed"
    out = os.path.join(tmp, f"svg-{size}.png")
    subprocess.run([converter, "-w", str(size), "-h", str(size), SVG, "-o", out], check=True)
    return read_rgba(out)[2]


class Icons(unittest.TestCase):
    def bitmap(self, size):
        path = os.path.join(ICON_DIR, f"{size}x{size}", f"{APP_ID}.png")
        width, height, rows = read_rgba(path)
        self.assertEqual((width, height), (size, size), path)
        return rows

    def test_bitmaps_are_opaque_and_mirror_symmetric(self):
        for size in SIZES:
            with self.subTest(size=size):
                rows = self.bitmap(size)
                self.assertTrue(all(p[3] == 255 for row in rows for p in row), "not opaque")
                # The nose points straight up, so the picture is its own mirror
                # image but for the smoothing of the edges.
                worst = max(
                    abs(a - b)
                    for row in rows
                    for x in range(size)
                    for a, b in zip(row[x], row[size - 1 - x])
                )
                self.assertLessEqual(worst, 16)

    def test_scalable_icon_draws_the_same_picture(self):
        # rsvg-convert and the bitmaps smooth the edges a little differently;
        # a shift, a change of shape or of colour shows up as full-strength
        # differences along the sides.
        with tempfile.TemporaryDirectory() as tmp:
            for size in SIZES:
                with self.subTest(size=size):
                    svg = render_svg(size, tmp)
                    bitmap = self.bitmap(size)
                    everywhere = [(y, x) for y in range(size) for x in range(size)]

                    def worst(pixels):
                        return max(
                            abs(a - b) for y, x in pixels for a, b in zip(svg[y][x], bitmap[y][x])
                        )

                    self.assertLessEqual(worst(everywhere), 96)
                    # Where either picture is one solid colour of the ship (all
                    # 0 or 255, not black), the other has that colour too.
                    solid = [
                        (y, x)
                        for y, x in everywhere
                        if all(c in (0, 255) for c in bitmap[y][x]) and bitmap[y][x][:3] != (0, 0, 0)
                    ]
                    self.assertGreater(len(solid), size * 2, "hardly anything drawn")
                    self.assertLessEqual(worst(solid), 12)
                    colours = {bitmap[y][x] for y, x in solid}
                    self.assertGreaterEqual(len(colours), 2, "the sides and base are one colour")

    def test_the_tool_writes_the_same_files_again(self):
        with tempfile.TemporaryDirectory() as tmp:
            svg = os.path.join(tmp, "icon.svg")
            bitmap = os.path.join(tmp, "icon.png")
            subprocess.run([TOOL, "--svg", svg], check=True)
            subprocess.run([TOOL, str(SIZES[0]), bitmap], check=True)
            with open(svg, "rb") as again, open(SVG, "rb") as built:
                self.assertEqual(again.read(), built.read())
            self.assertEqual(read_rgba(bitmap)[2], self.bitmap(SIZES[0]))


class BadArguments(unittest.TestCase):
    USAGE = "usage: ship-icon SIZE FILE.png | ship-icon --svg FILE.svg"

    def run_tool(self, *args):
        return subprocess.run([TOOL, *args], capture_output=True, text=True, timeout=30)

    def assert_refused(self, args, message, leaves=None):
        result = self.run_tool(*args)
        self.assertEqual(result.returncode, 2, args)
        self.assertEqual(result.stderr, f"ship-icon: {message}\n")
        self.assertEqual(result.stdout, "")
        if leaves is not None:
            self.assertFalse(os.path.exists(leaves), leaves)

    def test_sizes_out_of_range_or_not_numbers(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "icon.png")
            for size in ["0", "15", "1025", "-64", "64x", " 64", "", "big"]:
                with self.subTest(size=size):
                    self.assert_refused(
                        [size, out],
                        f"size must be a whole number of pixels from 16 to 1024, not {size}",
                        leaves=out,
                    )

    def test_wrong_arguments(self):
        for args in [[], ["64"], ["--svg"], ["64", "a.png", "b.png"]]:
            with self.subTest(args=args):
                self.assert_refused(args, self.USAGE)
        self.assert_refused(["--png", "a.png"], f"unknown option --png; {self.USAGE}")

    def test_unwritable_files(self):
        with tempfile.TemporaryDirectory() as tmp:
            missing = os.path.join(tmp, "no", "such", "dir")
            for args in [["64", f"{missing}/icon.png"], ["--svg", f"{missing}/icon.svg"]]:
                with self.subTest(args=args):
                    self.assert_refused(
                        args, f"cannot write {args[1]}: No such file or directory", leaves=args[1]
                    )
            self.assert_refused(["--svg", tmp], f"cannot write {tmp}: Is a directory")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
