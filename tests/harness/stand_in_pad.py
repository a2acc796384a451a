"""Pads that are not there, given to the game by the test: the state of up to
four pads, written to a file that a stand-in for the system's pad library
inside the game reads (fixtures/stand_in_pad.h says the format and
which stand-ins read it). The file is named by SHIP_TEST_PADS in the game's
environment, and is replaced whole on every change, so the game never reads
half of one."""

import os
import tempfile

VARIABLE = "SHIP_TEST_PADS"

# Button bits, as the file has them.
UP, DOWN, LEFT, RIGHT = 0x1, 0x2, 0x4, 0x8
SOUTH, EAST = 0x1000, 0x2000
BUTTONS = {"up": UP, "down": DOWN, "left": LEFT, "right": RIGHT, "south": SOUTH, "east": EAST}

STICK_FULL = 32767
STICK_HALF = 16384  # exactly half-way: not yet pushed
TRIGGER_FULL = 255


class StandInPads:
    """The pads, all pulled out at first. `environment()` is what the game
    must be started with to see them."""

    def __init__(self, folder=None):
        self._own = None
        if folder is None:
            self._own = tempfile.TemporaryDirectory(prefix="ship-pads-")
            folder = self._own.name
        self.path = os.path.join(folder, "pads.txt")
        self.pads = {}
        self._write()

    def environment(self, base=None):
        env = dict(os.environ if base is None else base)
        env[VARIABLE] = self.path
        return env

    def plug_in(self, slot=0):
        self.pads[slot] = {"buttons": set(), "lx": 0, "ly": 0, "rt": 0}
        self._write()

    def pull_out(self, slot=0):
        del self.pads[slot]
        self._write()

    def set(self, slot=0, *, press=(), release=(), lx=None, ly=None, rt=None):
        """Changes the pad in `slot`: buttons by name (BUTTONS) pressed and
        released, the left stick (up positive) and the right trigger."""
        pad = self.pads[slot]
        pad["buttons"] |= set(press)
        pad["buttons"] -= set(release)
        for axis, value in (("lx", lx), ("ly", ly), ("rt", rt)):
            if value is not None:
                pad[axis] = value
        self._write()

    def _write(self):
        lines = []
        for slot, pad in sorted(self.pads.items()):
            bits = sum(BUTTONS[name] for name in pad["buttons"])
            lines.append(f"{slot} {bits} {pad['lx']} {pad['ly']} {pad['rt']}\n")
        new = self.path + ".new"
        with open(new, "w", encoding="ascii") as file:
            file.writelines(lines)
        os.replace(new, self.path)

    def close(self):
        if self._own is not None:
            self._own.cleanup()
            self._own = None
