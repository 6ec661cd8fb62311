#!/usr/bin/env bash
# Vexmoor in a browser: installs what is missing, builds the site and the
# single-file page into build-web/, and serves the site on
# http://127.0.0.1:8000, or the next free port (Ctrl+C stops it).
# Usage: tools/web.sh [--lan[=ADDRESS]] [PORT]
#   --lan  also serve on the local network, on one address: the network
#          card's (or ADDRESS), printed to type on a phone, with a QR code of
#          it. PORT is from 1 to 65535.
set -euo pipefail
cd "$(dirname "$0")/.."
lan=()
port=8000
for arg in "$@"; do
  case $arg in
    --lan) lan=(--lan) ;;
    --lan=*) lan=(--lan "${arg#--lan=}") ;;
    *[!0-9]*|'') echo "usage: tools/web.sh [--lan[=ADDRESS]] [PORT]" >&2; exit 2 ;;
    *) port=$arg ;;
  esac
done
# Said before the build, not after it.
if [ ${#port} -gt 5 ] || [ $((10#$port)) -lt 1 ] || [ $((10#$port)) -gt 65535 ]; then
  echo "tools/web.sh: port $port is out of range: give one from 1 to 65535" >&2
  exit 2
fi
tools/setup.sh web
tools/web_build.sh build-web
echo
echo "(the single-file page is build-web/vexmoor.html: open it straight from disk;"
echo " build-web/vexmoor-web.zip is the site for a game portal)"
exec /usr/bin/python3 -u tools/web/serve.py build-web/site --port "$port" "${lan[@]}"
