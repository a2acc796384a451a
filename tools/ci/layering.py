#!/usr/bin/env python3
"""The include table: which folder's C++ may include which.

Every C++ file of the tree belongs to the deepest folder of the table that
holds it; each of its project includes ("folder/file.h") must name a file
of a folder its own folder may include, and the system headers of SDL,
Win32 and Emscripten appear only where the table says. HACKING.md shows the
same table; change both together.

    layering.py [ROOT]    checks the tree at ROOT (default: the source tree)

Prints one line for each include against the table and exits 1 if there is
any, 0 if none.
"""
import os
import re
import sys

# Folder -> the folders its files may include (its own always included).
# Tests and benchmarks stand on everything but the developer scripts; a
# backend's tests alone may include that backend.
PRODUCT = ["game/", "platform/", "session/", "programs/", "fixtures/"]
MAY_INCLUDE = {
    "game/": [],
    "platform/": ["game/"],
    "platform/sdl/": ["game/", "platform/"],
    "platform/win32/": ["game/", "platform/"],
    "platform/web/": ["game/", "platform/"],
    "session/": ["game/", "platform/"],
    "programs/": ["game/", "platform/", "session/"],
    "site/": ["game/", "platform/", "platform/web/", "session/"],
    "fixtures/": ["game/", "platform/", "session/"],
    "tests/": PRODUCT,
    "tests/sdl/": PRODUCT + ["tests/", "platform/sdl/"],
    "tests/windows/": PRODUCT + ["tests/", "platform/win32/"],
    "tests/web/": PRODUCT + ["tests/", "platform/web/", "site/"],
    "bench/": PRODUCT,
    "bench/web/": PRODUCT + ["bench/"],
    "tools/": None,  # the developer's scripts: no C++ at all
    "packaging/": None,
}

# System headers that belong to one system, and the folders that may use them.
SYSTEMS = [
    (re.compile(r"SDL"), "SDL", ["platform/sdl/", "tests/sdl/"]),
    (re.compile(r"[Ww]indows\.h$|^(xinput|windowsx|shellscalingapi)\.h$", re.I), "Win32",
     ["platform/win32/", "tests/windows/"]),
    (re.compile(r"^emscripten"), "Emscripten", ["platform/web/", "tests/web/"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SKIP_DIRS = re.compile(r"^(build.*|\..+|node_modules)$")


def folder_of(path):
    """The deepest folder of the table that holds PATH, or None."""
    best = None
    for folder in MAY_INCLUDE:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def check(root):
    problems = []
    for directory, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not SKIP_DIRS.match(d))
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.relpath(os.path.join(directory, name), root)
            own = folder_of(path)
            if own is None:
                problems.append(f"{path}: C++ outside the table's folders")
                continue
            allowed = MAY_INCLUDE[own]
            if allowed is None:
                problems.append(f"{path}: {own} holds no C++")
                continue
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, header = match.groups()
                    where = f"{path}:{number} includes {header}"
                    for pattern, system, owners in SYSTEMS:
                        if pattern.search(header) and own not in owners:
                            problems.append(f"{where}: {system} belongs in "
                                            f"{' and '.join(owners)} only")
                    if kind != '"':
                        continue
                    target = folder_of(header)
                    if target is None or target == own:
                        continue
                    if target not in allowed:
                        may = ", ".join(allowed) if allowed else "nothing outside itself"
                        problems.append(f"{where}: {own} may include {may}")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../..")
    problems = check(os.path.realpath(root))
    for problem in problems:
        print(f"layering: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
