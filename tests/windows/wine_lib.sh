# Shared harness of the Windows tests: sourced by tests/windows/test_*.sh, each
# run as `bash test_x.sh <vexmoor-windows.zip> <repo-root> <linux vexmoor>`
# with DISPLAY set to a private X server. Gives it a fresh Wine prefix, unpacks
# the zip, and then drives the Windows program exactly as tests/e2e/lib.sh
# drives the Linux one ($VEXMOOR is a small script that runs it under Wine,
# so the process id, exit code and stderr are the program's own).
set -uo pipefail

WIN_ZIP=$(readlink -f "${1:?usage: test.sh <vexmoor-windows.zip> <repo-root> <linux vexmoor>}")
WIN_ROOT=$(readlink -f "${2:?}")
LINUX_VEXMOOR=$(readlink -f "${3:?}")
BOX=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-wine.XXXXXX")

# Wine of our own: a prefix nobody else uses (its own wineserver), copied
# from the one made for this test run (VEXMOOR_WINE_TEMPLATE, set by ctest:
# tests/windows/make_prefix.sh), or made here when there is none.
. "$WIN_ROOT/tests/windows/prefix.sh"
export WINEPREFIX=$BOX/prefix
stop_wine() {
  WINEPREFIX=$BOX/prefix wineserver -k 2>/dev/null
  rm -rf "$BOX"
}
[ -f "$WIN_ZIP" ] || { echo "FAIL: no $WIN_ZIP (tools/windows.sh makes it)" >&2; stop_wine; exit 1; }
if [ -n "${VEXMOOR_WINE_TEMPLATE:-}" ]; then
  [ -f "$VEXMOOR_WINE_TEMPLATE/system.reg" ] ||
    { echo "FAIL: no Wine prefix at $VEXMOOR_WINE_TEMPLATE (tests/windows/make_prefix.sh makes it)" >&2; stop_wine; exit 1; }
  copy_prefix "$VEXMOOR_WINE_TEMPLATE" "$WINEPREFIX" ||
    { echo "FAIL: could not copy the Wine prefix $VEXMOOR_WINE_TEMPLATE" >&2; stop_wine; exit 1; }
else
  make_prefix "$WINEPREFIX" "$BOX/wineboot.log" || { cat "$BOX/wineboot.log" >&2; stop_wine; exit 1; }
fi

mkdir "$BOX/unzipped"
unzip -q "$WIN_ZIP" -d "$BOX/unzipped"
WIN_DIR=$BOX/unzipped/Vexmoor
WIN_EXE=$WIN_DIR/vexmoor.exe

# A script that runs a Windows program under Wine as a program of its own
# (exec: the same process id; Wine passes the exit code and stderr through).
# wine_runner <out script> <exe> [environment assignments...]
wine_runner() {
  local out=$1 exe=$2
  shift 2
  { echo '#!/bin/sh'; echo "exec env $* wine $(printf %q "$exe") \"\$@\""; } >"$out"
  chmod +x "$out"
}
# The same for a Linux program, for runs side by side.
linux_runner() {
  local out=$1 exe=$2
  shift 2
  { echo '#!/bin/sh'; echo "exec env $* $(printf %q "$exe") \"\$@\""; } >"$out"
  chmod +x "$out"
}
wine_runner "$BOX/vexmoor" "$WIN_EXE"

source "$WIN_ROOT/tests/e2e/lib.sh" "$BOX/vexmoor" "$WIN_ROOT"
trap 'e2e_cleanup; stop_wine' EXIT
# Wine takes longer to show a window on a cold prefix than lib.sh allows,
# the more so beside other tests.
find_window_wine() {
  local i
  for i in $(seq 600); do
    WID=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Vexmoor$' 2>/dev/null | head -n 1 || true)
    [ -n "$WID" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "program ended before its window appeared"
    sleep 0.1
  done
  [ -n "$WID" ] || fail "no visible window named Vexmoor after 60 s"
  find_window
}
# This prefix's wineserver (each test has one of its own).
server_pid() {
  local p
  for p in $(pgrep -x wineserver64; pgrep -x wineserver); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
  done
}
# Run as root, the program (every thread), its wineserver and this test's X
# server get a higher priority, and so do each press's xdotool and the
# catcher of a frame shown for 100 ms (catch_frame.py): beside
# other tests, held keys count frames that would come late, a press could
# last longer than meant, and a short press could end between two screens'
# reads of it in one frame (Enter on the title, read again by the tutorial
# it passes through).
FAVOURED=()
[ "$(id -u)" = 0 ] && FAVOURED=(nice -n -15)
favour_game() {
  [ "$(id -u)" = 0 ] || return 0
  local server xvfb t
  server=$(server_pid)
  [ -n "$server" ] || fail "no wineserver of this prefix found"
  xvfb=$(pgrep -xf "Xvfb $DISPLAY .*" | head -n 1)
  for t in /proc/"$GAME_PID"/task/* /proc/"$server"/task/* ${xvfb:+/proc/$xvfb/task/*}; do
    renice -n -15 -p "${t##*/}" >/dev/null
  done
}

start_wine_game() { # [folder]
  local dir=${1:-$WORK}
  : >"$WORK/stdout"; : >"$WORK/stderr"
  (cd "$dir" && exec "$VEXMOOR") >"$WORK/stdout" 2>"$WORK/stderr" &
  GAME_PID=$!
  find_window_wine
  favour_game
}
press() { "${FAVOURED[@]}" xdotool keydown "$1" sleep "${2:-$HOLD}" keyup "$1"; }
click_at() {
  move_to "$1" "$2"; sleep 0.05
  "${FAVOURED[@]}" xdotool mousedown 1 sleep "${3:-$HOLD}" mouseup 1
}

# A message box that the player closes; sets box.
wait_for_box() {
  box=""
  for _ in $(seq 600); do
    box=$(xdotool search --onlyvisible --name '^Vexmoor$' 2>/dev/null | head -n 1)
    [ -n "$box" ] && break
    game_running || fail "the program ended without a message box"
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box after 60 s"
  game_running || fail "the program did not wait for the message box to be closed"
}
close_box() {
  xdotool windowfocus "$box" 2>/dev/null
  xdotool key --window "$box" Return
}
