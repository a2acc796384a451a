"""Runs a command with a private X server of the harness's as its display
(Wine needs one to make windows) and exits with the command's status.

usage: on_virtual_screen.py COMMAND..."""

import os
import subprocess
import sys

from harness.screens import VirtualScreen


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with VirtualScreen() as screen:
        env = dict(os.environ, DISPLAY=screen.display)
        env.pop("WAYLAND_DISPLAY", None)
        return subprocess.run(sys.argv[1:], env=env, check=False).returncode


if __name__ == "__main__":
    sys.exit(main())
