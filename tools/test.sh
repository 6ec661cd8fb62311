#!/usr/bin/env bash
# Sets up, builds and runs every test (game logic, the SDL platform headless
# and in a private Xvfb, the real program end to end). Ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh test

# A private X server on a free display, stopped on the way out.
. tools/xvfb.sh
start_xvfb 90 140
trap stop_xvfb EXIT
export DISPLAY=$display

cd build
ctest --output-on-failure -j 2 "$@"
