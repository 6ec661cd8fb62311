# Every way out: Escape on several screens, the failed screen's quit button,
# the window manager's close request (WM_DELETE_WINDOW) on the title, in play
# and during a pause, each with exit code 0; and with no display, exit code
# -1 and a one-line reason. (The title's quit button: test_window_and_title.)
source "$(dirname "$0")/lib.sh"
use_shipped_files

to_title() { start_game; expect_scene 5 "the title" $(title_draws 0); }
to_tutorial() { to_title; click_at 300 220 0.05; move_to 320 470; expect_scene 3 "the tutorial" tutorial.png@320,240,5; }
to_shop() { to_title; enter_shop; }
# Buys $1 clicks of one second, then Enter to the controls screen.
to_controls() {
  to_shop
  local i
  for i in $(seq "${1:-1}"); do click_at 300 100 0.05; sleep 0.15; done
  move_to 320 470
  press Return
  expect_scene 3 "the controls screen" sousa.png@320,240,5
}
to_play() { to_controls "${1:-5}"; press Return; expect_sprites 3 "the play HUD" stage.png@80,35,3; }
to_failed() { to_play 1; expect_scene 6 "the failed screen" Failed....png@320,240,5 retry.png@320,240,5 Quit.png@320,240,5; }

ways=0
left_by() { # what
  expect_exit_code 0 5
  [ "$(grep -c . "$WORK/stderr")" -le 1 ] || fail "$1: unexpected output on stderr"
  ways=$((ways + 1))
  note "$1 -> exit code 0"
}

to_title;    press Escape; left_by "Escape on the title"
to_tutorial; press Escape; left_by "Escape on the tutorial"
to_shop;     press Escape; left_by "Escape in the shop"
to_controls; press Escape; left_by "Escape on the controls screen"
to_failed;   press Escape; left_by "Escape on the failed screen"
to_failed;   click_at 315 380; left_by "quit button of the failed screen"
to_title;    wm_close; left_by "WM_DELETE_WINDOW on the title"
to_play;     wm_close; left_by "WM_DELETE_WINDOW in play"
# Closed during the 300 ms pause after a start click: the pause runs out,
# then the next frame sees the close.
to_title;    click_at 300 220 0.05; wm_close; left_by "WM_DELETE_WINDOW during a pause"

# No display: the platform cannot start.
(cd "$WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY "$VEXMOOR") >"$WORK/stdout" 2>"$WORK/stderr" &
GAME_PID=$!
expect_exit_code 255 10
lines=$(grep -c . "$WORK/stderr")
[ "$lines" = 1 ] || fail "with no display: $lines lines on stderr, expected one: $(cat "$WORK/stderr")"
note "no display -> exit code -1 (255), stderr: $(cat "$WORK/stderr")"
note "PASS: $ways ways out, each exit code 0; no display -1"
