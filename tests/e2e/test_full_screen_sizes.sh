# Full screen on the screens players have, under a real window manager:
# openbox in an X server of this test's own for each size. F11 shows the
# title filling the screen's height (at 2560x1440, three times its size),
# sharp: every screen pixel inside a game pixel has that pixel's colour, and
# one across the edge of two a colour between theirs (at the sizes between
# whole multiples some do blend: not nearest neighbour at a fractional
# scale). The mouse points at what is drawn under it. The screenshots stay
# in the scratch folder (KEEP_E2E=1 keeps it).
source "$(dirname "$0")/lib.sh"
use_shipped_files
source "$E2E_DIR/frame_lib.sh"
. "$ROOT/tools/xvfb.sh"

WM_PID=""
stop_screen() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
  WM_PID=""
  stop_xvfb
  xvfb_pid=""
}
trap 'e2e_cleanup; stop_screen' EXIT

# name width height: the picture's left, top, width and height in full screen
for size in "1366 768 171 0 1024 768" "1280 800 106 0 1067 800" "1600 900 200 0 1200 900" \
            "1920 1080 240 0 1440 1080" "2560 1440 320 0 1920 1440"; do
  read -r SCREEN_W SCREEN_H want_x want_y want_w want_h <<<"$size"
  start_xvfb 150 199 "${SCREEN_W}x${SCREEN_H}x24"
  export DISPLAY=$display
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
  wmctrl -m >/dev/null 2>&1 || fail "openbox did not come up: $(cat "$WORK/openbox.log")"

  start_game
  xdotool windowactivate --sync "$WID" 2>/dev/null
  locate_frame
  move_to 320 470
  expect_scene 5 "the title in a 640x480 window on ${SCREEN_W}x${SCREEN_H}" $(title_draws 0)
  window_title=$WORK/title-window-${SCREEN_W}x${SCREEN_H}.png
  cp "$LAST_SHOT" "$window_title"

  xdotool key F11
  expect_full 1 "F11 on ${SCREEN_W}x${SCREEN_H}"
  [ "$((FRAME_X - WIN_X)) $((FRAME_Y - WIN_Y)) $FRAME_W $FRAME_H" = "$want_x $want_y $want_w $want_h" ] ||
    fail "the test's own rule places the picture at $FRAME_X,$FRAME_Y ${FRAME_W}x${FRAME_H} on ${SCREEN_W}x${SCREEN_H}"
  move_to 320 470
  expect_scene 5 "the title in full screen on ${SCREEN_W}x${SCREEN_H}" $(title_draws 0)
  full=$WORK/full-${SCREEN_W}x${SCREEN_H}.png
  # The picture as the screen shows it, waiting out frames of the window's
  # old size (a busy machine may show one after the switch).
  deadline=$((SECONDS + 10))
  while :; do
    import -window root "$full" 2>/dev/null || fail "screen capture failed"
    sharp=$($IMG sharp "$full" "$window_title" "$FRAME_X" "$FRAME_Y" "$FRAME_W" "$FRAME_H") &&
      $IMG black "$full" 0 0 "$FRAME_X" "$SCREEN_H" >/dev/null &&
      $IMG black "$full" $((FRAME_X + FRAME_W)) 0 "$SCREEN_W" "$SCREEN_H" >/dev/null && break
    [ $SECONDS -ge $deadline ] && fail "on ${SCREEN_W}x${SCREEN_H} the picture is not ${FRAME_W}x${FRAME_H} at ($FRAME_X, $FRAME_Y) with black bars, sharp: $sharp (see $full)"
    sleep 0.3
  done
  blended=${sharp#*; }
  blended=${blended%% of *}
  if [ "$SCALE" = 0 ] && [ "$blended" -eq 0 ]; then
    fail "on ${SCREEN_W}x${SCREEN_H} no pixel across an edge is blended: nearest neighbour at a fractional scale"
  fi
  marker_follows_mouse "full screen on ${SCREEN_W}x${SCREEN_H}"
  note "${SCREEN_W}x${SCREEN_H}: the picture ${FRAME_W}x${FRAME_H} at ($((FRAME_X - WIN_X)), $((FRAME_Y - WIN_Y))), $sharp; the mouse mapped"

  press Escape
  expect_exit_code 0
  stop_screen
done
