#!/usr/bin/env bash
# The soak of the real program: random keys and clicks over every screen for
# [seconds] (default 600) under a private Xvfb, resident memory sampled each
# second. Prints the figures; fails on a crash, a hang or memory growth after
# the first minute. Usage: tools/soak.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VEXMOOR_BUILD:-build}
if [ -z "${VEXMOOR_BUILD:-}" ]; then tools/setup.sh test >/dev/null; else cmake --build "$build" --target vexmoor >/dev/null; fi

. tools/xvfb.sh
start_xvfb 191 240
trap stop_xvfb EXIT
export DISPLAY=$display
bash tests/e2e/soak.sh "$build/vexmoor" . "${1:-600}"
