#!/usr/bin/env bash
# Packaging: `cmake --install` lays out a valid tree, `cpack -G DEB` packs it
# with the right dependencies, and the game installed from the .deb opens its
# window (with the ship as its icon) on a display of its own and closes cleanly.
# Needs the build directory that tools/test.sh builds (build/, or $BUILD_DIR).
#
# On CI (CI=true, as root, on a throwaway machine) the .deb is installed for
# real with dpkg -i and removed again; elsewhere it is unpacked into a scratch
# directory, so running the suite never changes the system.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${BUILD_DIR:-build}" && pwd)

app_id=org.example.ship
caption='Arrow keys move, CTRL key fires'
icon_sizes=(48 64 128)
expected_files=(
  usr/bin/ship
  usr/share/applications/$app_id.desktop
  usr/share/metainfo/$app_id.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/$app_id.svg
  usr/share/doc/ship/copyright
)
for size in "${icon_sizes[@]}"; do
  expected_files+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done

scratch=$(mktemp -d)
xvfb_pid=
game_pid=
installed_for_real=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$installed_for_real" ] && dpkg -r ship >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "package: $*" >&2
  exit 1
}

# The tree under ROOT (a root directory: ROOT/usr/...) holds a complete,
# valid installation: files, desktop entry, metainfo, icons.
check_tree() {
  local root=$1 f
  for f in "${expected_files[@]}"; do
    [ -f "$root/$f" ] || fail "missing in $root: $f"
  done
  [ -x "$root/usr/bin/ship" ] || fail "$root/usr/bin/ship is not executable"
  local desktop=$root/usr/share/applications/$app_id.desktop
  desktop-file-validate "$desktop" || fail "desktop entry does not validate"
  grep -qx 'Exec=ship' "$desktop" || fail "desktop entry does not start ship"
  grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry's icon is not $app_id"
  grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "desktop entry's categories"
  # --strict: warnings fail too, among them a launchable that names no
  # installed desktop entry.
  appstreamcli validate --no-net --strict "$root/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
    fail "metainfo does not validate"
  appstreamcli validate-tree --no-net --strict "$root" >/dev/null ||
    fail "installed tree does not validate"
  file -b "$root/usr/bin/ship" | grep -q '^ELF' || fail "usr/bin/ship is not an executable"
  for size in "${icon_sizes[@]}"; do
    file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" |
      grep -q "^PNG image data, $size x $size," || fail "the ${size}x$size icon is not a $size x $size PNG"
  done
}

echo "== cmake --install"
cmake --install "$build" --prefix "$scratch/prefix/usr" >/dev/null
check_tree "$scratch/prefix"

echo "== cpack -G DEB"
rm -f "$build"/ship_*.deb
(cd "$build" && cpack -G DEB) >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$build"/ship_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single ship_*.deb"
deb=${debs[0]}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Package)" = ship ] || fail "package name is not ship"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -Eq '(^|, )libsdl2-2\.0-0( |,|$)' <<<"$depends" || fail "the package does not depend on libsdl2-2.0-0"
# Exactly our files, nothing a dependency's install rules might add.
diff <(printf '%s\n' "${expected_files[@]}" | sort) \
  <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | sort) ||
  fail "the package holds other files than expected (diff above)"

echo "== dpkg-deb -x"
dpkg-deb -x "$deb" "$scratch/root"
check_tree "$scratch/root"
# The metainfo's newest release is the package's version.
release=$(python3 -c 'import sys, xml.etree.ElementTree as t
print(t.parse(sys.argv[1]).find("releases/release").get("version"))' \
  "$scratch/root/usr/share/metainfo/$app_id.metainfo.xml")
[ "$release" = "$version" ] || fail "metainfo's latest release is $release, the package is $version"
# Every dependency is a real package, present here.
for dep in $(tr ',' '\n' <<<"$depends" | sed -e 's/(.*)//' -e 's/|.*//'); do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$dep" 2>/dev/null)" = installed ] ||
    fail "dependency $dep is not an installed package"
done

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ] && ! dpkg-query -W ship >/dev/null 2>&1; then
  echo "== dpkg -i (CI)"
  installed_for_real=yes
  dpkg -i "$deb" >/dev/null
  for f in "${expected_files[@]}"; do
    dpkg -S "/$f" >/dev/null || fail "dpkg does not list /$f as installed"
  done
  root=
else
  root=$scratch/root
fi
game=$root/usr/bin/ship

echo "== the installed game without a display"
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" 2>&1 >/dev/null)
status=$?
set -e
[ $status -eq 1 ] || fail "without a display the game exited with $status, not 1"
[ "$message" = "ship: cannot open the game window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" ] ||
  fail "without a display the game said: $message"

echo "== the installed game on a virtual display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$scratch/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

"$game" 2>"$scratch/game.err" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1) ||
  fail "no visible window with the caption within 20 s: $(cat "$scratch/game.err")"
echo "window $window: $(xdotool getwindowname "$window")"

# The window's icon is the 64x64 ship, pixel for pixel the installed bitmap.
xprop -id "$window" -notype -f _NET_WM_ICON 32c ' $0+' _NET_WM_ICON >"$scratch/icon.txt"
if ! python3 - "$scratch/icon.txt" "$root/usr/share/icons/hicolor/64x64/apps/$app_id.png" <<'PY'; then
import sys
sys.path.insert(0, "packaging/tests")
from png_pixels import read_png
text = open(sys.argv[1]).read().split(None, 1)
values = [int(v) for v in text[1].split(",")] if len(text) == 2 and "," in text[1] else []
if values[:2] != [64, 64]:
    sys.exit(f"the window's icon is not 64x64: {' '.join(text)[:80]}")
width, height, rows = read_png(sys.argv[2])
expected = [(a << 24) | (r << 16) | (g << 8) | b for row in rows for r, g, b, a in row]
if values[2 : 2 + 64 * 64] != expected:
    sys.exit("the window's icon differs from the installed 64x64 icon")
PY
  fail "window icon check failed"
fi

# SDL turns SIGTERM into a quit request: the game closes its window and ends normally.
kill -TERM "$game_pid"
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end within 10 s of being asked to quit"
set +e
wait "$game_pid"
status=$?
set -e
game_pid=
[ $status -eq 0 ] || fail "the game ended with status $status: $(cat "$scratch/game.err")"
echo "package: all checks passed"
