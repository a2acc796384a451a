#!/usr/bin/env bash
# Plays the game in your browser: builds the site (tools/build-web.sh) and
# serves build-web/site/ on this machine only, on port 8000 or $PORT. Open
# the address it prints; Ctrl+C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8000}
tools/build-web.sh
site=${BUILD_DIR:-build-web}/site
echo "play-web: open http://localhost:$port/ in your browser (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
