"""Checks the game's icons: the bitmaps the build draws, the scalable icon
drawn by hand from the same figures, and the generator's handling of bad
arguments.

usage: icon_test.py GENERATOR ICON_DIR SVG SIZE...
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from png_pixels import read_png

GENERATOR, ICON_DIR, SVG = sys.argv[1:4]
SIZES = [int(s) for s in sys.argv[4:]]
APP_ID = os.path.basename(SVG)[: -len(".svg")]

BLACK = (0, 0, 0, 255)
RED = (255, 0, 0, 255)
WHITE = (255, 255, 255, 255)

# The triangle's corners as fractions of the icon's side: nose up, corners on
# a circle of 0.4 around (0.5, 0.6).
NOSE = (0.5, 0.2)
LEFT = (0.5 - 0.34641, 0.8)
RIGHT = (0.5 + 0.34641, 0.8)


def pixel(rows, size, fx, fy):
    return rows[int(fy * size)][int(fx * size)]


def between(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


class BitmapIcons(unittest.TestCase):
    def load(self, size):
        path = os.path.join(ICON_DIR, f"{size}x{size}", f"{APP_ID}.png")
        width, height, rows = read_png(path)
        self.assertEqual((width, height), (size, size), path)
        return rows

    def test_red_sides_and_white_base_on_opaque_black(self):
        for size in SIZES:
            with self.subTest(size=size):
                rows = self.load(size)
                self.assertTrue(all(p[3] == 255 for row in rows for p in row), "not opaque")
                for corner in [(0, 0), (0.99, 0), (0, 0.99), (0.99, 0.99), (0.5, 0.55)]:
                    self.assertEqual(pixel(rows, size, *corner), BLACK, corner)
                self.assertEqual(pixel(rows, size, *between(LEFT, NOSE, 0.5)), RED)
                self.assertEqual(pixel(rows, size, *between(NOSE, RIGHT, 0.5)), RED)
                self.assertEqual(pixel(rows, size, *between(LEFT, RIGHT, 0.5)), WHITE)
                # Only the colours of the ship and their blends with black.
                for row in rows:
                    for r, g, b, _ in row:
                        self.assertTrue(g == b and g <= r, (r, g, b))

    def test_mirror_symmetric_about_the_nose(self):
        for size in SIZES:
            with self.subTest(size=size):
                rows = self.load(size)
                worst = max(
                    abs(a - b)
                    for row in rows
                    for x in range(size)
                    for a, b in zip(row[x], row[size - 1 - x])
                )
                self.assertLessEqual(worst, 16)

    @unittest.skipUnless(64 in SIZES, "no 64x64 bitmap built")
    def test_scalable_icon_matches_the_bitmaps(self):
        converter = shutil.which("rsvg-convert")
        self.assertIsNotNone(converter, "rsvg-convert (librsvg2-bin) is needed")
        with tempfile.TemporaryDirectory() as tmp:
            rendered = os.path.join(tmp, "svg.png")
            subprocess.run([converter, "-w", "64", "-h", "64", SVG, "-o", rendered], check=True)
            _, _, svg = read_png(rendered)
        bitmap = self.load(64)

        def worst(pixels):
            return max(abs(a - b) for y, x in pixels for a, b in zip(svg[y][x], bitmap[y][x]))

        # Edges are smoothed a little differently; a shift or a change of
        # shape shows up as full-strength differences along the sides.
        everywhere = [(y, x) for y in range(64) for x in range(64)]
        self.assertLessEqual(worst(everywhere), 96)
        # Where the bitmap is fully covered, the colours agree.
        solid = [(y, x) for y, x in everywhere if bitmap[y][x] in (RED, WHITE)]
        self.assertGreater(len(solid), 64 * 3)
        self.assertLessEqual(worst(solid), 12)


class Generator(unittest.TestCase):
    def run_generator(self, *args):
        return subprocess.run([GENERATOR, *args], capture_output=True, text=True, timeout=30)

    def test_rejects_bad_sizes_with_one_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "icon.png")
            for size in ["0", "15", "1025", "-64", "64x", "", "big"]:
                with self.subTest(size=size):
                    result = self.run_generator(size, out)
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(
                        result.stderr,
                        "ship-icon-png: size must be a whole number of pixels "
                        f"from 16 to 1024, not {size}\n",
                    )
                    self.assertFalse(os.path.exists(out))

    def test_rejects_wrong_argument_count_and_unwritable_file(self):
        self.assertEqual(self.run_generator("64").returncode, 2)
        result = self.run_generator("64", "/nonexistent/dir/icon.png")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr, "ship-icon-png: cannot write /nonexistent/dir/icon.png\n")

    def test_large_icon_spans_several_stored_blocks(self):
        # 1024 x 1024 RGBA is 4 MiB of image data: many 64 KiB stored blocks.
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "icon.png")
            self.assertEqual(self.run_generator("1024", out).returncode, 0)
            width, height, rows = read_png(out)
            self.assertEqual((width, height), (1024, 1024))
            self.assertEqual(pixel(rows, 1024, *between(LEFT, RIGHT, 0.5)), WHITE)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
