#!/usr/bin/env bash
# Vexmoor in a browser: installs what is missing, builds the site and the
# single-file page into build-web/, and serves the site on
# http://127.0.0.1:8000 (Ctrl+C stops it). Usage: tools/web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh web
tools/web_build.sh build-web
port=${1:-8000}
echo
echo "Vexmoor: open http://127.0.0.1:$port/ in a browser"
echo "(the single-file page is build-web/vexmoor.html: open it straight from disk)"
exec python3 -m http.server "$port" --bind 127.0.0.1 -d build-web/site
