#!/usr/bin/env bash
# The soak of the real program: random keys and clicks over every screen for
# [seconds] (default 600) under a private Xvfb, resident memory sampled each
# second. Prints the figures; fails on a crash, a hang or memory growth after
# the first minute. Usage: tools/soak.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VEXMOOR_BUILD:-build}
if [ -z "${VEXMOOR_BUILD:-}" ]; then tools/setup.sh test >/dev/null; else cmake --build "$build" --target vexmoor >/dev/null; fi

display=""
for n in $(seq 191 240); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display
bash tests/e2e/soak.sh "$build/vexmoor" . "${1:-600}"
