#!/usr/bin/env bash
# Quick start: installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh play
cmake -S . -B build -DSHIP_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target ship
exec build/ship
