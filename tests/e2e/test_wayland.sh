# The game as a native Wayland client of a real compositor with no GPU:
# weston (x11 backend, pixman) inside the private X server, the game with
# DISPLAY unset. It reaches the title, showing it pixel for pixel as under
# X11, takes keys and clicks (a tap shorter than a frame too) through the
# compositor, fills the output in full screen and goes back with F11, and leaves with exit code
# 0 on Escape. (Weston draws its cursor over the output, so "pixel for pixel"
# allows 1% of the pixels to differ.)
source "$(dirname "$0")/lib.sh"
use_shipped_files

# The title under X11, the picture to find again under Wayland.
start_game
expect_scene 5 "the title under X11" $(title_draws 0)
cp "$LAST_SHOT" "$WORK/title-x11.png"
press Escape
expect_exit_code 0

# --- weston --------------------------------------------------------------------
RUN=$WORK/run
mkdir -m 700 "$RUN"
SOCKET=wayland-vexmoor-$$
OUT_W=1024 OUT_H=740
WESTON_PID=""
stop_weston() {
  if [ -n "$WESTON_PID" ]; then
    kill "$WESTON_PID" 2>/dev/null
    wait "$WESTON_PID" 2>/dev/null
  fi
}
trap 'e2e_cleanup; stop_weston' EXIT
XDG_RUNTIME_DIR=$RUN weston --no-config --backend=x11-backend.so --use-pixman --idle-time=0 \
  --socket="$SOCKET" --width=$OUT_W --height=$OUT_H >"$WORK/weston.log" 2>&1 &
WESTON_PID=$!
WESTON_WID=""
for _ in $(seq 150); do
  kill -0 "$WESTON_PID" 2>/dev/null || fail "weston ended: $(tail -n 5 "$WORK/weston.log")"
  WESTON_WID=$(xdotool search --onlyvisible --class '^weston' 2>/dev/null | head -n 1 || true)
  [ -n "$WESTON_WID" ] && [ -S "$RUN/$SOCKET" ] && break
  sleep 0.1
done
[ -n "$WESTON_WID" ] || fail "no weston window after 15 s"
eval "$(xdotool getwindowgeometry --shell "$WESTON_WID" | sed 's/^/WESTON_/')"
# Keys go to weston's X window, which hands them to the focused Wayland
# surface.
xdotool windowfocus --sync "$WESTON_WID" 2>/dev/null || xdotool windowfocus "$WESTON_WID"
# Weston's x11 backend places its pointer at its output's origin and then
# follows the X pointer by the moves it sees: the first move it sees must
# start from that origin for the two to agree.
xdotool mousemove $((WESTON_X + WESTON_WIDTH - 1)) $((WESTON_Y + WESTON_HEIGHT + 10))
xdotool mousemove "$WESTON_X" "$WESTON_Y"

output_shot() { # name
  local f="$WORK/$1.png"
  import -window root -crop "${OUT_W}x${OUT_H}+${WESTON_X}+${WESTON_Y}" +repage "$f" 2>/dev/null ||
    fail "screen capture failed"
  echo "$f"
}
# Waits up to $1 s for the picture $2 (a 640x480 shot) in weston's output and
# points the helpers of lib.sh at the place where it shows.
find_picture() { # seconds ref what
  local deadline=$((SECONDS + $1)) at="" f
  while :; do
    f=$(output_shot output)
    at=$($IMG locate "$f" "$2") && break
    [ $SECONDS -ge $deadline ] || ! game_running && fail "$3 not found in weston's output ($at; see $f)"
    sleep 0.2
  done
  read -r x y PIC_SAME <<<"$at"
  WIN_X=$((WESTON_X + x)) WIN_Y=$((WESTON_Y + y))
  PIC_X=$x PIC_Y=$y
}

# --- the game under weston --------------------------------------------------------
(cd "$WORK" && exec env -u DISPLAY XDG_RUNTIME_DIR="$RUN" WAYLAND_DISPLAY="$SOCKET" "$VEXMOOR") \
  >"$WORK/stdout" 2>"$WORK/stderr" &
GAME_PID=$!
find_picture 15 "$WORK/title-x11.png" "the title as under X11"
note "title shown at ($PIC_X, $PIC_Y) of weston's output, $PIC_SAME of its pixels as under X11"

press Return
expect_scene 5 "the shop after Enter through weston" $(shop_draws 12000 0)
click_at 300 100
move_to 300 100
xdotool mousedown 1 mouseup 1
move_to 320 470
wait_for 3 digits "$FILES" 11400 165 250 5 && wait_for 3 digits "$FILES" 2 565 250 5 ||
  fail "after a click and a tap on buy one the shop shows $(read_number "$LAST_SHOT" 165 250 5) money and $(read_number "$LAST_SHOT" 565 250 5) s, expected 11400 and 2"
note "Enter, a click and a tap of the button reach the game through weston"
xdotool mousemove $((WESTON_X + 500)) $((WESTON_Y + 5))   # onto weston's panel
sleep 0.3
cp "$(shot)" "$WORK/shop.png"

# Full screen fills weston's output: the picture 987x740 from x = 18, each
# screen pixel the game pixel under it or, across an edge, a blend of the
# two (but for 1%: weston's cursor). On a busy machine the compositor may
# show the window where it was for a moment after F11: wait for it.
# (The check of every pixel takes seconds: first the black bar, quickly.)
press F11
deadline=$((SECONDS + 10))
for attempt in 1 2 3; do
  until f=$(output_shot full) && $IMG black "$f" 0 0 18 "$OUT_H" >/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "F11: no black bar left of the picture in weston's output (see $f)"
    sleep 0.2
  done
  sharp=$($IMG sharp "$f" "$WORK/shop.png" 18 0 987 740 7300) && break
  [ "$attempt" = 3 ] && fail "in full screen the shop is not 987x740 at (18, 0), sharp: $sharp (see $f)"
done
note "F11: the shop fills weston's output's height ($sharp)"
# Full screen here never shows the frame at 640x480: found so, it is back
# in a window.
press F11
find_picture 10 "$WORK/shop.png" "the shop back in a window"
note "F11 again: a window at ($PIC_X, $PIC_Y)"

press Escape
expect_exit_code 0
[ ! -s "$WORK/stderr" ] || fail "unexpected output on stderr"
note "PASS: Escape -> exit code 0, nothing on stderr"
