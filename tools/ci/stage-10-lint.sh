#!/usr/bin/env bash
# Lint: every C++ file of ours must be clang-format clean and keep to the
# include table (tools/ci/layering.py), and clang-tidy (checks in .clang-tidy) must find
# nothing in the files the build compiles. Needs no version control: it runs
# the same in a clone and in an unpacked source tarball.
# Needs the build directory that tools/test.sh configures (build/, or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
jobs=${LINT_JOBS:-2}

fail() {
  echo "lint: $*" >&2
  exit 1
}

# The project's C++ files: everything under the source tree but build
# directories (build*/, wherever they are) and hidden ones such as .git.
mapfile -t sources < <(find . \( -type d \( -name 'build*' -o -name '.?*' -o -name node_modules \) -prune \) \
  -o -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n' | LC_ALL=C sort)
[ ${#sources[@]} -gt 0 ] || fail "no C++ files found"

echo "clang-format: ${#sources[@]} files"
clang-format --dry-run -Werror "${sources[@]}" || fail "clang-format: not formatted as .clang-format says (above)"

# Layering: the include table (tools/ci/layering.py, and HACKING.md).
echo "layering: the include table"
python3 tools/ci/layering.py || fail "includes against the table (above)"

[ -f "$build/compile_commands.json" ] || fail "$build/compile_commands.json is missing: configure the build first"
# The translation units the build compiles from this source tree, not
# generated ones, as run-clang-tidy's file patterns: first the program's own
# code, then the tests and benchmarks. Units that clang-tidy found clean with
# exactly what they read now are left out (tools/ci/tidy_units.py), so a
# second run checks only what changed.
unit_list=$(mktemp)
python3 tools/ci/tidy_units.py "$build" "$PWD" list >"$unit_list" ||
  fail "could not list the units to check (above)"
mapfile -t units <"$unit_list"
rm -f "$unit_list"
program=() checks=() program_keys=() check_keys=()
for unit in "${units[@]}"; do
  read -r kind key pattern <<<"$unit"
  if [ "$kind" = program ]; then
    program+=("$pattern") program_keys+=("$key")
  else
    checks+=("$pattern") check_keys+=("$key")
  fi
done

runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14) ||
  fail "run-clang-tidy is missing: install clang-tidy"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# tidy FILE_PATTERN... [-checks=...]: -quiet keeps clang-tidy's own output to
# findings, and any finding is an error (.clang-tidy), so the runner fails.
# The runner prints the command for every file it checks and asks for colour:
# only the findings are shown, in plain text. The build's link-time
# optimisation flags are GCC's: clang only notes them.
tidy() {
  "$runner" -p "$build" -quiet -j "$jobs" -extra-arg=-Wno-ignored-optimization-argument "$@" \
    >"$log" 2>&1 && return 0
  sed -E 's/\x1b\[[0-9;]*m//g' "$log" |
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^([^ ]*/)?clang-tidy(-[0-9]+)? ' >&2 || true
  fail "clang-tidy found problems (above)"
}
echo "clang-tidy: ${#program[@]} program files, ${#checks[@]} test and benchmark files to check (the rest unchanged since found clean), $jobs at a time"
[ ${#program[@]} -eq 0 ] || tidy "${program[@]}"
python3 tools/ci/tidy_units.py "$build" "$PWD" clean "${program_keys[@]}"
# The path-sensitive analyzer is kept to the program's own code: on the test
# and benchmark sources, built on heavy macro frameworks, it takes most of the
# time and finds little.
[ ${#checks[@]} -eq 0 ] || tidy -checks=-clang-analyzer-\* "${checks[@]}"
python3 tools/ci/tidy_units.py "$build" "$PWD" clean "${check_keys[@]}"
echo "lint: clean"
