# The Windows program's frame pacing sleeps between frames: on the title under
# Wine the program and its wineserver together use a small share of a core
# (about 7 % here). A wait that spins instead (a waitable timer given an
# absolute due time, long past, fires at once, and the frames still come on
# time) keeps the two trading server calls: half a core on an idle machine,
# a quarter to a third of one at a load of 15 to 20 on 2 cores. The bound,
# a fifth of a core, lies between. Run as root, the two get a higher
# priority while measured, so that a busy machine does not hide a spin by
# giving it less. (The Linux program is held to standing still in
# tests/e2e/test_window_manager.sh.)
source "$(dirname "$0")/wine_lib.sh"
use_shipped_files
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
start_wine_game
expect_scene 15 "the title" $(title_draws 0)
sleep 1   # past the start's loading
server=$(server_pid)
[ -n "$server" ] || fail "no wineserver of this prefix found"
if [ "$(id -u)" = 0 ]; then
  for t in /proc/"$GAME_PID"/task/* /proc/"$server"/task/*; do renice -n -10 -p "${t##*/}" >/dev/null; done
fi
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'; }
seconds=5
g0=$(ticks "$GAME_PID") s0=$(ticks "$server") w0=$(switches "$GAME_PID") t0=$(date +%s%N)
sleep $seconds
g1=$(ticks "$GAME_PID") s1=$(ticks "$server") w1=$(switches "$GAME_PID") t1=$(date +%s%N)
game_running || fail "the program ended on the title"
wall_ms=$(((t1 - t0) / 1000000))
game_ms=$(((g1 - g0) * 1000 / hz)) server_ms=$(((s1 - s0) * 1000 / hz))
share=$(((game_ms + server_ms) * 100 / wall_ms))
note "title for ${wall_ms} ms: the program ${game_ms} ms of CPU, its wineserver ${server_ms} ms: ${share}% of a core;" \
     "the program waited $(((w1 - w0) * 1000 / wall_ms)) times a second; load $(cut -d' ' -f1 /proc/loadavg)"
[ "$share" -lt 20 ] ||
  fail "the program and its wineserver used ${share}% of a core on the title: the frame wait spins instead of sleeping"
press Escape
expect_exit_code 0 30
note "PASS: the title uses ${share}% of a core (bound 20%)"
