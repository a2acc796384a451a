#!/usr/bin/env python3
"""The translation units clang-tidy must look at, and those it found clean.

    tidy_units.py BUILD_DIR SOURCE_DIR list       one line per unit still to check:
                                                  "KIND KEY PATTERN"
    tidy_units.py BUILD_DIR SOURCE_DIR clean KEY...   records those units as clean

The units are the files of SOURCE_DIR that the build compiles (not generated
ones); KIND is `checks` for the tests and benchmarks and `program` for the
rest, and PATTERN is the file as run-clang-tidy's regular expression.

A unit is left out of the list when clang-tidy found it clean before with
exactly what it reads now: the same source after the preprocessor (the file
and every header it includes), the same compile command, the same
.clang-tidy and the same clang-tidy. Any change to one of those checks it
again. The records are empty files named by their key in
BUILD_DIR/tidy-clean/.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys


def units(build, root):
    """(path, entry) for each of the source tree's compiled files."""
    found = {}
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        for entry in json.load(f):
            path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
            if path.startswith(root + os.sep) and not path.startswith(build + os.sep):
                found[path] = entry
    return sorted(found.items())


def preprocessed(entry):
    """The unit as the compiler sees it, after the preprocessor."""
    words = shlex.split(entry["command"])
    command, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word != "-c":
            command.append(word)
    result = subprocess.run(command + ["-E", "-o", "-"], cwd=entry["directory"],
                            capture_output=True, check=False)
    # A unit that does not preprocess is checked, and clang-tidy says why.
    return result.stdout if result.returncode == 0 else None


def key(kind, entry, shared):
    text = preprocessed(entry)
    if text is None:
        return None
    digest = hashlib.sha256(shared)
    for part in (kind.encode(), entry["command"].encode(), text):
        digest.update(len(part).to_bytes(8, "little"))
        digest.update(part)
    return digest.hexdigest()


def shared_inputs(root):
    """What every unit's check depends on: the checks, the lint that runs
    them with its options, and the checker."""
    parts = []
    for name in (".clang-tidy", "tools/ci/stage-10-lint.sh"):
        with open(os.path.join(root, name), "rb") as f:
            parts.append(f.read())
    for checker in ("clang-tidy", "clang-tidy-14"):
        try:
            parts.append(subprocess.run([checker, "--version"], capture_output=True,
                                        check=False).stdout)
        except FileNotFoundError:
            parts.append(b"")
    return b"\0".join(parts)


def list_units(build, root, records):
    shared = shared_inputs(root)
    todo = []
    compiled = units(build, root)
    if not compiled:
        sys.exit(f"tidy_units: no file of {root} in {build}/compile_commands.json")
    for path, entry in compiled:
        relative = os.path.relpath(path, root)
        kind = "checks" if relative.split(os.sep)[0] in ("tests", "bench") else "program"
        todo.append((kind, path, entry))
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        keys = list(pool.map(lambda unit: key(unit[0], unit[2], shared), todo))
    for (kind, path, _), unit_key in zip(todo, keys):
        if unit_key is not None and os.path.exists(os.path.join(records, unit_key)):
            continue
        print(kind, unit_key or "-", "^" + re.escape(path) + "$")


def main():
    if len(sys.argv) < 4 or sys.argv[3] not in ("list", "clean"):
        sys.exit("usage: tidy_units.py BUILD_DIR SOURCE_DIR list | clean KEY...")
    build = os.path.realpath(sys.argv[1])
    root = os.path.realpath(sys.argv[2])
    records = os.path.join(build, "tidy-clean")
    if sys.argv[3] == "list":
        list_units(build, root, records)
        return
    os.makedirs(records, exist_ok=True)
    for unit_key in sys.argv[4:]:
        if unit_key != "-":
            open(os.path.join(records, unit_key), "wb").close()


if __name__ == "__main__":
    main()
