#!/usr/bin/env python3
"""Packs a folder into a .zip that is the same bytes wherever and whenever it
is made: entries in sorted order under one top folder, every time the
release's (SOURCE_DATE_EPOCH, as UTC), permissions 0644 or 0755 (whether the
file is executable) and no owners or extra fields.

    pack_zip.py OUT.zip FOLDER

The archive holds FOLDER's tree under FOLDER's own name."""

import os
import stat
import sys
import time
import zipfile


def fail(message):
    sys.exit(f"pack_zip: {message}")


def release_time():
    text = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not text.isdigit():
        fail(f"SOURCE_DATE_EPOCH must be seconds since 1970, not {text!r}")
    moment = time.gmtime(int(text))
    if moment.tm_year < 1980:
        fail("SOURCE_DATE_EPOCH is before 1980, which a .zip cannot hold")
    return moment[:6]


def entries(folder):
    """(path in the archive, path on disk, is a folder), sorted by archive path."""
    top = os.path.basename(os.path.normpath(folder))
    found = [(top + "/", folder, True)]
    for parent, folders, files in os.walk(folder):
        relative = os.path.relpath(parent, folder)
        prefix = top if relative == "." else f"{top}/{relative}"
        found += [(f"{prefix}/{name}/", os.path.join(parent, name), True) for name in folders]
        found += [(f"{prefix}/{name}", os.path.join(parent, name), False) for name in files]
    return sorted(found)


def main():
    if len(sys.argv) != 3:
        fail("usage: pack_zip.py OUT.zip FOLDER")
    out, folder = sys.argv[1:]
    if not os.path.isdir(folder):
        fail(f"{folder} is not a folder")
    when = release_time()
    with zipfile.ZipFile(out, "w") as archive:
        for name, path, is_folder in entries(folder):
            info = zipfile.ZipInfo(name, date_time=when)
            info.create_system = 3  # Unix, so that the permissions below are read
            if is_folder:
                info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10
                archive.writestr(info, b"")
                continue
            if not os.path.isfile(path) or os.path.islink(path):
                fail(f"{path} is not a plain file")
            executable = os.stat(path).st_mode & stat.S_IXUSR
            info.external_attr = (stat.S_IFREG | (0o755 if executable else 0o644)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as file:
                archive.writestr(info, file.read(), compresslevel=9)


if __name__ == "__main__":
    main()
