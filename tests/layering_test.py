"""The include table holds on the tree, and an include against it fails.

Each case copies the tree's C++ files into a scratch folder, adds one line
to one file and runs tools/ci/layering.py on the copy.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
CHECKER = os.path.join(SOURCE, "tools/ci/layering.py")


def run_checker(root):
    return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)


class Layering(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp()
        cls.tree = os.path.join(cls.scratch, "tree")

        def ignore(directory, names):
            return [n for n in names if n.startswith(("build", ".")) or n == "node_modules"
                    or (os.path.isfile(os.path.join(directory, n))
                        and not n.endswith((".cpp", ".h")))]

        shutil.copytree(SOURCE, cls.tree, ignore=ignore)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def test_the_tree_keeps_to_the_table(self):
        result = run_checker(SOURCE)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_an_include_against_the_table_fails_with_its_place(self):
        cases = [
            # file that gets the line, the line, what the message must say
            ("game/frm_ship.cpp", '#include "platform/raster.h"',
             "game/frm_ship.cpp:", "game/ may include nothing outside itself"),
            ("game/shots.cpp", '#include "session/replay_script.h"',
             "game/shots.cpp:", "game/ may include"),
            ("platform/held_keys.cpp", '#include "session/scripted_runtime.h"',
             "platform/held_keys.cpp:", "platform/ may include game/"),
            ("platform/sdl/sdl_keys.cpp", '#include "platform/win32/system_tick.h"',
             "platform/sdl/sdl_keys.cpp:", "platform/sdl/ may include"),
            ("platform/web/input_queue.cpp", '#include "session/recording_runtime.h"',
             "platform/web/input_queue.cpp:", "platform/web/ may include"),
            ("session/session_view.cpp", '#include "site/anything.h"',
             "session/session_view.cpp:", "session/ may include"),
            ("session/frame_report.cpp", '#include "programs/ship-icon/icon_svg.h"',
             "session/frame_report.cpp:", "session/ may include"),
            ("platform/raster.cpp", "#include <SDL.h>",
             "platform/raster.cpp:", "SDL belongs in platform/sdl/"),
            ("session/png_file.cpp", "#include <windows.h>",
             "session/png_file.cpp:", "Win32 belongs in platform/win32/"),
            ("site/watch_page.cpp", "#include <emscripten/emscripten.h>",
             "site/watch_page.cpp:", "Emscripten belongs in platform/web/"),
            ("bench/frame_bench.cpp", '#include "tools/whatever.h"',
             "bench/frame_bench.cpp:", "bench/ may include"),
        ]
        for path, line, place, message in cases:
            with self.subTest(path=path, line=line):
                target = os.path.join(self.tree, path)
                with open(target, encoding="utf-8") as f:
                    original = f.read()
                try:
                    with open(target, "a", encoding="utf-8") as f:
                        f.write(line + "\n")
                    result = run_checker(self.tree)
                finally:
                    with open(target, "w", encoding="utf-8") as f:
                        f.write(original)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(place, result.stderr)
                self.assertIn(message, result.stderr)

    def test_cpp_in_the_scripts_folder_fails(self):
        stray = os.path.join(self.tree, "tools", "stray.cpp")
        os.makedirs(os.path.dirname(stray), exist_ok=True)
        with open(stray, "w", encoding="utf-8") as f:
            f.write("int main() { return 0; }\n")
        try:
            result = run_checker(self.tree)
        finally:
            os.remove(stray)
        self.assertEqual(result.returncode, 1)
        self.assertIn("tools/stray.cpp: tools/ holds no C++", result.stderr)


if __name__ == "__main__":
    unittest.main()
