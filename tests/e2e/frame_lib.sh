# Helpers for a window whose frame is scaled, as in full screen: sourced
# after lib.sh by a test that runs its own X server of SCREEN_W x SCREEN_H.
# They replace lib.sh's shot and move_to, which take the frame to fill the
# client area at scale 1.

# Where the frame is: the window's client area, the frame centred in it at
# the largest whole scale that fits. Points the helpers of lib.sh at it.
SCALE=1
FRAME_X=0
FRAME_Y=0
locate_frame() {
  read_geometry
  SCALE=$(( WIN_W / 640 < WIN_H / 480 ? WIN_W / 640 : WIN_H / 480 ))
  [ "$SCALE" -ge 1 ] || SCALE=1
  FRAME_X=$((WIN_X + (WIN_W - 640 * SCALE) / 2)) FRAME_Y=$((WIN_Y + (WIN_H - 480 * SCALE) / 2))
}
# Screenshots of the frame, brought back to 640x480 (nearest neighbour).
shot() {
  local f="$WORK/${1:-shot-$(date +%s%N)}.png"
  import -window root -crop "$((640 * SCALE))x$((480 * SCALE))+${FRAME_X}+${FRAME_Y}" +repage png:- \
    2>/dev/null | convert - -sample '640x480!' "$f" 2>/dev/null || fail "screen capture failed"
  echo "$f"
}
move_to() { xdotool mousemove $((FRAME_X + $1 * SCALE)) $((FRAME_Y + $2 * SCALE)); sleep 0.02; }
full_screen() { [ "$WIN_W" = "$SCREEN_W" ] && [ "$WIN_H" = "$SCREEN_H" ]; }
# Waits up to 5 s for the window to be in full screen (1) or not (0).
expect_full() { # 1|0 what
  local i
  for i in $(seq 50); do
    locate_frame
    if full_screen; then [ "$1" = 1 ] && break; else [ "$1" = 0 ] && break; fi
    sleep 0.1
  done
  if full_screen; then [ "$1" = 1 ] || fail "$2: still in full screen"
  else [ "$1" = 0 ] || fail "$2: not in full screen (window ${WIN_W}x${WIN_H})"; fi
  sleep 0.3   # a frame drawn at the new size
}
# The title's marker (either cell) over the start button, where the mouse
# points in the frame, proves drawing and mouse mapping at this scale.
# The pointer comes in two steps, as a hand's move ends in several motion
# events: under Wine the first one into a window just out of full screen is
# sometimes lost.
marker_follows_mouse() { # what
  move_to 296 216
  move_to 300 220
  wait_for 3 sprites "$FILES" "coin_icon.png:0:2:16:16@210,220,2" ||
    wait_for 3 sprites "$FILES" "coin_icon.png:1:2:16:16@210,220,2" ||
    fail "$1: no marker over the start button with the mouse on it (scale $SCALE)"
  move_to 320 470
  expect_scene 3 "$1: the title" $(title_draws 0)
}
