#!/usr/bin/env bash
# The browser build and its tests: builds build-web/ (tools/build-web.sh),
# installs the browser tests' npm packages from their lockfile, and runs the
# web tests: the page and its keys in each browser engine (Chromium, Firefox,
# WebKit) with its security policy, ship-replay's clips as each engine
# decodes them and the viewer opening and seeking in each; the site in a
# game portal's frame (Chromium, Firefox), its pads and touch controls, the
# viewer on a phone, axe-core's audit, the sessions kept in the browser, and
# the site installed and offline in headless Chromium; its frame rate in
# each engine; and the replay tool under node against the native one that
# tools/test.sh built (build/, or $BUILD_DIR). The viewer (watch.html) is
# checked against the native ship-replay --png in headless Chromium. A
# session saved on the page is replayed by the native tool and by the
# Windows one that stage-60-windows.sh left in build-windows/, under Wine.
# Then, as a smoke test that judges no timing: the wasm frame against the
# native one, the page's processor time, the viewer on a 10-minute session
# and a short one with fire held, and its work natively and under node.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=$PWD/${BUILD_DIR:-build}
tools/build-web.sh -DSHIP_BUILD_TESTS=ON -DSHIP_NATIVE_REPLAY="$native/ship-replay" \
  -DSHIP_WINDOWS_BUILD="$PWD/${WINDOWS_BUILD_DIR:-build-windows}"
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
# Two suites at a time: each has its own browser, site server and display.
ctest --test-dir build-web --output-on-failure -j2 -E '\.frame_rate$'
# Verbose, so that the figures show, or why the machine was too busy to judge.
# Alone: timings want the machine to themselves.
ctest --test-dir build-web --verbose -R '^web\.[a-z]+\.frame_rate$'
bench/web/compare_with_native.py --native-build "$native" --rounds 1
node bench/web/page_processor_time.mjs --seconds 3
node bench/web/watch_seek_time.mjs --minutes 10 --hours 0.05 --seeks 50
"$native/ship-session-pass" tests/web/desktop_session.script
node build-web/ship-web-session-pass.js tests/web/desktop_session.script
