# Helpers for a window whose frame is scaled, as in full screen: sourced
# after lib.sh by a test that runs its own X server of SCREEN_W x SCREEN_H.
# They replace lib.sh's shot and move_to, which take the frame to fill the
# client area at scale 1.

# Where the frame is: the window's client area, the picture in it as
# tests/data/picture_fit.txt shows (a whole multiple of 640x480 where that
# covers 85% of the largest 4:3 picture that fits, else that picture).
# Points the helpers of lib.sh at it; SCALE is the whole multiple, or 0.
SCALE=1
FRAME_X=0
FRAME_Y=0
FRAME_W=640
FRAME_H=480
fit_picture() { # width height: sets FRAME_W FRAME_H SCALE
  local w=$1 h=$2 side unit whole
  if [ $((w * 480)) -le $((h * 640)) ]; then side=$w unit=640; else side=$h unit=480; fi
  whole=$((side / unit))
  if [ "$whole" -ge 1 ] && [ $((100 * whole * whole * unit * unit)) -ge $((85 * side * side)) ]; then
    SCALE=$whole FRAME_W=$((640 * whole)) FRAME_H=$((480 * whole))
  elif [ "$unit" = 640 ]; then
    SCALE=0 FRAME_W=$w FRAME_H=$(((3 * w + 2) / 4))
  else
    SCALE=0 FRAME_W=$(((4 * h + 1) / 3)) FRAME_H=$h
  fi
}
locate_frame() {
  read_geometry
  fit_picture "$WIN_W" "$WIN_H"
  FRAME_X=$((WIN_X + (WIN_W - FRAME_W) / 2)) FRAME_Y=$((WIN_Y + (WIN_H - FRAME_H) / 2))
}
# Screenshots of the frame, brought back to 640x480 (nearest neighbour: the
# middle of each game pixel, which blends with no other between whole sizes).
shot() {
  local f="$WORK/${1:-shot-$(date +%s%N)}.png"
  import -window root -crop "${FRAME_W}x${FRAME_H}+${FRAME_X}+${FRAME_Y}" +repage png:- \
    2>/dev/null | convert - -sample '640x480!' "$f" 2>/dev/null || fail "screen capture failed"
  echo "$f"
}
# To the middle of game pixel (x, y).
move_to() {
  xdotool mousemove $((FRAME_X + (2 * $1 + 1) * FRAME_W / 1280)) $((FRAME_Y + (2 * $2 + 1) * FRAME_H / 960))
  sleep 0.02
}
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
    fail "$1: no marker over the start button with the mouse on it (picture ${FRAME_W}x${FRAME_H})"
  move_to 320 470
  expect_scene 3 "$1: the title" $(title_draws 0)
}
