#!/usr/bin/env bash
# The Windows program under Wine beside the Linux program, in one run and in
# one private Xvfb (the software renderer, frames composed in memory, on
# both): start-up to the first picture (median of 5 launches each, from exec
# to the first non-black pixel read back from the window), and the CPU a
# frame on the title and in play (the game's process from /proc, over N
# seconds at 60 frames a second; for Wine also its wineserver, which carries
# window messages and waits), and the sizes of the zip and the installer.
# Wine's own cost is not the product's; a ratio far from 1 would point at
# something of ours.
#
# Usage: bench/windows_compare.sh [build-windows dir] [Linux build dir] [seconds (10)]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
win_out=$(cd "${1:-$root/build-windows}" && pwd)
linux_build=$(cd "${2:-$root/build}" && pwd)
secs=${3:-10}
version=$(head -n 1 "$root/VERSION")
zip=$win_out/vexmoor-$version-windows.zip setup=$win_out/vexmoor-$version-setup.exe
. "$root/tools/xvfb.sh"
start_xvfb 461 500
export DISPLAY=$display
export SDL_AUDIODRIVER=dummy
source "$root/tests/windows/wine_lib.sh" "$zip" "$root" "$linux_build/vexmoor"
TEST_NAME=windows_compare
trap 'e2e_cleanup; stop_wine; stop_xvfb' EXIT
linux_runner "$BOX/linux" "$LINUX_VEXMOOR"
use_shipped_files
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
server_pid() { pgrep -u "$(id -u)" -n -x wineserver64 || pgrep -u "$(id -u)" -n -x wineserver; }   # the newest: this prefix's
hz=$(getconf CLK_TCK)

# Start-up: launches <runner> <n>; prints the median in ms.
startup() {
  local runner=$1 n=$2 times=() t0 pid ms i
  for i in $(seq "$n"); do
    t0=$(date +%s%N)
    (cd "$WORK" && exec "$runner") >/dev/null 2>&1 &
    pid=$!
    ms=$($PY "$root/bench/first_frame.py" "$pid" "$t0" 60) || ms=NA
    times+=("$ms")
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)] " (of " NR ": " a[1] ".." a[NR] ")"}'
}

# CPU a frame over $secs seconds: "<game ms/frame> <wineserver ms/frame>".
cpu() {
  local g0 s0 t0 g1 s1 t1 server
  server=$(server_pid)
  g0=$(ticks "$GAME_PID"); s0=$(ticks "${server:-0}"); t0=$(date +%s%N)
  sleep "$secs"
  g1=$(ticks "$GAME_PID"); s1=$(ticks "${server:-0}"); t1=$(date +%s%N)
  awk -v g=$((g1 - g0)) -v s=$((s1 - s0)) -v hz="$hz" -v ns=$((t1 - t0)) \
    'BEGIN { f = ns / 1e9 * 60; printf "%.2f %.2f", 1000 * g / hz / f, 1000 * s / hz / f }'
}

# Title and play of one program: "<title>|<play>" CPU figures into $WORK/<label>.
course() { # label start-command
  $2
  expect_scene 30 "the title" $(title_draws 0)
  local title play
  title=$(cpu)
  enter_shop
  click_at 100 250 0.05; move_to 320 470
  wait_for 3 digits "$FILES" 40 565 250 5 || fail "buy all did not give 40 s"
  press Return; expect_scene 3 "the controls" sousa.png@320,240,5
  press Return; expect_sprites 5 "the play HUD" stage.png@80,35,3
  keydown Down   # at the bottom bound, below nearly every rock
  play=$(cpu)
  keyup Down
  press Escape; expect_exit_code 0 10
  echo "$title|$play" >"$WORK/$1"
}

echo "Windows (Wine $(wine --version 2>/dev/null)) beside Linux; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "sizes: zip $(stat -c %s "$zip") bytes, installer $(stat -c %s "$setup") bytes," \
     "exe $(stat -c %s "$WIN_EXE") bytes (Linux program $(stat -c %s "$LINUX_VEXMOOR") bytes, not stripped)"
echo "start-up to the first picture, ms: Linux $(startup "$BOX/linux" 5); Windows under Wine $(startup "$BOX/vexmoor" 5)"
VEXMOOR=$BOX/linux
course linux start_game >/dev/null
VEXMOOR=$BOX/vexmoor
course windows start_wine_game >/dev/null
IFS='|' read -r lt lp <"$WORK/linux"
IFS='|' read -r wt wp <"$WORK/windows"
echo "CPU ms a frame over $secs s (game; wineserver):"
echo "  title: Linux ${lt% *}; Windows under Wine ${wt% *}; wineserver ${wt#* }"
echo "  play:  Linux ${lp% *}; Windows under Wine ${wp% *}; wineserver ${wp#* }"
