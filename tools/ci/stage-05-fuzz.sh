#!/usr/bin/env bash
# A short fuzz run of the replay script reader and the game behind it, built
# with clang, libFuzzer, ASan and UBSan in a build directory of its own.
# FUZZ_SECONDS sets the length (default 60). A finding leaves its input in
# build-fuzz/findings/ and fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-60}
CXX=clang++-14 cmake -S . -B build-fuzz -DSHIP_FUZZ=ON -DSHIP_BUILD_TESTS=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target ship-fuzz-replay-script
# New inputs go to a scratch corpus; the seeds in tests/ are only read.
mkdir -p build-fuzz/corpus build-fuzz/findings
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-fuzz/tests/fuzz/ship-fuzz-replay-script \
  -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -dict=tests/fuzz/replay_script.dict -artifact_prefix=build-fuzz/findings/ \
  -print_final_stats=1 build-fuzz/corpus tests/fuzz/corpus 2>build-fuzz/fuzz.log || {
  tail -n 60 build-fuzz/fuzz.log
  echo "fuzz: a finding; its input is in build-fuzz/findings/" >&2
  exit 1
}
grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^#[0-9]+ +DONE' build-fuzz/fuzz.log
