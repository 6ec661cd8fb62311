#!/usr/bin/env bash
# Takes screenshots of Vexmoor's screens from the real program in a private
# Xvfb, driven by X input events, into docs/screenshots/.
# Usage: tools/screenshots.sh [path-to-vexmoor-binary]   (default build/vexmoor)
# Needs xvfb, xdotool, imagemagick (import) and python3-pil.
#
# Run 1 buys a single second and lets stage 1 run out (the failure screen);
# run 2 buys 40 seconds, flies stage 1 (stage success, buy notice) and stops
# in the shop before stage 2. The game-clear screen needs five stages flown
# well and is not reached by this script.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BIN=$(readlink -f "${1:-build/vexmoor}")
OUT=$ROOT/docs/screenshots
PY=/usr/bin/python3
mkdir -p "$OUT"
WORK=$(mktemp -d)

display=""
for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$BIN" >"$WORK/game.log" 2>&1 &
game_pid=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Vexmoor$' 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "the game opened no window"; cat "$WORK/game.log"; exit 1; }
sleep 1

shot() { import -window "$wid" "$OUT/$1.png"; echo "docs/screenshots/$1.png"; }
# Keeps the picture in which wait_for last found what it waited for.
keep() { cp "$WORK/poll.png" "$OUT/$1.png"; echo "docs/screenshots/$1.png"; }
# The game tests the mouse button and keys as levels once per frame: hold
# each for a few frames.
click() {
  xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.1
  xdotool mousedown 1; sleep 0.08; xdotool mouseup 1
}
tap() { xdotool keydown "$1"; sleep 0.08; xdotool keyup "$1"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
# Waits up to $2 seconds until the window shows the kind of picture named
# ($1), polling in one process, and leaves that picture in $WORK/poll.png.
wait_for() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  "$PY" - "$1" "$2" "$X" "$Y" "$WORK/poll.png" <<'PYEOF' || { echo "timed out waiting for $1"; return 1; }
import sys
import time
from PIL import ImageGrab

want, limit, wx, wy, out = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
INK = (18, 14, 34)


def kind(im):
    px = im.load()
    # The stage-success and buy-notice pictures lay a banner with an ink edge
    # at y 160 over the background; success's words are partly green.
    if all(px[x, 162] == INK for x in (2, 300, 637)):
        greens = sum(1 for x in range(100, 540, 2) for y in range(180, 230, 2)
                     if px[x, y] == (92, 170, 104))
        return 'success' if greens > 20 else 'notice'
    if px[5, 77] == INK and px[300, 77] == INK:
        return 'play'  # the score bar's ink edge under the HUD
    return 'other'


end = time.time() + limit
while time.time() < end:
    im = ImageGrab.grab(bbox=(wx, wy, wx + 640, wy + 480)).convert('RGB')
    if kind(im) == want:
        im.save(out)
        sys.exit(0)
    time.sleep(0.02)
sys.exit(1)
PYEOF
}

# --- run 1: title, tutorial, a second bought, the failure screen -------------
xdotool mousemove --window "$wid" 300 215; sleep 0.6
shot title
click 300 215; sleep 0.8
shot tutorial
click 20 20; sleep 0.8
xdotool mousemove --window "$wid" 530 430; sleep 0.4
shot shop_no_time          # the cursor on start with no time: the red hint
click 300 100; sleep 0.5   # buy one second
tap Return; sleep 0.8
shot controls
tap Return; sleep 0.3
shot stage_start
wait_for play 20           # play for the second bought,
wait_for other 30          # then the failure screen
sleep 0.5
xdotool mousemove --window "$wid" 300 270; sleep 0.3
shot failed
tap Return; sleep 0.8

# --- run 2: 40 seconds, stage 1 flown, stage success, buy notice, shop ----------
tap Return; sleep 0.8      # title to shop (the tutorial passes on at once)
click 100 250; sleep 0.5   # buy all: 40 seconds
tap Return; sleep 0.8      # controls
tap Return                 # stage start, then play after a second
wait_for play 20
hold Right 0.5; hold Down 0.6
sleep 3
shot play
# Rocks come in at y 80 to 400: at the bottom (y 420) few of them reach it.
hold Down 2
wait_for success 180
keep stage_success
wait_for notice 10
keep buy_notice
sleep 1.5
xdotool mousemove --window "$wid" 300 100; sleep 0.4
shot shop

tap Escape
wait "$game_pid" || true
game_pid=""
