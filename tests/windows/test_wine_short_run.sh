# A whole short run of the Windows program under Wine, driven by X input
# events: title -> tutorial (short click on start) -> shop (buying by click)
# -> controls -> play (the arrows steer the rocket to its bounds) -> the time
# runs out -> failed -> title; Escape ends it with exit code 0. Then closing
# the window ends it with exit code 0.
source "$(dirname "$0")/wine_lib.sh"
use_shipped_files
start_wine_game
expect_scene 15 "the title" $(title_draws 0)

click_at 300 220 0.05
expect_scene 5 "the tutorial after a short click on start" tutorial.png@320,240,5
press space
expect_scene 5 "the shop after Space on the tutorial" $(shop_draws 12000 0)
note "title -> tutorial -> shop"

# Twelve seconds: time for the checks in play on a loaded machine (where a
# screenshot can take two seconds), and short of the 19 s or so in which
# the stage would reach its goal.
click_at 300 100 0.05; move_to 320 470
expect_scene 5 "the shop after buying one second" $(shop_draws 11700 1)
for _ in $(seq 11); do click_at 300 100 0.05; done
move_to 320 470
expect_scene 5 "the shop after buying twelve seconds" $(shop_draws 8400 12)
note "twelve seconds bought by click: 8400 money left"

press Return
expect_scene 5 "the controls picture" sousa.png@320,240,5
press Return
expect_sprites 5 "the play HUD" stage.png@80,35,3 number.png:1:10:8:16@125,35,3

rocket() { echo "big_rocket.png:$1:8:20:20@$2,$3,2"; }   # cell x y
steer() { # key seconds x y cell what
  keydown "$1"
  sleep "$2"
  wait_for 2 sprites "$FILES" "$(rocket "$5" "$3" "$4")" ||
    fail "while $1 is held the rocket does not show cell $5 at ($3, $4)"
  keyup "$1"
  note "$6: rocket at ($3, $4)"
}
steer Left 0.3 20 100 4 "Left to the left bound"
steer Up 0.3 20 80 2 "Up to the top bound"

expect_scene 30 "the failed screen once the time ran out" Failed....png@320,240,5 retry.png@320,240,5 Quit.png@320,240,5
sleep 0.5
press Return
expect_scene 5 "the title after Enter on the failed screen" $(title_draws 0)
note "time ran out -> failed -> title"
press Escape
expect_exit_code 0 30
note "Escape -> exit code 0"

start_wine_game
expect_scene 15 "the title" $(title_draws 0)
wm_close
expect_exit_code 0 30
note "PASS: closing the window -> exit code 0"
