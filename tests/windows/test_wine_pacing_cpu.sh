# The Windows program's frame pacing sleeps between frames: on the title under
# Wine the program and its wineserver together use well under half a core
# (about a tenth here). A wait that spins instead (a waitable timer given an
# absolute due time in the past fires at once, and the frames still come on
# time) takes a whole core between the two. A loose bound, since the machine
# is busy; the Linux program is held to the same in
# tests/e2e/test_window_manager.sh.
source "$(dirname "$0")/wine_lib.sh"
use_shipped_files
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# This prefix's wineserver (each test has one of its own).
server_pid() {
  local p
  for p in $(pgrep -x wineserver64; pgrep -x wineserver); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
  done
}

start_wine_game
expect_scene 15 "the title" $(title_draws 0)
sleep 1   # past the start's loading
server=$(server_pid)
[ -n "$server" ] || fail "no wineserver of this prefix found"
seconds=5
g0=$(ticks "$GAME_PID") s0=$(ticks "$server") t0=$(date +%s%N)
sleep $seconds
g1=$(ticks "$GAME_PID") s1=$(ticks "$server") t1=$(date +%s%N)
game_running || fail "the program ended on the title"
wall_ms=$(((t1 - t0) / 1000000))
game_ms=$(((g1 - g0) * 1000 / hz)) server_ms=$(((s1 - s0) * 1000 / hz))
share=$(((game_ms + server_ms) * 100 / wall_ms))
note "title for ${wall_ms} ms: the program ${game_ms} ms of CPU, its wineserver ${server_ms} ms: ${share}% of a core"
[ "$share" -lt 50 ] ||
  fail "the program and its wineserver used ${share}% of a core on the title: the frame wait spins instead of sleeping"
press Escape
expect_exit_code 0 30
note "PASS: the title uses ${share}% of a core (bound 50%)"
