"""The bash completions the package installs, run by bash as a shell would
run them: each program's completion offers exactly the options its --help
lists, a folder after --png, files where a file goes, and nothing after
--from and --to.

usage: completion_test.py COMPLETIONS_DIR PROGRAM_DIR (the programs ship-replay
and ship-record are in PROGRAM_DIR, their completions in COMPLETIONS_DIR)
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

COMPLETIONS, PROGRAMS = (os.path.abspath(arg) for arg in sys.argv[1:3])


def complete(words, cwd):
    """What bash offers for the last of `words` (the command line so far)."""
    program = words[0]
    function = "_" + program.replace("-", "_")
    script = ("set -e\n"
              f'source "{os.path.join(COMPLETIONS, program)}"\n'
              'COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))\n'
              f'{function}\n'
              'printf "%s\\n" "${COMPREPLY[@]}"\n')
    result = subprocess.run(["bash", "-c", script, "bash", *words], cwd=cwd,
                            capture_output=True, text=True, timeout=30, check=True)
    return sorted(line for line in result.stdout.split("\n") if line)


class CompletionTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="ship-completion-")
        self.addCleanup(folder.cleanup)
        self.dir = folder.name
        os.mkdir(os.path.join(self.dir, "frames"))
        for name in ("session.script", "saved.gif"):
            with open(os.path.join(self.dir, name), "w", encoding="utf-8"):
                pass

    def test_the_options_are_those_help_lists(self):
        for program in ("ship-replay", "ship-record"):
            with self.subTest(program):
                helped = subprocess.run([os.path.join(PROGRAMS, program), "--help"],
                                        capture_output=True, text=True, timeout=30, check=True)
                listed = sorted(set(re.findall(r"(?<![\w-])--[a-z]+", helped.stdout)))
                self.assertEqual(complete([program, "--"], self.dir), listed)

    def test_each_place_gets_what_goes_there(self):
        cases = {
            "an option": (["ship-replay", "--shots", "--g"], ["--gif"]),
            "a folder after --png": (["ship-replay", "--png", ""], ["frames"]),
            "a file after --gif": (["ship-replay", "--gif", "s"], ["saved.gif", "session.script"]),
            "nothing after --from": (["ship-replay", "--gif", "a.gif", "--from", ""], []),
            "nothing after --to": (["ship-replay", "--to", "1"], []),
            "the script": (["ship-replay", "--draw", "se"], ["session.script"]),
            "the recording's file": (["ship-record", "sa"], ["saved.gif"]),
            "ship-record's options": (["ship-record", "--v"], ["--version"]),
            "one file for ship-record": (["ship-record", "session.script", ""], []),
        }
        for case, (words, offered) in cases.items():
            with self.subTest(case):
                self.assertEqual(complete(words, self.dir), offered)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
