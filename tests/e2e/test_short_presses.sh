# Presses far shorter than a frame (press and release sent by one xdotool
# run, about a millisecond apart) reach the game, each one, several in a
# row: Enter on the title, clicks on the shop's buy and sell buttons (also
# one with the pointer moved away at once), Escape.
source "$(dirname "$0")/lib.sh"
use_shipped_files
start_game
expect_scene 5 "the title" $(title_draws 0)

tap_key() { xdotool keydown "$1" keyup "$1"; }
tap_click() { move_to "$1" "$2"; sleep 0.05; xdotool mousedown 1 mouseup 1; sleep 0.1; }

tap_key Return
expect_scene 5 "the shop after a tap of Enter" $(shop_draws 12000 0)
note "a tap of Enter on the title leads to the shop"

# Every tap is one trade (300 money for a second): none lost, none doubled.
shop_shows() { # money seconds what
  move_to 320 470
  wait_for 3 digits "$FILES" "$1" 165 250 5 && wait_for 3 digits "$FILES" "$2" 565 250 5 ||
    fail "after $3 the shop shows $(read_number "$LAST_SHOT" 165 250 5) money and $(read_number "$LAST_SHOT" 565 250 5) s, expected $1 and $2"
  note "$3: $1 money, $2 s"
}
for _ in 1 2 3 4 5; do tap_click 300 100; done
shop_shows 10500 5 "five taps on buy one"
for _ in 1 2 3; do tap_click 300 400; done
shop_shows 11400 2 "three taps on sell one"

# A tap and a move away before any frame read them: the press counts where
# it was made.
move_to 300 100; sleep 0.05
xdotool mousedown 1 mouseup 1 mousemove $((WIN_X + 320)) $((WIN_Y + 470))
shop_shows 11100 3 "a tap on buy one, the pointer moved away at once"

tap_key Escape
expect_exit_code 0
note "PASS: a tap of Escape in the shop -> exit code 0"
