#!/usr/bin/env bash
# Runs a test command on an X server of its own, so that tests that send
# input events, take screenshots or go full screen can run side by side.
# Usage: own_display.sh COMMAND [ARG...]   (the screen is 1024x768x24, as the
# shared test server's; OWN_DISPLAY_SCREEN=WxHxDEPTH sets another.)
set -uo pipefail
. "$(dirname "$(readlink -f "$0")")/../tools/xvfb.sh"
start_xvfb 300 399 "${OWN_DISPLAY_SCREEN:-1024x768x24}"
trap stop_xvfb EXIT
trap "exit 143" TERM INT
export DISPLAY=$display
"$@"
