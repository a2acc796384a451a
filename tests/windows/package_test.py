"""The players' .zip and the programs in it, as a Windows machine would get
them: the three programs, the README, the licence and giflib's (linked into
ship-replay.exe) in one folder; programs
that need no DLL but Windows' own; the game a windowed program, the replay
tool and the recorder console ones; a version resource naming its program in
each and, in the game, the icon drawn by the same code as the Linux icons;
in each, the manifest that declares it aware of each monitor's DPI.
The game carries none of the test builds' extras (the shots preloader of
ship-probe).

usage: package_test.py ZIP ICON_TOOL  (ICON_TOOL: ship-icon built for this machine)
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile
from xml.etree import ElementTree

import png

ZIP = ICON_TOOL = None
OBJDUMP = "x86_64-w64-mingw32-objdump"
# DLLs every 64-bit Windows 10 has in its system folder.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "winmm.dll", "msvcrt.dll"}
ICON_SIZES = {16, 32, 48, 256}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def pixels(path):
    with open(path, "rb") as f:
        width, height, rows, _ = png.Reader(file=f).asRGBA8()
        return width, height, [bytes(row) for row in rows]


class WindowsPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        with zipfile.ZipFile(ZIP) as archive:
            cls.names = sorted(archive.namelist())
            archive.extractall(cls.dir.name)
        cls.top = os.path.join(cls.dir.name, os.path.splitext(os.path.basename(ZIP))[0])

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def program(self, name):
        return os.path.join(self.top, name)

    def version_block(self, name):
        """The raw version resource of the program `name` (UTF-16 strings)."""
        return subprocess.run(["wrestool", "--extract", "--raw", "--type=version",
                               self.program(name)], check=True, capture_output=True).stdout

    def test_one_folder_with_the_programs_the_readme_and_the_licences(self):
        folder = os.path.splitext(os.path.basename(ZIP))[0]
        # The folder's own entry first, as pack_zip.py writes every folder.
        self.assertEqual(self.names, [f"{folder}/{name}" for name in
                                      ("", "LICENSE.txt", "README.md", "giflib-COPYING.txt",
                                       "ship-record.exe", "ship-replay.exe", "ship.exe")])
        with open(self.program("giflib-COPYING.txt"), encoding="utf-8") as notice:
            self.assertIn("The GIFLIB distribution is Copyright", notice.read())

    def test_programs_need_only_windows_own_dlls(self):
        for name, subsystem in (("ship.exe", "Windows GUI"), ("ship-replay.exe", "Windows CUI"),
                                ("ship-record.exe", "Windows CUI")):
            with self.subTest(name):
                headers = run(OBJDUMP, "-p", self.program(name))
                self.assertIn(f"({subsystem})", headers)
                dlls = {dll.lower() for dll in re.findall(r"DLL Name: (\S+)", headers)}
                self.assertTrue(dlls, "no imports read")
                self.assertLessEqual(dlls, SYSTEM_DLLS, "a DLL that would have to be shipped")

    def test_version_in_each_and_the_icon_in_the_game(self):
        for name, icon in (("ship.exe", True), ("ship-replay.exe", False),
                           ("ship-record.exe", False)):
            with self.subTest(name):
                resources = run("wrestool", "--list", self.program(name))
                self.assertIn("type=version", resources)
                self.assertEqual("type=group_icon" in resources, icon)
                self.assertIn(name.encode("utf-16-le"), self.version_block(name),
                              "the version names the program")

    def test_each_program_declares_itself_aware_of_each_monitors_dpi(self):
        ns = {"asm": "urn:schemas-microsoft-com:asm.v1",
              "asm3": "urn:schemas-microsoft-com:asm.v3",
              "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
              "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}
        for name in ("ship.exe", "ship-replay.exe", "ship-record.exe"):
            with self.subTest(name):
                # The manifest Windows reads as it starts a program: type 24, number 1.
                manifest = subprocess.run(["wrestool", "--extract", "--raw", "--type=24",
                                           "--name=1", self.program(name)],
                                          check=True, capture_output=True).stdout
                self.assertTrue(manifest, "a manifest")
                settings = ElementTree.fromstring(manifest).find(
                    "asm3:application/asm3:windowsSettings", ns)
                self.assertIsNotNone(settings, "the manifest has windowsSettings")
                self.assertEqual(settings.findtext("ws2016:dpiAwareness", namespaces=ns),
                                 "PerMonitorV2, PerMonitor")
                self.assertEqual(settings.findtext("ws2005:dpiAware", namespaces=ns), "true/pm")

    def test_the_icon_is_the_one_the_linux_build_draws(self):
        out = os.path.join(self.dir.name, "icon")
        os.mkdir(out)
        run("wrestool", "--extract", "--type=group_icon", f"--output={out}",
            self.program("ship.exe"))
        icons = [os.path.join(out, f) for f in os.listdir(out)]
        self.assertEqual(len(icons), 1)
        run("icotool", "--extract", f"--output={out}", icons[0])
        extracted = {}
        for name in os.listdir(out):
            match = re.search(r"_(\d+)x\1x32\.png$", name)
            if match:
                extracted[int(match.group(1))] = os.path.join(out, name)
        self.assertEqual(set(extracted), ICON_SIZES)
        for size, path in sorted(extracted.items()):
            with self.subTest(size=size):
                reference = os.path.join(out, f"reference-{size}.png")
                run(ICON_TOOL, str(size), reference)
                self.assertEqual(pixels(path), pixels(reference))

    def test_the_game_has_no_test_entry_point(self):
        with open(self.program("ship.exe"), "rb") as f:
            game = f.read()
        self.assertNotIn(b"--shots", game, "ship-probe's shot preloading is in the game")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    ZIP, ICON_TOOL = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
