#!/usr/bin/env bash
# Frame pacing of the real program, measured from outside: under a private
# Xvfb, the DAMAGE extension times every presented frame (bench/frame_intervals.py)
# while /proc gives the CPU share of the game and of the X server. Two
# stretches: the title (still picture, 60 fps of presents) and stage play
# with the rocket steered. Prints the figures.
# Usage: bench/e2e_pacing.sh <vexmoor-binary> <repo-root> [title seconds (30)] [play seconds]
# Play lasts as long as the title (at most 15 s: stage 1 ends by distance
# after about 19 s) unless given; longer play goes on into the next stages.
# A title of 0 s is skipped.
set -uo pipefail
secs=${3:-30}
. "$(dirname "$0")/../tools/xvfb.sh"
start_xvfb 241 290
export DISPLAY=$display
source "$(dirname "$0")/../tests/e2e/lib.sh" "$1" "$2"
TEST_NAME=pacing
trap 'e2e_cleanup; kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null' EXIT
BENCH_DIR=$(dirname "$(readlink -f "$0")")

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Frame intervals and CPU shares over one stretch.
measure() { # label seconds
  local g0 x0 t0 g1 x1 t1 hz
  hz=$(getconf CLK_TCK)
  g0=$(ticks "$GAME_PID"); x0=$(ticks "$xvfb_pid"); t0=$(date +%s%N)
  $PY "$BENCH_DIR/frame_intervals.py" "$WID" "$2" "$1"
  g1=$(ticks "$GAME_PID"); x1=$(ticks "$xvfb_pid"); t1=$(date +%s%N)
  awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v hz="$hz" -v ns=$((t1 - t0)) -v l="$1" 'BEGIN {
    s = ns / 1e9; printf "%s: CPU share of the game %.1f%% of one core, of the X server %.1f%% (over %.1f s)\n",
    l, 100 * g / hz / s, 100 * x / hz / s, s }'
}

use_shipped_files
start_game
expect_scene 5 "the title" $(title_draws 0)
[ "$secs" -gt 0 ] && measure "title (still)" "$secs"

# Into stage 1 with 40 s bought; steer up and down while measuring.
enter_shop
click_at 100 250 0.05; move_to 320 470; sleep 0.3
press Return; sleep 0.5; press Return
expect_sprites 4 "the play HUD" stage.png@80,35,3
play_secs=${4:-$((secs < 15 ? secs : 15))}
# Up and down every quarter second; every 3 s BUY ALL and Enter, which do
# nothing in play and start the next stage from the shop once one has ended
# (as bench/web_bench.py drives the browser build).
( for i in $(seq $((play_secs * 2))); do
    xdotool keydown Up; sleep 0.25; xdotool keyup Up keydown Down; sleep 0.25; xdotool keyup Down
    if [ "$play_secs" -gt 15 ] && [ $((i % 6)) = 0 ]; then click_at 100 250 0.05; move_to 320 470; press Return; fi
  done ) &
steer=$!
measure "play (steered)" "$play_secs"
wait $steer
press Escape
expect_exit_code 0
