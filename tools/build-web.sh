#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (or $BUILD_DIR): the site
# in build-web/site/ (index.html, ship.js, ship.wasm, the web app manifest,
# its icons and the service worker; any static file server can serve it)
# and the replay tool for node, build-web/ship-replay.js. The icon tool is
# built for this machine in build-web/host/ first.
# Installs Emscripten first when it is missing. Extra arguments go to the
# CMake configure step (e.g. -DSHIP_BUILD_TESTS=OFF).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-web}

# Emscripten, terser, which makes the pages' scripts smaller, and
# dpkg-source, which unpacks giflib's source (below).
missing=()
command -v emcmake >/dev/null || missing+=(emscripten)
command -v terser >/dev/null || missing+=(terser)
command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "build-web: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten runs its JavaScript tools on node, which does not look
# in Debian's own folder of node modules (acorn lives there).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Emscripten's libraries come ready-built in its cache, which it also wants
# to write to (a lock file, anything it lacks). When that is not writable
# (not root), a cache in the build folder links to the ready-built ones.
system_cache=/usr/share/emscripten/cache
if [ -z "${EM_CACHE:-}" ] && [ ! -w "$system_cache" ]; then
  mkdir -p "$build/em-cache"
  cp -rsn "$system_cache/." "$build/em-cache/"
  export EM_CACHE=$PWD/$build/em-cache
fi

# The site's icons are drawn during the build by the icon tool, which runs
# here, so it is built for this machine first, with the native build's
# packages (installed when missing; libgif-dev names giflib's version).
tools/install-deps.sh play
cmake -S . -B "$build/host" -DSHIP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build/host" -j"$(nproc)" --target ship-icon
icon_tool=$(realpath -m "$build/host/ship-icon")
[ -x "$icon_tool" ] || { echo "build-web: the icon tool was not built as $icon_tool" >&2; exit 1; }

# The clips' giflib has no package for the browser: it is built from
# Debian's source of the version the native build links, fetched through
# apt once into the build folder.
giflib=$(tools/giflib-source.sh "$build/giflib")

emcmake cmake -S . -B "$build" -DSHIP_WERROR=ON -DSHIP_HOST_ICON_TOOL="$icon_tool" \
  -DSHIP_GIFLIB_SOURCE="$giflib" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
echo "build-web: the site is in $build/site/; tools/play-web.sh serves it"
