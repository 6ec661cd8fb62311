# Title to shop by Enter (the tutorial never shown); buying and selling with
# the mouse and the figures that follow; the missing-time hint; Enter to the
# controls screen, the stage-start screen with its digit, play with its HUD;
# a stage lost on time ends on the failed screen; Enter back to the title.
source "$(dirname "$0")/lib.sh"
use_shipped_files
start_game
expect_scene 5 "the title" $(title_draws 0)

# Enter passes the tutorial within the frame: once Enter is up the shop
# stays, which it would not if the tutorial had been presented.
enter_shop
sleep 0.5
expect_scene 1 "the shop, still, after Enter was released" $(shop_draws 12000 0)
note "Enter on the title leads straight to the shop (12000 money, 0 s)"

# The hint while the cursor is over the start button with no time bought.
move_to 320 470
sleep 0.3
$IMG red "$(shot)" 390 350 640 395 1 >/dev/null && fail "hint drawn with the cursor away from the start button"
move_to 530 430
wait_for 3 red 390 350 640 395 40 || fail "no red hint with the cursor on the start button and 0 s ($($IMG red "$LAST_SHOT" 390 350 640 395))"
click_at 530 430
press Return
sleep 0.5
wait_for 2 red 390 350 640 395 40 || fail "the hint went away after a refused start"
$IMG sprites "$LAST_SHOT" "$FILES" nomal.png@320,240,5 >/dev/null || fail "a start without time left the shop"
note "missing-time hint shown over the start button; click and Enter refused"

# Figures after each trade: (button x y) -> money seconds.
trade() { # x y money seconds what
  click_at "$1" "$2" 0.05
  move_to 320 470
  wait_for 3 digits "$FILES" "$3" 165 250 5 && wait_for 3 digits "$FILES" "$4" 565 250 5 ||
    fail "after $5 the shop shows $(read_number "$LAST_SHOT" 165 250 5) money and $(read_number "$LAST_SHOT" 565 250 5) s, expected $3 and $4"
  note "$5: $3 money, $4 s"
}
trade 300 100 11700 1 "buy one"
trade 300 100 11400 2 "buy one again"
trade 300 400 11700 1 "sell one"
trade 100 250 0 40 "buy all"
trade 500 250 12000 0 "sell all"
trade 300 100 11700 1 "buy one"
trade 300 100 11400 2 "buy one"
move_to 530 430
sleep 0.3
$IMG red "$(shot)" 390 350 640 395 1 >/dev/null && fail "hint drawn although time is bought"
move_to 320 470

# Enter starts the first stage: the controls screen, then the stage start
# with digit 1, then play.
press Return
expect_scene 3 "the controls screen" sousa.png@320,240,5
sleep 0.3
expect_scene 1 "the controls screen, still" sousa.png@320,240,5
# The stage start and the two seconds of play go by as a busy machine's
# screenshots are read: they are read from ones recorded in the background.
start_recording stage
press Return
stage_start=(stage_start.png@320,240,5 number.png:1:10:8:16@460,120,8)
wait_recorded 2 scene "$FILES" "${stage_start[@]}" ||
  fail "the stage-start screen with digit 1 is not on screen ($($IMG scene "$LAST_SHOT" "$FILES" "${stage_start[@]}"); see $LAST_SHOT)"
note "controls screen, then stage start with digit 1"

# Play: the HUD with stage 1, money 11400 and the seconds left (1 or 0).
hud=(coin_item.png:0:2:8:8@470,30,3 stage.png@80,35,3 number.png:1:10:8:16@125,35,3 clock_icon1.png:1:2:16:16@380,30,3)
wait_recorded 3 sprites "$FILES" "${hud[@]}" ||
  fail "the play HUD is not on screen ($($IMG sprites "$LAST_SHOT" "$FILES" "${hud[@]}" | tr '\n' ' '))"
stop_recording
money=$(read_number "$LAST_SHOT" 615 30 7)
secs=$(read_number "$LAST_SHOT" 450 30 3)
note "play HUD: money $money, seconds $secs"
[ "$secs" = 1 ] || [ "$secs" = 0 ] || fail "HUD shows $secs seconds left of 2 bought"
# (a rock may have cost 20 already, a coin paid 300)
[ "$money" -ge 11300 ] 2>/dev/null && [ "$money" -le 12500 ] || fail "HUD money $money, expected about 11400"

# Two seconds later the time is up: the failed screen.
expect_scene 6 "the failed screen" Failed....png@320,240,5 retry.png@320,240,5 Quit.png@320,240,5
note "stage lost on time -> failed screen"
sleep 0.5
press Return
expect_scene 3 "the title after Enter on the failed screen (money figure unchanged)" $(title_draws 0)
note "PASS: Enter on the failed screen returns to the title"
press Escape
expect_exit_code 0
