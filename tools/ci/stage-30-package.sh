#!/usr/bin/env bash
# Packaging: a plain `cmake --install` into a home directory lays out a tree
# whose programs and desktop entry work from there; `cpack -G DEB` packs the
# Debian layout (programs in /usr/games) with the right dependencies, and
# lintian finds nothing wrong with it; the game installed from the .deb opens
# its window (with the ship as its icon) on a display of its own and closes
# cleanly. Needs the build directory that tools/test.sh builds (build/, or
# $BUILD_DIR).
#
# On CI (CI=true, as root, on a throwaway machine) the .deb is installed for
# real with dpkg -i and removed again; elsewhere it is unpacked into a scratch
# directory, so running the suite never changes the system.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${BUILD_DIR:-build}" && pwd)
# Debian's own python3: the png module (python3-png) is installed for it, not
# for another python3 that may come first on PATH.
python=/usr/bin/python3

# What the build installs (version, app_id, programs, icon_sizes, man_pages,
# completions), as packaging/CMakeLists.txt wrote it down.
facts=$build/package-facts.sh
[ -f "$facts" ] || { echo "package: $facts is missing: configure the build first" >&2; exit 1; }
# shellcheck source=/dev/null
. "$facts"
caption='Arrow keys move, CTRL key fires'
# Debian's default PATH for a user's session, with /usr/games on it.
debian_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

# What every installation holds under its share/, and what each layout adds.
shared_files=(
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/doc/ship/copyright
)
for size in "${icon_sizes[@]}"; do
  shared_files+=("share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for page in "${man_pages[@]}"; do
  shared_files+=("share/man/$page")
done
for completion in "${completions[@]}"; do
  shared_files+=("share/$completion")
done
home_files=("${shared_files[@]}")
deb_files=(usr/share/doc/ship/changelog.gz)
for f in "${shared_files[@]}"; do deb_files+=("usr/$f"); done
for program in "${programs[@]}"; do
  home_files+=("bin/$program")
  deb_files+=("usr/games/$program")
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
# shellcheck source=tools/ci/virtual_display.sh
. tools/ci/virtual_display.sh

# The installation under PREFIX (a prefix such as ~/.local, or ROOT/usr) has
# every file it should, a valid desktop entry and manual pages that read.
# PROGRAMS_DIR is where its programs are; PATH_LIST is the PATH a desktop
# session there has, on which the desktop entry's command must find the game.
check_install() {
  local prefix=$1 programs_dir=$2 path_list=$3 program completion
  local desktop=$prefix/share/applications/$app_id.desktop
  desktop-file-validate "$desktop" || fail "desktop entry does not validate"
  grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry's icon is not $app_id"
  grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "desktop entry's categories"
  local command
  command=$(sed -n 's/^Exec=//p' "$desktop")
  [ "$(PATH=$path_list command -v "$command")" = "$programs_dir/ship" ] ||
    fail "the desktop entry's command '$command' does not find $programs_dir/ship on PATH=$path_list"
  for program in "${programs[@]}"; do
    [ -x "$programs_dir/$program" ] || fail "$programs_dir/$program is not executable"
    file -b "$programs_dir/$program" | grep -q '^ELF' || fail "$programs_dir/$program is not a program"
  done
  # Every program has its page, in section 6 (games), and every page reads.
  for program in "${programs[@]}"; do
    [[ " ${man_pages[*]} " == *" man6/$program.6.gz "* ]] || fail "$program has no manual page in section 6"
  done
  for page in "${man_pages[@]}"; do
    MANWIDTH=80 man -l "$prefix/share/man/$page" | grep -q "^NAME" || fail "the manual page $page does not read"
  done
  for size in "${icon_sizes[@]}"; do
    file -b "$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png" |
      grep -q "^PNG image data, $size x $size," || fail "the ${size}x$size icon is not a $size x $size PNG"
  done
  # The installed replay tool plays a session.
  printf 'wait 25\ndown 17\nwait 25\n' | "$programs_dir/ship-replay" --shots >"$scratch/replay.out" ||
    fail "the installed ship-replay failed"
  grep -q '^shot 0 ' "$scratch/replay.out" || fail "the installed ship-replay printed no shot"
  # and makes a clip of it.
  printf 'wait 25\ndown 17\nwait 25\n' | "$programs_dir/ship-replay" --gif "$scratch/clip.gif" >/dev/null ||
    fail "the installed ship-replay made no clip"
  [ "$(head -c 6 "$scratch/clip.gif")" = GIF89a ] || fail "the installed ship-replay's clip is not a GIF"
  # Each completion, sourced as bash-completion would, completes its program.
  for completion in "${completions[@]}"; do
    program=${completion##*/}
    bash -c 'source "$1" && complete -p "$2"' bash "$prefix/share/$completion" "$program" >/dev/null ||
      fail "$prefix/share/$completion does not complete $program"
  done
}

# Exactly the files listed: nothing missing, nothing a dependency's install
# rules might add. LIST_NAME names one of the arrays above.
check_file_list() {
  local what=$1 list_name=$2
  local -n wanted=$list_name
  diff <(printf '%s\n' "${wanted[@]}" | sort) - ||
    fail "$what holds other files than expected (diff above: < missing, > extra)"
}

echo "== cmake --install into a home directory's ~/.local"
home=$scratch/home
cmake --install "$build" --prefix "$home/.local" >/dev/null
(cd "$home/.local" && find . -type f -printf '%P\n' | sort) | check_file_list "$home/.local" home_files
check_install "$home/.local" "$home/.local/bin" "$home/.local/bin:/usr/bin:/bin"
# man finds the pages beside the programs on PATH.
for program in "${programs[@]}"; do
  page=$(env -u MANPATH PATH="$home/.local/bin:/usr/bin:/bin" man -w "$program" 2>&1) || true
  [ "$page" = "$home/.local/share/man/man6/$program.6.gz" ] ||
    fail "man does not find the installed page of $program: $page"
done

echo "== cpack -G DEB"
rm -f "$build"/ship_*.deb
(cd "$build" && cpack -G DEB) >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$build"/ship_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single ship_*.deb"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = ship ] || fail "package name is not ship"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
changelog_version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "packaging/debian/changelog's latest entry is $changelog_version, the package is $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -Eq '(^|, )libsdl2-2\.0-0( |,|$)' <<<"$depends" || fail "the package does not depend on libsdl2-2.0-0"
# ship-replay --gif writes its clips through giflib.
grep -Eq '(^|, )libgif7( |,|$)' <<<"$depends" || fail "the package does not depend on libgif7"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | sort |
  check_file_list "the package" deb_files

echo "== lintian"
# Errors and warnings fail; the package carries no overrides.
lintian --allow-root --fail-on error,warning "$deb" || fail "lintian found problems (above)"

echo "== dpkg-deb -x"
dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
check_install "$root/usr" "$root/usr/games" "${debian_path//\/usr/$root/usr}"
# --strict: warnings fail too, among them a launchable that names no
# installed desktop entry.
appstreamcli validate --no-net --strict "$root/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "metainfo does not validate"
appstreamcli validate-tree --no-net --strict "$root" >/dev/null || fail "installed tree does not validate"
# The metainfo's newest release is the package's version.
release=$("$python" -c 'import sys, xml.etree.ElementTree as t
print(t.parse(sys.argv[1]).find("releases/release").get("version"))' \
  "$root/usr/share/metainfo/$app_id.metainfo.xml")
[ "$release" = "$version" ] || fail "metainfo's latest release is $release, the package is $version"
# Every dependency is a real package, present here for the package's
# architecture (a machine with arm64 libraries through multiarch has two
# packages of each such name).
deb_arch=$(dpkg-deb -f "$deb" Architecture)
for dep in $(tr ',' '\n' <<<"$depends" | sed -e 's/(.*)//' -e 's/|.*//'); do
  dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$dep" 2>/dev/null |
    grep -Eqx "($deb_arch|all) installed" || fail "dependency $dep is not an installed package"
done

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ] && ! dpkg-query -W ship >/dev/null 2>&1; then
  echo "== dpkg -i (CI)"
  installed_for_real=yes
  dpkg -i "$deb" >/dev/null
  for f in "${deb_files[@]}"; do
    dpkg -S "/$f" >/dev/null || fail "dpkg does not list /$f as installed"
  done
  root=
  check_install /usr /usr/games "$debian_path"
fi
# The game as the desktop entry starts it: its command, found on the session's PATH.
game=$(PATH=${debian_path//\/usr/$root/usr} command -v ship)

echo "== the installed game without a display"
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" 2>&1 >/dev/null)
status=$?
set -e
[ $status -eq 1 ] || fail "without a display the game exited with $status, not 1"
[ "$message" = "ship: cannot open the game window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" ] ||
  fail "without a display the game said: $message"

echo "== the installed game on a virtual display"
start_virtual_display "$scratch"
export DISPLAY=$display
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

"$game" 2>"$scratch/game.err" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1) ||
  fail "no visible window with the caption within 20 s: $(cat "$scratch/game.err")"
echo "window $window: $(xdotool getwindowname "$window")"

# The window's icon is the 64x64 ship, pixel for pixel the installed bitmap.
xprop -id "$window" -notype -f _NET_WM_ICON 32c ' $0+' _NET_WM_ICON >"$scratch/icon.txt"
if ! "$python" - "$scratch/icon.txt" "$root/usr/share/icons/hicolor/64x64/apps/$app_id.png" <<'PY'; then
import sys
import png
text = open(sys.argv[1]).read().split(None, 1)
values = [int(v) for v in text[1].split(",")] if len(text) == 2 and "," in text[1] else []
if values[:2] != [64, 64]:
    sys.exit(f"the window's icon is not 64x64: {' '.join(text)[:80]}")
with open(sys.argv[2], "rb") as file:
    width, height, rows, _ = png.Reader(file=file).asRGBA8()
    expected = [
        (row[i + 3] << 24) | (row[i] << 16) | (row[i + 1] << 8) | row[i + 2]
        for row in rows
        for i in range(0, len(row), 4)
    ]
if (width, height) != (64, 64) or values[2 : 2 + 64 * 64] != expected:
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
