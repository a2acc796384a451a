#!/usr/bin/env bash
# The whole suite: installs what the build and the tests need, builds with
# warnings as errors, runs every registered test, then every extra stage in
# tools/ci/ (each a script of its own: other builds, fuzzing, packaging).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test
# Every build of the suite, the stages' too, compiles through a compiler
# cache: a second run on the same machine compiles only what changed. The
# cache is keyed on the command line and the files' paths, so a build in
# another folder (the release's rebuild from its tarball) still compiles
# everything afresh.
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
# ON: a test package that is still missing stops the configure with its name
# (a plain configure would leave the tests out and carry on).
cmake -S . -B build -DSHIP_WERROR=ON -DSHIP_BUILD_TESTS=ON
cmake --build build -j"$(nproc)"
# Tests run side by side; a timing test is marked RUN_SERIAL and runs alone.
ctest --test-dir build --output-on-failure --timeout 300 -j"$(nproc)"
echo "== the build and its tests took $SECONDS s"
# The fuzz stage judges no time and keeps one processor busy for a minute:
# it runs beside the stages that judge none either (lint, sanitizers,
# package, benchmarks' smoke run) and is waited for before the first that
# times something, the Windows stage's frame rate.
beside=tools/ci/stage-05-fuzz.sh
timed=tools/ci/stage-60-windows.sh
beside_log=build/$(basename "$beside" .sh).log
beside_pid=
trap '[ -z "$beside_pid" ] || kill "$beside_pid" 2>/dev/null || true' EXIT
wait_beside() {
  [ -n "$beside_pid" ] || return 0
  local status=0
  wait "$beside_pid" || status=$?
  beside_pid=
  echo "== $beside (beside the stages above)"
  cat "$beside_log"
  [ "$status" -eq 0 ] || { echo "$beside failed" >&2; exit 1; }
}
for stage in tools/ci/stage-*.sh; do
  [ -e "$stage" ] || continue
  if [ "$stage" = "$beside" ]; then
    bash "$stage" >"$beside_log" 2>&1 &
    beside_pid=$!
    continue
  fi
  [[ "$stage" < "$timed" ]] || wait_beside
  echo "== $stage"
  start=$SECONDS
  bash "$stage"
  echo "== $stage took $((SECONDS - start)) s"
done
wait_beside
echo "All tests passed in $SECONDS s."
