#!/usr/bin/env bash
# Installs the Debian packages that are missing for a purpose: `play` (build
# and run the game), `windows` (cross-build it for Windows and run that under
# Wine) or `test` (build everything and run the whole suite).
# Package lists live in tools/deps/: play.txt, and test*.txt for the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
purpose=${1:-play}

case "$purpose" in
  play) lists=("$here/deps/play.txt") ;;
  windows) lists=("$here/deps/play.txt" "$here/deps/test-windows.txt") ;;
  test) lists=("$here/deps/play.txt" "$here"/deps/test*.txt) ;;
  *) echo "install-deps: unknown purpose '$purpose' (play, windows or test)" >&2; exit 2 ;;
esac

wanted=$(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in $wanted; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
