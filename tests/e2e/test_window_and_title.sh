# The window (640x480, caption "Vexmoor"), the title picture with its money
# figure, the blinking marker over the buttons, and the title's quit button.
source "$(dirname "$0")/lib.sh"
use_shipped_files
start_game

[ "$WIN_W" = 640 ] && [ "$WIN_H" = 480 ] || fail "window is ${WIN_W}x${WIN_H}, expected 640x480"
name=$(xdotool getwindowname "$WID")
[ "$name" = Vexmoor ] || fail "caption is '$name', expected 'Vexmoor'"
note "window ${WIN_W}x${WIN_H} captioned '$name'"

# The five title pictures and the money figure 0 (no cleared run yet).
expect_scene 5 "the title with money figure 0" $(title_draws 0)
[ "$(read_number "$LAST_SHOT" 600 460 7)" = 0 ] || fail "title money figure is not a single 0"
note "title picture and money figure 0 drawn"

# The marker follows the cursor over the start and the quit button only.
marker() { echo "coin_icon.png:$1:2:16:16@210,$2,2"; }
move_to 300 220
wait_for 3 sprites "$FILES" "$(marker 0 220)" || wait_for 3 sprites "$FILES" "$(marker 1 220)" ||
  fail "no marker at (210, 220) with the cursor on the start button"
move_to 300 390
wait_for 3 sprites "$FILES" "$(marker 0 390)" || wait_for 3 sprites "$FILES" "$(marker 1 390)" ||
  fail "no marker at (210, 390) with the cursor on the quit button"
# Both cells of the marker show within one 60-frame period.
seen0=0 seen1=0
for _ in $(seq 12); do
  f=$(shot)
  $IMG sprites "$f" "$FILES" "$(marker 0 390)" >/dev/null && seen0=1
  $IMG sprites "$f" "$FILES" "$(marker 1 390)" >/dev/null && seen1=1
  [ $seen0 = 1 ] && [ $seen1 = 1 ] && break
  sleep 0.13
done
[ $seen0 = 1 ] && [ $seen1 = 1 ] || fail "the marker does not blink (cell 0 seen: $seen0, cell 1 seen: $seen1)"
move_to 320 470
expect_scene 3 "the title without marker once the cursor left the buttons" $(title_draws 0)
note "marker shown and blinking over start and quit, gone elsewhere"

# Nothing to warn about with every asset in place.
grep -q 'file/' "$WORK/stderr" && fail "warnings with the shipped assets: $(grep 'file/' "$WORK/stderr")"

# The quit button ends the program with exit code 0.
click_at 300 390
expect_exit_code 0
note "PASS: quit button -> exit code 0"
