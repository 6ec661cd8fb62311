#!/usr/bin/env bash
# The cost of full screen on screens between whole sizes: two builds of the
# real program side by side in one run, in turn, under openbox in a private
# Xvfb of each screen size, SDL's software renderer (as on a machine without
# a GPU). Each goes full screen with F11, then the game's CPU share of one
# core on the title and in play (the rocket held at its bottom bound), and
# the frame pacing of play. Prints one line per build and screen.
#
# Usage: bench/fill_compare.sh <new build dir> <old build dir> [seconds per screen (10)] [WxH...]
#   (the old build one that shows the largest whole multiple that fits)
#   (the old build e.g. from `git worktree add /tmp/old <commit>` and
#    `cmake -S /tmp/old -B /tmp/old/build -DVEXMOOR_TESTS=OFF && cmake --build /tmp/old/build -j2 --target vexmoor`)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
new=$(cd "$1" && pwd)
old=$(cd "$2" && pwd)
secs=${3:-10}
shift $(($# < 3 ? $# : 3))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1366x768 1280x800)
out=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-fill.XXXXXX")

# run <label> <binary> <WxH> [whole]: appends "<label> <WxH> title <cpu%> play <cpu%> <mean ms> <p99 ms>";
# "whole" for a build that shows the largest whole multiple that fits (before filling).
run() {
  local label=$1 binary=$2 size=$3 rule=${4:-}
  (
    . "$root/tools/xvfb.sh"
    start_xvfb 341 390 "${size}x24"
    export DISPLAY=$display
    unset SDL_RENDER_DRIVER
    source "$root/tests/e2e/lib.sh" "$binary" "$root"
    source "$root/tests/e2e/frame_lib.sh"
    if [ "$rule" = whole ]; then
      fit_picture() {
        SCALE=$(($1 / 640 < $2 / 480 ? $1 / 640 : $2 / 480))
        [ "$SCALE" -ge 1 ] || SCALE=1
        FRAME_W=$((640 * SCALE)) FRAME_H=$((480 * SCALE))
      }
    fi
    TEST_NAME=$label
    WM_PID=""
    trap 'e2e_cleanup; [ -n "$WM_PID" ] && kill $WM_PID; kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null' EXIT
    SCREEN_W=${size%x*} SCREEN_H=${size#*x}
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
    ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
    cpu() { # seconds [pacing]: prints the CPU share (and "mean p99" of the frame intervals)
      local g0 t0 g1 t1 p=""
      g0=$(ticks "$GAME_PID"); t0=$(date +%s%N)
      if [ "${2:-}" = pacing ]; then
        p=$($PY "$root/bench/frame_intervals.py" "$WID" "$1" play |
            sed -n 's/.*mean \([0-9.]*\) p50.* p99 \([0-9.]*\) max.*/\1 \2/p')
      else
        sleep "$1"
      fi
      g1=$(ticks "$GAME_PID"); t1=$(date +%s%N)
      awk -v g=$((g1 - g0)) -v hz="$(getconf CLK_TCK)" -v ns=$((t1 - t0)) -v p="$p" \
        'BEGIN { printf "%.1f %s", 100 * g / hz / (ns / 1e9), p }'
    }
    use_shipped_files
    start_game
    xdotool windowactivate --sync "$WID" 2>/dev/null
    locate_frame
    xdotool key F11
    expect_full 1 "F11"
    move_to 320 470
    expect_scene 5 "the title in full screen" $(title_draws 0)
    title=$(cpu "$secs")
    press Return
    expect_scene 3 "the shop" $(shop_draws 12000 0)
    click_at 100 250 0.05
    move_to 320 470
    wait_for 3 digits "$FILES" 40 565 250 5 || fail "buy all did not give 40 s"
    press Return
    expect_scene 3 "the controls screen" sousa.png@320,240,5
    press Return
    expect_sprites 5 "the play HUD" stage.png@80,35,3
    keydown Down
    play=$(cpu $((secs < 15 ? secs : 15)) pacing)
    keyup Down
    echo "$label $size picture ${FRAME_W}x${FRAME_H} title $title% play $play" >>"$out/figures"
  ) >>"$out/log" 2>&1 || echo "$label $size failed: $(grep FAIL "$out/log" | tail -1)"
}

for size in "${sizes[@]}"; do
  run new "$new/vexmoor" "$size"
  run old "$old/vexmoor" "$size" whole
done
echo "software renderer, CPU share of one core; play: share, frame interval mean and p99 (ms)"
cat "$out/figures"
echo "(log and figures in $out)"
