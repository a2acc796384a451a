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

# What the cross build needs beyond the native one: the compiler, the .ico
# packer, and Wine to run what it makes.
cross_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 icoutils wine64)
tools/install-deps.sh play
missing=()
for pkg in "${cross_packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "build-windows: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  echo "build-windows: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The icon tool runs during the build, so it is built for this machine first
# (with the replay tool, which the Windows one is checked against).
cmake -S . -B "$build/host" -DSHIP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build/host" -j"$jobs" --target ship-icon ship-replay
icon_tool=$(find "$build/host" -name ship-icon -type f -perm -u+x -print -quit)
[ -n "$icon_tool" ] || { echo "build-windows: the icon tool was not built under $build/host" >&2; exit 1; }

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DSHIP_HOST_ICON_TOOL="$(realpath "$icon_tool")" "$@" >/dev/null
cmake --build "$build" -j"$jobs"
(cd "$build" && cpack -G ZIP >/dev/null)
echo "build-windows: $build/ship.exe, $build/ship-replay.exe, $build/ship-record.exe, $(ls "$build"/ship-*-windows-x64.zip)"
