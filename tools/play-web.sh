#!/usr/bin/env bash
# Plays the game in your browser: builds the site (tools/build-web.sh) and
# serves build-web/site/ on this machine only, on port 8000 or $PORT, with
# the types and headers the site needs to install and start offline
# (tools/serve-web.py). Open the address it prints; Ctrl+C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8000}
tools/build-web.sh
site=${BUILD_DIR:-build-web}/site
echo "play-web: open http://localhost:$port/ in your browser (Ctrl+C stops the server)"
exec python3 tools/serve-web.py --port "$port" "$site"
