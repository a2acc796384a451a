#!/usr/bin/env bash
# Takes a PNG screenshot of the game after a few scripted key presses, on a
# private virtual X server (no desktop needed):
#   tools/screenshot.sh [OUT.png]      default: docs/screenshot.png
# Needs what the real-window tests need (tools/install-deps.sh test).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshot.png}")
[ -f build/CMakeCache.txt ] || cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target ship >/dev/null
# The Python the build found with the harness's libraries in it.
python=$(sed -n 's/^SHIP_TEST_PYTHON:FILEPATH=//p' build/CMakeCache.txt)
mkdir -p "$(dirname "$out")"
SHIP_GAME=$PWD/build/ship PYTHONPATH=$PWD/tests PYTHONDONTWRITEBYTECODE=1 \
  "${python:-python3}" tests/e2e/take_screenshot.py "$out"
echo "screenshot: $out"
