# The real program under a real window manager: openbox in an X server of
# this test's own (1600x1200, which full screen fills at 2.5 times the
# frame's size). The manager's own full screen (wmctrl) and F11/Alt+Enter
# stay in step, each press changing what the player sees; the frame fills
# the screen with the mouse mapped; a resized window fills its width; another window
# taking the focus, and minimising, stand the game still until it is back;
# the click that activates the window counts; the manager's close ends the
# game with exit code 0. Beside a dock, one F11 enters full screen and the
# next leaves it.
source "$(dirname "$0")/lib.sh"
use_shipped_files

. "$ROOT/tools/xvfb.sh"
SCREEN_W=1600 SCREEN_H=1200
start_xvfb 150 199 "${SCREEN_W}x${SCREEN_H}x24"
export DISPLAY=$display
OTHER_PID=""
WM_PID=""
DOCK_PID=""
stop_all() {
  e2e_cleanup
  [ -n "$OTHER_PID" ] && kill "$OTHER_PID" 2>/dev/null
  [ -n "$DOCK_PID" ] && kill "$DOCK_PID" 2>/dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
  stop_xvfb
}
trap stop_all EXIT
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || fail "openbox did not come up: $(cat "$WORK/openbox.log")"

start_game
xdotool windowactivate --sync "$WID" 2>/dev/null
expect_scene 5 "the title under openbox" $(title_draws 0)
note "title in a managed 640x480 window"

source "$E2E_DIR/frame_lib.sh"

# --- resizing by the window manager ----------------------------------------------
wmctrl -r Vexmoor -e 0,-1,-1,1000,760
for _ in $(seq 50); do read_geometry; [ "$WIN_W" = 1000 ] && [ "$WIN_H" = 760 ] && break; sleep 0.1; done
[ "$WIN_W" = 1000 ] && [ "$WIN_H" = 760 ] || fail "window not resized to 1000x760 (${WIN_W}x${WIN_H})"
locate_frame
sleep 0.3
marker_follows_mouse "a 1000x760 window"
note "1000x760 window: the frame ${FRAME_W}x${FRAME_H}, centred, the mouse mapped"

# --- full screen: the manager's and ours, in step ---------------------------------
step() { # action full what
  case $1 in
    wm-add) wmctrl -r Vexmoor -b add,fullscreen ;;
    wm-remove) wmctrl -r Vexmoor -b remove,fullscreen ;;
    F11) xdotool key F11 ;;
    alt-enter) xdotool key alt+Return ;;
  esac
  expect_full "$2" "$1"
}
step wm-add 1
marker_follows_mouse "full screen by the window manager"
note "full screen by wmctrl: the frame ${FRAME_W}x${FRAME_H}, the mouse mapped"
step F11 0
note "one F11 leaves the manager's full screen"
step alt-enter 1
step wm-remove 0
step F11 1
note "Alt+Enter enters, wmctrl leaves, one F11 enters again"
step wm-remove 0
step alt-enter 1
step wm-add 1
step alt-enter 0
marker_follows_mouse "back in a window"
note "wmctrl leaves, Alt+Enter enters, wmctrl adds (already in), one Alt+Enter leaves"
# Alt+Enter's Enter never reached the game: still the title.
expect_scene 2 "the title after the full-screen keys" $(title_draws 0)

# --- full screen beside a panel ------------------------------------------------------
# A 30-pixel dock along the bottom makes the usable area smaller than the
# display. Full screen still covers the whole display, and F11 leaves it.
$PY "$E2E_DIR/dock.py" 30 >"$WORK/dock.log" 2>&1 &
DOCK_PID=$!
workarea="0, 0, $SCREEN_W, $((SCREEN_H - 30))"
for _ in $(seq 100); do xprop -root _NET_WORKAREA 2>/dev/null | grep -qF "= $workarea" && break; sleep 0.1; done
xprop -root _NET_WORKAREA | grep -qF "= $workarea" ||
  fail "the dock reserved no room: $(xprop -root _NET_WORKAREA) ($(cat "$WORK/dock.log"))"
xdotool windowactivate --sync "$WID" 2>/dev/null
step F11 1
step F11 0
step F11 1
step F11 0
kill "$DOCK_PID"; wait "$DOCK_PID" 2>/dev/null; DOCK_PID=""
note "beside a 30-pixel dock: F11 enters full screen over the whole display, the next F11 leaves, twice"

# --- standing still while inactive ---------------------------------------------------
cpu_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
# The marker blinks twice a second over the start button: the picture
# changes while the game runs and stays as it is while the game stands still.
changes_within() { # seconds
  local first f deadline=$((SECONDS + $1)) n=0
  first=$(shot)
  # At least five shots: on a busy machine one shot can take seconds, and
  # two alone may catch the marker in the same phase.
  while [ $SECONDS -le $deadline ] || [ $((n += 1)) -le 5 ]; do
    sleep 0.1
    f=$(shot)
    $IMG same "$f" "$first" 0 0 640 480 0 >/dev/null || return 0
  done
  return 1
}
stands_still() { # what
  local before after
  before=$(cpu_ticks)
  sleep 1.5
  after=$(cpu_ticks)
  # A running game draws 60 frames a second; standing still it waits for
  # window events and uses next to nothing.
  [ $((after - before)) -le 5 ] || fail "$1: the game used $((after - before)) ticks of CPU in 1.5 s"
}
# The dock's end can leave the focus elsewhere on a busy machine.
xdotool windowactivate --sync "$WID" 2>/dev/null
move_to 300 220
changes_within 3 || fail "the marker does not blink while the window is active"
xmessage -geometry 300x100+0+0 "another window" >/dev/null 2>&1 &
OTHER_PID=$!
for _ in $(seq 100); do other=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1); [ -n "$other" ] && break; sleep 0.1; done
[ -n "$other" ] || fail "no other window"
xdotool windowactivate --sync "$other" 2>/dev/null
stands_still "another window has the focus"
changes_within 2 && fail "the picture changes while another window has the focus"
xdotool windowactivate --sync "$WID" 2>/dev/null
changes_within 3 || fail "the marker does not blink once the window has the focus again"
note "another window with the focus: the game stands still, then goes on"

xdotool windowminimize --sync "$WID" 2>/dev/null || xdotool windowminimize "$WID"
for _ in $(seq 50); do xprop -id "$WID" WM_STATE | grep -q Iconic && break; sleep 0.1; done
xprop -id "$WID" WM_STATE | grep -q Iconic || fail "the window was not minimised"
stands_still "minimised"
wmctrl -i -a "$WID"
for _ in $(seq 50); do xprop -id "$WID" WM_STATE | grep -q Normal && break; sleep 0.1; done
changes_within 3 || fail "the marker does not blink once the window is restored"
move_to 320 470
expect_scene 3 "the title after being restored" $(title_draws 0)
note "minimised: the game stands still; restored: it goes on"

# A click that activates the window is the game's too: one on the start
# button, while another window has the focus, opens the tutorial.
xdotool windowactivate --sync "$other" 2>/dev/null
stands_still "another window has the focus again"
click_at 300 220 0.05
move_to 320 470
expect_scene 3 "the tutorial after a click that activated the window" tutorial.png@320,240,5
note "a click on start that activates the window opens the tutorial"

# --- closing by the window manager --------------------------------------------------------
wmctrl -i -c "$WID"
expect_exit_code 0
note "PASS: the window manager's close -> exit code 0"
