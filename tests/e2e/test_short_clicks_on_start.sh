# Clicks of a millisecond or two (a touchpad's tap) on START: the title's
# shows the instruction picture, which stays until the next click, and the
# shop's shows the controls picture. A screen that takes such a click pauses
# as it hands over; the next screen, later in the same frame, must not read
# the click again. Three runs, each lost on time and retried from the
# failed screen, so a click is tried six times.
source "$(dirname "$0")/lib.sh"
use_shipped_files
start_game
expect_scene 5 "the title" $(title_draws 0)

# Press and release in one xdotool run, $3 ms apart (1: back to back).
short_click() { # x y ms
  move_to "$1" "$2"; sleep 0.05
  if [ "$3" = 1 ]; then xdotool mousedown 1 mouseup 1; else xdotool mousedown 1 sleep "0.00$3" mouseup 1; fi
}
# The scene shows, and is still there a second later.
shows_and_stays() { # what draws...
  local what=$1; shift
  expect_scene 5 "$what" "$@"
  sleep 1
  expect_scene 1 "$what, a second later" "$@"
}

for round in 1 2 3; do
  ms=$((round == 2 ? 2 : 1))
  short_click 300 220 "$ms"
  shows_and_stays "the instruction picture after a $ms ms click on the title's START" tutorial.png@320,240,5
  click_at 320 300
  move_to 320 470
  expect_scene 5 "the shop after a click on the instruction picture" $(shop_draws 12000 0)
  short_click 300 100 "$ms"
  move_to 320 470
  expect_scene 5 "the shop with a second bought" $(shop_draws 11700 1)
  short_click 535 430 "$ms"
  shows_and_stays "the controls picture after a $ms ms click on the shop's START" sousa.png@320,240,5
  click_at 320 300
  move_to 320 470
  expect_scene 10 "the failed screen after a stage of one second" \
    Failed....png@320,240,5 retry.png@320,240,5 Quit.png@320,240,5
  press space
  expect_scene 5 "the title after a retry" $(title_draws 0)
  note "run $round: $ms ms clicks on START showed the instruction and the controls pictures"
done

press Escape
expect_exit_code 0
note "PASS: six short clicks on START, none passed over a picture"
