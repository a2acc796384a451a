#!/usr/bin/env bash
# Lint: every C++ file of ours must be clang-format clean, and clang-tidy
# (checks in .clang-tidy) must find nothing in the files the build compiles.
# Needs the build directory that tools/test.sh configures (build/, or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
jobs=${LINT_JOBS:-2}

# Tracked files and new ones not ignored, so work not yet committed is checked too.
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
  while read -r f; do [ -e "$f" ] && echo "$f"; done)
[ ${#sources[@]} -gt 0 ] || { echo "lint: no C++ files found" >&2; exit 1; }

echo "clang-format: ${#sources[@]} files"
clang-format --dry-run -Werror "${sources[@]}"

[ -f "$build/compile_commands.json" ] || {
  echo "lint: $build/compile_commands.json is missing: configure the build first" >&2
  exit 1
}
# The translation units the build compiles from this checkout, not generated ones.
mapfile -t units < <(python3 - "$build/compile_commands.json" "$PWD" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2])
build = os.path.realpath(os.path.dirname(sys.argv[1]))
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root + os.sep) and not path.startswith(build + os.sep) and path not in seen:
        seen.add(path)
        print(os.path.relpath(path, root))
PY
)
[ ${#units[@]} -gt 0 ] || { echo "lint: no project files in $build/compile_commands.json" >&2; exit 1; }

echo "clang-tidy: ${#units[@]} files, $jobs at a time"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# -quiet keeps the output to findings; any finding is an error (.clang-tidy).
# The path-sensitive analyzer is kept to the program's own code: on the test
# and benchmark sources, built on heavy macro frameworks, it takes most of the
# time and finds little.
# The build's link-time optimisation flags are GCC's; clang only notes them.
tidy_one='
  gcc_only=--extra-arg=-Wno-ignored-optimization-argument
  case $1 in
    tests/* | bench/*) exec clang-tidy -quiet -p "$0" $gcc_only --checks=-clang-analyzer-* "$1" ;;
    *) exec clang-tidy -quiet -p "$0" $gcc_only "$1" ;;
  esac'
if ! printf '%s\0' "${units[@]}" |
  xargs -0 -n1 -P"$jobs" bash -c "$tidy_one" "$build" >"$log" 2>&1; then
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" >&2 || true
  echo "lint: clang-tidy found problems (above)" >&2
  exit 1
fi
echo "lint: clean"
