#!/usr/bin/env bash
# Releases (tools/release.sh), checked three ways:
#
# 1. The release from the builds the suite has made already: build/ (or
#    $BUILD_DIR), build-windows/ and build-web/ are packed as they are; only
#    the arm64 cross build is new (build-release/arm64).
# 2. The same release again from its own source archive, unpacked in another
#    folder (build-release/again/) and built from nothing there, at a later
#    time: every artifact must be the same bytes as the first run's. When one
#    is not, diffoscope names the first difference.
# 3. The arm64 package as far as this machine can: its control file, the
#    same files as the amd64 package, lintian, its ship-replay under
#    qemu-aarch64 printing what the amd64 one prints for every golden script,
#    and its game under qemu on a virtual X server showing the ship (the
#    real-window test of the first picture, tests/e2e/test_window.py).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
native=${BUILD_DIR:-build}
for folder in "$native" build-windows build-web; do
  [ -f "$folder/CMakeCache.txt" ] || { echo "stage-release: $folder is missing: the suite's builds come first" >&2; exit 1; }
done
tools/install-deps.sh release
python=/usr/bin/python3
again=$root/build-release/again
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "stage-release: $*" >&2
  exit 1
}
seconds() { echo "$((SECONDS - $1)) s"; }

echo "== release from the suite's builds"
start=$SECONDS
AMD64_BUILD=$native WINDOWS_BUILD=build-windows WEB_BUILD=build-web tools/release.sh >"$scratch/first.log" 2>&1 ||
  { cat "$scratch/first.log" >&2; fail "tools/release.sh failed"; }
echo "took $(seconds "$start")"
cat dist/SHA256SUMS
# shellcheck source=/dev/null
version=$(. "$native/package-facts.sh" && echo "$version")
tarball=dist/ship-$version.tar.gz
[ -f "$tarball" ] || fail "$tarball is missing"

echo "== the same release from its source archive, in $again"
start=$SECONDS
rm -rf "$again"
mkdir -p "$again"
tar -xzf "$tarball" -C "$again"
# Compiled afresh, past the compiler cache: the point is what the compilers
# make of the tarball in another folder, not what an earlier run kept.
(cd "$again/ship-$version" && CCACHE_DISABLE=1 tools/release.sh) >"$scratch/again.log" 2>&1 ||
  { cat "$scratch/again.log" >&2; fail "tools/release.sh from the source archive failed"; }
echo "took $(seconds "$start")"
differ=()
while read -r _ name; do
  cmp -s "dist/$name" "$again/ship-$version/dist/$name" || differ+=("$name")
done <dist/SHA256SUMS
cmp -s dist/SHA256SUMS "$again/ship-$version/dist/SHA256SUMS" || differ+=(SHA256SUMS)
if [ ${#differ[@]} -gt 0 ]; then
  for name in "${differ[@]}"; do
    [ "$name" = SHA256SUMS ] && continue
    echo "-- diffoscope $name (first run, second run)"
    diffoscope --text - "dist/$name" "$again/ship-$version/dist/$name" | head -n 60 || true
  done
  fail "two builds of the same source differ: ${differ[*]}"
fi
echo "the second run's files are the first run's, byte for byte"

echo "== the arm64 package"
arm_deb=dist/ship_${version}_arm64.deb
amd_deb=dist/ship_${version}_amd64.deb
[ "$(dpkg-deb -f "$arm_deb" Package)" = ship ] || fail "the arm64 package is not named ship"
[ "$(dpkg-deb -f "$arm_deb" Version)" = "$version" ] || fail "the arm64 package's version is not $version"
[ "$(dpkg-deb -f "$arm_deb" Architecture)" = arm64 ] ||
  fail "the arm64 package's architecture is $(dpkg-deb -f "$arm_deb" Architecture)"
depends=$(dpkg-deb -f "$arm_deb" Depends)
echo "Depends: $depends"
grep -Eq '(^|, )libsdl2-2\.0-0( |,|$)' <<<"$depends" || fail "the arm64 package does not depend on libsdl2-2.0-0"
grep -Eq '(^|, )libgif7( |,|$)' <<<"$depends" || fail "the arm64 package does not depend on libgif7 (its ship-replay has no --gif)"
# The same files with the same permissions and owners as the amd64 package.
listing() { dpkg-deb -c "$1" | awk '{print $1, $2, $6}'; }
diff <(listing "$amd_deb") <(listing "$arm_deb") ||
  fail "the arm64 package holds other files than the amd64 one (diff above: < amd64, > arm64)"
dpkg-deb -x "$arm_deb" "$scratch/arm64"
dpkg-deb -x "$amd_deb" "$scratch/amd64"
# Everything but the programs is the same bytes: the icons, drawn by the
# build machine's ship-icon, the manual pages, the desktop files.
diff -r "$scratch/amd64/usr/share" "$scratch/arm64/usr/share" ||
  fail "the arm64 package's /usr/share differs from the amd64 one's"
for program in "$scratch"/arm64/usr/games/*; do
  file -b "$program" | grep -q 'ELF 64-bit LSB .*ARM aarch64' || fail "$program is not an arm64 program: $(file -b "$program")"
done
lintian --allow-root --fail-on error,warning "$arm_deb" || fail "lintian found problems in the arm64 package (above)"

echo "== the arm64 ship-replay under qemu-aarch64 against the amd64 one"
qemu=$(command -v qemu-aarch64) || fail "qemu-aarch64 is missing (package qemu-user)"
for script in tests/golden/*.script; do
  "$qemu" "$scratch/arm64/usr/games/ship-replay" --shots --draw <"$script" >"$scratch/arm64.out" ||
    fail "the arm64 ship-replay failed on $script"
  "$scratch/amd64/usr/games/ship-replay" --shots --draw <"$script" >"$scratch/amd64.out"
  cmp -s "$scratch/arm64.out" "$scratch/amd64.out" || {
    diff "$scratch/amd64.out" "$scratch/arm64.out" | head -n 20
    fail "the arm64 ship-replay prints other lines than the amd64 one for $script (diff above: < amd64, > arm64)"
  }
  echo "$(basename "$script"): $(grep -c '^frame ' "$scratch/arm64.out") frames, the same"
done

echo "== the arm64 game under qemu-aarch64 on a virtual display"
(cd tests/e2e && PYTHONPATH=$root/tests PYTHONDONTWRITEBYTECODE=1 \
  SHIP_GAME="'$qemu' '$scratch/arm64/usr/games/ship'" "$python" -m unittest -v test_window) ||
  fail "the arm64 game under qemu did not show its window and the ship (above)"
echo "stage-release: all checks passed"
