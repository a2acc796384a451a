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
for stage in tools/ci/stage-*.sh; do
  [ -e "$stage" ] || continue
  echo "== $stage"
  start=$SECONDS
  bash "$stage"
  echo "== $stage took $((SECONDS - start)) s"
done
echo "All tests passed in $SECONDS s."
