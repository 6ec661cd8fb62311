# The desktop program's own pictures of the screens that the web build must
# match pixel for pixel, taken with the e2e harness in the X server of $DISPLAY.
# Usage: bash desktop_shots.sh <vexmoor-binary> <repo-root> <out-dir>
# Writes title, tutorial, shop_no_time, shop_buy_all, controls and failed .png.
# The course is the one that tests/web/test_pixels.py drives in the browser.
source "$(dirname "$0")/../e2e/lib.sh"
OUT=$(readlink -f "${3:?usage: desktop_shots.sh <vexmoor-binary> <repo-root> <out-dir>}")
mkdir -p "$OUT"
keep() { cp "$LAST_SHOT" "$OUT/$1.png"; }

use_shipped_files
start_game
expect_scene 5 "the title" $(title_draws 0); keep title
click_at 300 220 0.05
move_to 320 470
expect_scene 3 "the tutorial" tutorial.png@320,240,5; keep tutorial
press space
expect_scene 3 "the shop" $(shop_draws 12000 0)
move_to 530 430
wait_for 3 red 390 350 640 395 40 || fail "no missing-time hint"; keep shop_no_time
click_at 100 250 0.05
move_to 320 470
figures() { # money seconds
  wait_for 3 digits "$FILES" "$1" 165 250 5 && wait_for 3 digits "$FILES" "$2" 565 250 5 ||
    fail "the shop does not show $1 money and $2 s"
}
figures 0 40; keep shop_buy_all
click_at 500 250 0.05
move_to 320 470
figures 12000 0
click_at 300 100 0.05
move_to 320 470
figures 11700 1
press Return
expect_scene 3 "the controls screen" sousa.png@320,240,5; keep controls
press Return
expect_scene 8 "the failed screen" Failed....png@320,240,5 retry.png@320,240,5 Quit.png@320,240,5; keep failed
press Escape
expect_exit_code 0
