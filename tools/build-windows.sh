#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows with MinGW-w64, into build-windows/
# (or $WINDOWS_BUILD_DIR): ship.exe, ship-replay.exe, ship-record.exe and the
# .zip for players, ship-<version>-windows-x64.zip. Installs what is missing
# first (apt-get, with sudo when not root). Extra arguments go to the cross
# build's CMake configuration, e.g. -DSHIP_BUILD_TESTS=ON for the tests that
# run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${WINDOWS_BUILD_DIR:-build-windows}
jobs=$(nproc)

# The native build's packages, and what the cross build needs beyond them:
# the compiler, the .ico packer, and Wine to run what it makes.
tools/install-deps.sh windows

# The icon tool runs during the build, so it is built for this machine first
# (with the replay tool, which the Windows one is checked against).
cmake -S . -B "$build/host" -DSHIP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build/host" -j"$jobs" --target ship-icon ship-replay
icon_tool=$(find "$build/host" -name ship-icon -type f -perm -u+x -print -quit)
[ -n "$icon_tool" ] || { echo "build-windows: the icon tool was not built under $build/host" >&2; exit 1; }

# The clips' giflib has no MinGW package: it is built from Debian's source
# of the version the native build links, fetched through apt once into the
# build folder, as for the browser.
giflib=$(tools/giflib-source.sh "$build/giflib")

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DSHIP_HOST_ICON_TOOL="$(realpath "$icon_tool")" -DSHIP_GIFLIB_SOURCE="$giflib" "$@" >/dev/null
cmake --build "$build" -j"$jobs"
zip=$(sed -n 's/^SHIP_WINDOWS_ZIP:INTERNAL=//p' "$build/CMakeCache.txt")
tools/release/windows-zip.sh "$build" "$zip"
echo "build-windows: $build/ship.exe, $build/ship-replay.exe, $build/ship-record.exe, $(ls "$build"/ship-*-windows-x64.zip)"
