#!/usr/bin/env bash
# The unit, replay and reliability suites again, built with AddressSanitizer
# and UndefinedBehaviorSanitizer in a build directory of their own. Any
# memory error, leak or undefined behaviour (signed overflow included) fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
cmake -S . -B build-asan -DSHIP_SANITIZE=ON -DSHIP_WERROR=ON -DSHIP_BUILD_TESTS=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The display libraries keep a few allocations of their own until exit; the
# suppressions name only those libraries, never our code.
export LSAN_OPTIONS=suppressions=$root/tests/reliability/lsan-library-internals.supp:print_suppressions=0
# The real-window tests of tests/e2e stay with the plain build: among them
# is the frame rate, a timing the checked build cannot meet.
ctest --test-dir build-asan/tests --output-on-failure --timeout 300 -j"$(nproc)" -E '^e2e\.'
