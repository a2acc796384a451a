#!/usr/bin/env bash
# The README's three commands on a stock Debian 12, as a new user runs them:
# a fresh bookworm made with debootstrap in CHROOT_DIR (default
# /var/tmp/ship-bare-debian), a `git archive` of HEAD unpacked in it, and, as
# root inside it:
#
#   1. tools/play.sh with no display: it installs the game's packages
#      (tools/deps/play.txt), builds, and the game says in one line that
#      there is no display; then again on a virtual display of this machine,
#      where the game's window must appear;
#   2. the plain build, `cmake -S . -B build && cmake --build build`, with
#      only those packages: it builds the game and leaves the tests out with
#      one line;
#   3. tools/test.sh: installs the tests' packages and runs the whole suite.
#
# The installs are timed and their downloads measured, for the README. It
# takes an hour or more on two cores and about 6 GB; it is not part of
# tools/test.sh. The suite's timings want the machine to themselves: on a
# busy one, rerun a failed timing test alone in the chroot (KEEP=1).
# Needs root, debootstrap, Xvfb and xdotool here, and the network (Debian's
# mirror, and npm's registry for the browser tests).
#
#   tools/check-bare-debian.sh [CHROOT_DIR]
#
# KEEP=1 leaves the chroot in place afterwards (it is unmounted either way);
# MIRROR picks another Debian mirror.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
root=${1:-/var/tmp/ship-bare-debian}
mirror=${MIRROR:-http://deb.debian.org/debian}
log_dir=$root.logs

fail() {
  echo "check-bare-debian: $*" >&2
  exit 1
}
# shellcheck source=tools/ci/virtual_display.sh
. tools/ci/virtual_display.sh
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap and chroot)"
for tool in debootstrap Xvfb xdotool git; do
  command -v "$tool" >/dev/null || fail "$tool is missing here"
done
[ ! -e "$root" ] || fail "$root exists already: remove it, or name another folder"

mounts=()
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount -l "${mounts[i]}" 2>/dev/null || true
  done
  if [ -z "${KEEP:-}" ] && [ -d "$root" ]; then
    # Only once nothing is mounted in it any more.
    if ! grep -q " $root/" /proc/mounts; then rm -rf --one-file-system "$root"; fi
  fi
}
trap cleanup EXIT
bind() {  # HOST_PATH [CHROOT_PATH]: mounts the one over the other
  local target=$root${2:-$1}
  mkdir -p "$target"
  mount --bind "$1" "$target"
  mounts+=("$target")
}
in_root() {  # COMMAND: runs a shell command as root in the chroot, in the sources
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${extra_env[@]}" \
    /bin/bash -c "cd /root/ship && $1"
}
minutes() {  # SECONDS
  printf '%d min %02d s' $(($1 / 60)) $(($1 % 60))
}
cache_kib() {  # the size of the chroot's downloaded packages
  du -sk "$root/var/cache/apt/archives" | cut -f1
}
extra_env=()
mkdir -p "$log_dir"

echo "== debootstrap bookworm into $root (log: $log_dir/debootstrap.log)"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$log_dir/debootstrap.log" 2>&1 ||
  fail "debootstrap failed (see $log_dir/debootstrap.log)"
# A stock installation's sources: the release, its updates and security.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Certificate authorities this machine trusts beyond Debian's (a network
# whose proxy inspects TLS has one), for npm's downloads over https; Debian's
# ca-certificates, installed with npm, takes them in.
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
for path in /proc /sys /dev /dev/pts /dev/shm; do bind "$path"; done

mkdir -p "$root/root/ship"
git archive --format=tar HEAD | tar -x -C "$root/root/ship"

echo "== 1. tools/play.sh, no display (log: $log_dir/play.log)"
start=$SECONDS
in_root 'tools/install-deps.sh play' >"$log_dir/play-install.log" 2>&1 ||
  fail "installing the play packages failed (see $log_dir/play-install.log)"
play_install=$((SECONDS - start))
play_kib=$(cache_kib)
echo "   the game's packages installed in $(minutes "$play_install"), $((play_kib / 1024)) MB downloaded"
set +e
in_root 'tools/play.sh' >"$log_dir/play.log" 2>&1
status=$?
set -e
message='ship: cannot open the game window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)'
[ "$status" -eq 1 ] || fail "tools/play.sh ended with $status, not 1 (see $log_dir/play.log)"
[ "$(tail -n1 "$log_dir/play.log")" = "$message" ] ||
  fail "tools/play.sh did not end with the no-display line (see $log_dir/play.log)"
echo "   built; the game said: $message"

echo "== 1. tools/play.sh on a virtual display of this machine"
start_virtual_display "$log_dir"
bind /tmp/.X11-unix
extra_env=(DISPLAY="$display")
in_root 'timeout 20 tools/play.sh' >"$log_dir/play-display.log" 2>&1 &
play_pid=$!
window=$(DISPLAY=$display timeout 15 xdotool search --sync --onlyvisible --name '^Arrow keys move, CTRL key fires$' |
  head -n1) || true
set +e
wait "$play_pid"
status=$?
set -e
extra_env=()
umount -l "$root/tmp/.X11-unix" && unset 'mounts[-1]'
kill "$xvfb_pid" && xvfb_pid=
[ -n "$window" ] || fail "no game window appeared on $display (see $log_dir/play-display.log)"
[ "$status" -eq 124 ] || fail "the game ended by itself with $status before it was stopped (see $log_dir/play-display.log)"
echo "   the game's window appeared and the game ran until it was stopped"

echo "== 2. the plain build with the play packages only (log: $log_dir/plain.log)"
in_root 'cmake -S . -B build-plain && cmake --build build-plain -j"$(nproc)"' >"$log_dir/plain.log" 2>&1 ||
  fail "the plain build failed (see $log_dir/plain.log)"
grep '^-- Tests left out' "$log_dir/plain.log" || fail "the plain configure did not say the tests are left out"
for program in ship ship-replay ship-record; do
  [ -x "$root/root/ship/build-plain/$program" ] || fail "the plain build made no $program"
done
echo "   built ship, ship-replay and ship-record"

echo "== 3. tools/test.sh (log: $log_dir/test.log)"
start=$SECONDS
in_root 'tools/install-deps.sh test' >"$log_dir/test-install.log" 2>&1 ||
  fail "installing the test packages failed (see $log_dir/test-install.log)"
test_install=$((SECONDS - start))
test_kib=$(($(cache_kib) - play_kib))
echo "   the tests' packages installed in $(minutes "$test_install"), $((test_kib / 1024)) MB downloaded"
start=$SECONDS
in_root 'tools/test.sh' >"$log_dir/test.log" 2>&1 || {
  tail -n 40 "$log_dir/test.log"
  fail "tools/test.sh failed (see $log_dir/test.log)"
}
suite=$((SECONDS - start))
tail -n1 "$log_dir/test.log"

echo "== on a bare Debian 12"
echo "the game's packages: $(minutes "$play_install"), $((play_kib / 1024)) MB downloaded"
echo "the tests' packages, after those: $(minutes "$test_install"), $((test_kib / 1024)) MB downloaded"
echo "the system with both: $(du -sh --exclude=root/ship --exclude=var/cache/apt --one-file-system "$root" | cut -f1)"
echo "the suite after its installs: $(minutes "$suite")"
echo "check-bare-debian: all three commands passed"
