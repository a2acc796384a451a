#!/usr/bin/env bash
# The Windows build: cross-built with MinGW-w64 by tools/build-windows.sh into
# build-windows/ (ship.exe, ship-replay.exe, ship-record.exe, the .zip),
# then tested under Wine: the tick across the Windows count's wraps, the
# window procedure, the replay tool and its clips byte for byte against the
# native one (build/ship-replay, or $BUILD_DIR/ship-replay), and the real-window tests
# on private X servers, the frame rate among them and the recorder's
# sessions, replayed by the native replay tool. Two Wine prefixes serve the
# whole run: build-windows/wine-prefix for the tests that open windows, which
# take it in turn, and build-windows/wine-prefix-windowless for those that
# open none, which run beside them.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${BUILD_DIR:-build}/ship-replay
[ -x "$native" ] || { echo "stage-windows: $native is missing: the native build comes first" >&2; exit 1; }
tools/build-windows.sh -DSHIP_WERROR=ON -DSHIP_BUILD_TESTS=ON \
  -DSHIP_NATIVE_REPLAY="$(realpath "$native")"

# Wine's servers and their helper processes go with the stage.
stop_wine() {
  for prefix in build-windows/wine-prefix build-windows/wine-prefix-windowless; do
    WINEPREFIX=$PWD/$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  done
}
trap stop_wine EXIT
ctest --test-dir build-windows --output-on-failure --timeout 300 -L windows -j"$(nproc)"
