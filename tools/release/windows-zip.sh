#!/usr/bin/env bash
# The players' .zip of a Windows build: what the build installs (the three
# programs, the README and the licence), stripped, under one folder of the
# archive's own name, packed by pack_zip.py so that the same build gives the
# same bytes. tools/build-windows.sh and tools/release.sh both make it here.
#
#   tools/release/windows-zip.sh BUILD_DIR OUT.zip
#
# The archive's times are SOURCE_DATE_EPOCH, by default the date of the
# changelog's latest entry.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: windows-zip.sh BUILD_DIR OUT.zip" >&2; exit 2; }
build=$1
out=$(realpath -m "$2")
cd "$(dirname "$0")/../.."
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l packaging/debian/changelog -S Timestamp)}
export TZ=UTC LC_ALL=C.UTF-8
name=$(basename "$out" .zip)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(umask 022 && cmake --install "$build" --prefix "$scratch/$name" --strip >/dev/null)
# Debian's own python3, whatever other one comes first on PATH: the zip
# writer is the same on every machine of the release's Debian.
/usr/bin/python3 tools/release/pack_zip.py "$out" "$scratch/$name"
