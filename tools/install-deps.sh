#!/usr/bin/env bash
# Installs the Debian packages that are missing for a purpose: `play` (build
# and run the game), `windows` (cross-build it for Windows and run that under
# Wine), `release` (build every artifact of a release: tools/release.sh) or
# `test` (build everything and run the whole suite).
# Package lists live in tools/deps/: play.txt, release.txt, and test*.txt for
# the tests; `test` adds Debian's nodejs and npm where node or npm is missing
# (below). A package named with an architecture (libsdl2-dev:arm64) comes
# through multiarch: that architecture is added to dpkg first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
purpose=${1:-play}

case "$purpose" in
  play) lists=("$here/deps/play.txt") ;;
  windows) lists=("$here/deps/play.txt" "$here/deps/test-windows.txt") ;;
  release) lists=("$here/deps/play.txt" "$here/deps/release.txt") ;;
  test) lists=("$here/deps/play.txt" "$here"/deps/test*.txt) ;;
  *) echo "install-deps: unknown purpose '$purpose' (play, windows, release or test)" >&2; exit 2 ;;
esac

# PACKAGE[:ARCH]: whether dpkg has it installed for ARCH (by default this
# machine's own, or for all architectures). A library installed for two
# architectures through multiarch is two packages of one name.
native_arch=$(dpkg --print-architecture)
installed() {
  local name=${1%%:*} arch=${1#*:}
  [ "$arch" != "$1" ] || arch=$native_arch
  dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$name" 2>/dev/null | grep -Eqx "($arch|all) installed"
}

wanted=$(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in $wanted; do
  installed "$pkg" || missing+=("$pkg")
done

# The browser tests run on node and install their packages with npm. A node
# already on PATH is used as it is, whoever installed it; Debian's nodejs
# and npm come in only for what is not there. A nodejs package that brings
# its own npm (as the ones from nodesource do) must not get Debian's over it.
if [ "$purpose" = test ]; then
  command -v node >/dev/null || installed nodejs || missing+=(nodejs)
  if ! command -v npm >/dev/null; then
    if installed nodejs && dpkg-query -W -f='${Provides}' nodejs | grep -qw npm; then
      echo "install-deps: npm is not on PATH, and the installed nodejs package ($(dpkg-query -W -f='${Version}' nodejs)) brings its own: put its npm on PATH" >&2
      exit 1
    fi
    installed npm || missing+=(npm)
  fi
fi
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
# An architecture a missing package names that dpkg does not know yet is
# added first; the update below then reads its package lists.
known_archs=" $native_arch $(dpkg --print-foreign-architectures | tr '\n' ' ') "
for pkg in "${missing[@]}"; do
  [[ $pkg == *:* ]] || continue
  arch=${pkg##*:}
  if [[ $known_archs != *" $arch "* ]]; then
    echo "install-deps: adding the architecture $arch to dpkg (multiarch)"
    "${sudo[@]}" dpkg --add-architecture "$arch"
    known_archs+="$arch "
  fi
done
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
