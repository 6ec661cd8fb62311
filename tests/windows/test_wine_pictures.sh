# The Windows program from the zip, started under Wine from a folder that is
# not its own, finds file/ beside itself and shows the title in a 640x480
# window captioned "Vexmoor" with the game's icon; the title, the shop after buying, the controls
# picture and the stage's last play frame (held still by the game for 100 ms,
# caught by reading the window back) are the Linux program's, pixel for pixel.
# Both run with the wall clock their random numbers are seeded from held at
# the same instant (frozen_clock.c), so the play frames hold the same rocks
# and coins.
source "$(dirname "$0")/wine_lib.sh"
use_shipped_files
gcc -O2 -shared -fPIC -o "$BOX/frozen_clock.so" "$WIN_ROOT/tests/windows/frozen_clock.c" -ldl ||
  fail "could not build frozen_clock.so"
wine_runner "$BOX/vexmoor-still" "$WIN_EXE" "LD_PRELOAD=$BOX/frozen_clock.so"
linux_runner "$BOX/linux-still" "$LINUX_VEXMOOR" "LD_PRELOAD=$BOX/frozen_clock.so"

# One course: title, buy two seconds, controls, play until time runs out.
# course <label> <start command> <folder>
course() {
  local label=$1 start=$2 dir=$3
  $start "$dir"
  [ "$WIN_W" = 640 ] && [ "$WIN_H" = 480 ] || fail "$label: window is ${WIN_W}x${WIN_H}, expected 640x480"
  [ "$(xdotool getwindowname "$WID")" = Vexmoor ] || fail "$label: caption is not Vexmoor"
  expect_scene 15 "$label: the title" $(title_draws 0)
  if [ "$label" = windows ]; then
    # The icon resource made from packaging/vexmoor.png, on the window.
    $PY "$WIN_ROOT/tests/windows/window_icon.py" "$WID" "$WIN_ROOT/packaging/vexmoor.png" >"$WORK/icon" ||
      fail "the window's icon is not the program's: $(cat "$WORK/icon")"
  fi
  cp "$LAST_SHOT" "$WORK/$label-title.png"
  enter_shop
  click_at 300 100 0.05; move_to 320 470
  wait_for 3 digits "$FILES" 1 565 250 5 || fail "$label: buy one did not give 1 s"
  click_at 300 100 0.05; move_to 320 470
  expect_scene 3 "$label: the shop after buying two seconds" $(shop_draws 11400 2)
  cp "$LAST_SHOT" "$WORK/$label-shop.png"
  press Return
  expect_scene 3 "$label: the controls picture" sousa.png@320,240,5
  cp "$LAST_SHOT" "$WORK/$label-controls.png"
  # The stage start (one second), two seconds of play, then the end text in
  # red over the last play frame.
  press Return
  "${FAVOURED[@]}" $PY "$WIN_ROOT/tests/windows/catch_frame.py" "$WID" "$GAME_PID" "$WORK/$label-play.png" 60 330 250 450 270 ||
    fail "$label: the stage's last frame was not caught (exit code $?)"
  expect_scene 6 "$label: the failed screen" Failed....png@320,240,5 retry.png@320,240,5 Quit.png@320,240,5
  press Escape
  expect_exit_code 0 30
}

start_windows() { start_wine_game "$@"; }
start_linux() { start_game "$@"; }
mkdir "$WORK/elsewhere"
VEXMOOR=$BOX/vexmoor-still
course windows start_windows "$WORK/elsewhere"
grep -q 'file/' "$WORK/stderr" && fail "warnings with the shipped files: $(grep 'file/' "$WORK/stderr")"
note "Windows program, started in another folder: title, shop, controls and play shown"
VEXMOOR=$BOX/linux-still
course linux start_linux "$WORK"

for screen in title shop controls play; do
  cmp -s <($PY -c "from PIL import Image; import sys; sys.stdout.buffer.write(Image.open('$WORK/windows-$screen.png').convert('RGB').tobytes())") \
         <($PY -c "from PIL import Image; import sys; sys.stdout.buffer.write(Image.open('$WORK/linux-$screen.png').convert('RGB').tobytes())") ||
    fail "$screen: the Windows picture differs from the Linux one ($($IMG same "$WORK/windows-$screen.png" "$WORK/linux-$screen.png" 0))"
  note "$screen: identical pixel for pixel"
done
note "PASS: title, shop after buying, controls, last play frame identical to the Linux program's"
