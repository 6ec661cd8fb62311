# A short click on the title's start button shows the tutorial, a long one
# passes it over; Space leaves the tutorial; in play the rocket follows the
# arrow keys and stops at its bounds (x 20 and 640, y 80 and 420); Escape ends
# the program from play and from the shop with exit code 0.
source "$(dirname "$0")/lib.sh"
use_shipped_files
start_game
expect_scene 5 "the title" $(title_draws 0)

click_at 300 220 0.05
expect_scene 3 "the tutorial after a short click on start" tutorial.png@320,240,5
sleep 0.5
expect_scene 1 "the tutorial, still" tutorial.png@320,240,5
press space
expect_scene 3 "the shop after Space on the tutorial" $(shop_draws 12000 0)
note "short click -> tutorial; Space -> shop"

click_at 100 250 0.05
move_to 320 470
wait_for 3 digits "$FILES" 40 565 250 5 || fail "buy all did not give 40 s"
press Return
expect_scene 3 "the controls screen" sousa.png@320,240,5
# Play's clock runs from the stage start's end.
see_stage_start 2 press Return
secs=$(read_number "$LAST_SHOT" 450 30 3)
[ "$secs" -ge 37 ] 2>/dev/null && [ "$secs" -le 39 ] || fail "HUD shows $secs s left of 40 bought"
note "play: HUD stage 1, $secs s left"

rocket() { echo "big_rocket.png:$1:8:20:20@$2,$3,2"; }   # cell x y
# Hold an arrow long enough to reach the bound: the rocket shows the cell of
# its direction there; let go: it rests at the bound (cell 0).
steer() { # key seconds x y what cell: seconds, how long it takes at full speed
  keydown "$1"
  wait_for "$(awk -v s="$2" 'BEGIN { print int(s) + 2 }')" sprites "$FILES" "$(rocket "$6" "$3" "$4")" ||
    fail "while $1 is held the rocket does not show cell $6 at ($3, $4)"
  keyup "$1"
  wait_for 3 sprites "$FILES" "$(rocket 0 "$3" "$4")" ||
    fail "after $5 the rocket is not at ($3, $4) ($($IMG sprites "$LAST_SHOT" "$FILES" "$(rocket 0 "$3" "$4")"))"
  note "$5: rocket at ($3, $4)"
}
steer Left 0.3 20 100 "Left from (30, 100)" 4
steer Up 0.3 20 80 "Up to the top bound" 2
steer Down 1.5 20 420 "Down to the bottom bound" 6
steer Right 2.5 640 420 "Right to the right edge" 0
steer Up 1.5 640 80 "Up along the right edge" 2
# Held against a bound, the rocket stays there.
keydown Up; sleep 0.5
wait_for 2 sprites "$FILES" "$(rocket 2 640 80)" || fail "Up held at the top bound moved the rocket off y 80"
keyup Up

press Escape
expect_exit_code 0
note "Escape in play -> exit code 0"

# A long click on start: the button is still held after the pause, so the
# tutorial is passed over as with Enter.
start_game
expect_scene 5 "the title" $(title_draws 0)
click_at 300 220 0.7
move_to 320 470
expect_scene 3 "the shop after a long click on start" $(shop_draws 12000 0)
note "long click on start -> shop, tutorial passed over"
press Escape
expect_exit_code 0
note "PASS: Escape in the shop -> exit code 0"
