#!/usr/bin/env bash
# Sets up, builds and runs every test (game logic, the SDL platform headless
# and in a private Xvfb, the real program end to end, the browser build in
# Chromium, the Windows build under Wine). Ends with ctest's summary.
#   tools/test.sh                 everything
#   tools/test.sh --quick         the edit-test loop: game logic, platform, one end-to-end run
#   tools/test.sh --rerun-failed  only what failed last time (any other ctest option works too)
set -euo pipefail
cd "$(dirname "$0")/.."
labels=()
if [ "${1:-}" = --quick ]; then
  labels=(-L quick)
  shift
fi
tools/setup.sh test

# A private X server for the platform tests, stopped on the way out; the
# tests that drive a window start one of their own (tests/own_display.sh).
. tools/xvfb.sh
start_xvfb 90 140
trap stop_xvfb EXIT
export DISPLAY=$display

# A fresh build knows no test's length: it starts from those measured here
# (tests/test_seconds.txt), so that the long tests start first.
costs=build/Testing/Temporary/CTestCostData.txt
if [ ! -f "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  { awk '!/^#/ && NF == 2 {print $1, 1, $2}' tests/test_seconds.txt; echo ---; } >"$costs"
fi

cd build
# Twice the cores, and as many real-time tests at once as there are cores
# (VEXMOOR_REALTIME_TESTS sets another number): see the end of tests/CMakeLists.txt.
realtime=${VEXMOOR_REALTIME_TESTS:-$(nproc)}
printf '{"version": {"major": 1, "minor": 0}, "local": [{"realtime": [{"id": "0", "slots": %d}]}]}\n' \
  "$realtime" >realtime.json
ctest --output-on-failure -j "$((2 * $(nproc)))" --resource-spec-file realtime.json "${labels[@]}" "$@"
