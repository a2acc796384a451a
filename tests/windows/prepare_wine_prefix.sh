#!/usr/bin/env bash
# Makes a Wine prefix the Windows tests run in (WINEPREFIX), once: Wine's
# first start takes a while, every later one reuses it. For programs that
# open windows, run it with a display (on_virtual_screen.py): a prefix made
# with none cannot open a window in its first windowed program.
#
# One setting differs from Wine's defaults: a window takes the keyboard when
# the X server gives it the focus (UseTakeFocus=N). By default Wine waits
# for a window manager's WM_TAKE_FOCUS message instead, which the test
# harness, focusing windows as the X server sees it, does not send.
# usage: prepare_wine_prefix.sh WINE
set -euo pipefail
wine=${1:?usage: prepare_wine_prefix.sh WINE}
: "${WINEPREFIX:?WINEPREFIX must name the prefix to prepare}"
key='HKCU\Software\Wine\X11 Driver'
if [ ! -f "$WINEPREFIX/.ship-ready" ]; then
  "$wine" wineboot --init >/dev/null 2>&1 || true
  "$wine" reg add "$key" /v UseTakeFocus /d N /f >/dev/null
  # Wine's server and desktop outlive the programs for a while; the tests
  # start from none, each on a display of its own, not on this one's.
  server=$(dirname "$wine")/wineserver
  [ -x "$server" ] || server=wineserver
  "$server" -w
  touch "$WINEPREFIX/.ship-ready"
fi
"$wine" reg query "$key" /v UseTakeFocus | grep -q 'UseTakeFocus.*N' || {
  echo "prepare_wine_prefix: $WINEPREFIX is not set up (UseTakeFocus)" >&2
  exit 1
}
