#!/usr/bin/env bash
# Sets up, builds and runs every test (game logic, the SDL platform headless
# and in a private Xvfb, the real program end to end). Ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh test

# A private X server on a free display, stopped on the way out.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display

cd build
ctest --output-on-failure -j 2 "$@"
