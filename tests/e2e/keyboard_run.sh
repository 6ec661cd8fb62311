# The whole run by keyboard alone, shared by the Linux program and the
# Windows one under Wine: sourced after the game was started with the
# pointer off its window, by a script that has sourced tests/e2e/lib.sh.
# No mouse event at all: Space on the title and the tutorial, the shop by
# arrows with Enter's reminder, play steered by arrows, P to pause and go
# on, M for the sound, the failure screen, RETRY by Space, Escape.
# Every press lasts as long as a person's does (0.05, 0.12 or 0.2 s, in
# turn); the shop also takes a hold of Up, Space held into it, and P
# held for a moment.
expect_sprites 8 "the title" title_1.png@320,240,5 title_2.png@320,240,5

TAP_LENGTHS=(0.05 0.12 0.2)
TAPS=0
tap() { # key [seconds]: a press of the next human length, then a moment
  local length=${2:-${TAP_LENGTHS[TAPS % 3]}}
  TAPS=$((TAPS + 1))
  press "$1" "$length"
  sleep 0.25
}

tap space
expect_scene 6 "the tutorial after Space on the title" tutorial.png@320,240,5
sleep 0.5
expect_scene 3 "the tutorial, still" tutorial.png@320,240,5

figures() { # money seconds what
  wait_for 6 digits "$FILES" "$1" 165 250 5 && wait_for 6 digits "$FILES" "$2" 565 250 5 ||
    fail "after $3 the shop shows $(read_number "$LAST_SHOT" 165 250 5) money and $(read_number "$LAST_SHOT" 565 250 5) s, expected $1 and $2"
  note "$3: $1 money, $2 s"
}

# Space held from the tutorial into the shop belongs to the tutorial: Up
# buys one second while it is held, and the stage waits for a new press.
keydown space
expect_scene 6 "the shop after Space on the tutorial" $(shop_draws 12000 0)
tap Up 0.12
figures 11700 1 "Up with Space still held from the tutorial"
sleep 0.6
expect_scene 3 "the shop, Space held on (no stage start)" $(shop_draws 11700 1)
keyup space
sleep 0.6
expect_scene 3 "the shop, Space let go (no stage start)" $(shop_draws 11700 1)
note "Space -> tutorial -> shop; Space held in: no start, Up buys one"
tap Down
figures 12000 0 "Down (sell one)"

# With nothing bought, Enter shows the red reminder for a moment.
sleep 0.3
$IMG red "$(shot)" 390 350 640 395 1 >/dev/null && fail "reminder drawn before any key"
# The reminder and the stage start show for a moment (two seconds, one):
# too short for the screenshots of Wine on a busy machine, where the Windows
# run passes them over (the same game code is checked here on Linux).
[ "${CHECK_MOMENTS:-1}" = 1 ] && start_recording reminder
tap Return
if [ "${CHECK_MOMENTS:-1}" = 1 ]; then
  wait_recorded 3 red 390 350 640 395 40 || fail "no red reminder after Enter with 0 s bought ($LAST_SHOT)"
  stop_recording
  note "Enter with 0 s: the reminder"
fi
# (Two seconds are 120 frames: a busy machine's slower frames take longer.)
wait_for_not 4 red 390 350 640 395 1 || fail "the reminder stayed ($LAST_SHOT)"

# Each tap of an arrow is one trade, whatever its length.
bought=0
for length in 0.05 0.12 0.2; do
  tap Up "$length"; bought=$((bought + 1))
  figures $((12000 - 300 * bought)) $bought "a $length s press of Up"
done
tap Down 0.2; figures 11400 2 "a 0.2 s press of Down (sell one)"
tap Left;  figures 0 40 "Left (the money box: buy all)"
tap Right; figures 12000 0 "Right (the clock box: sell all)"

# Up held on (lib.sh's check_holds).
total=0
hold_up() { timed_press Up "$1"; }
check_holds Up hold_up
# Taps to 15 s (Down where a slow screenshot let the hold buy more): short
# of the ~19 s that stage 1's goal takes, and enough that a busy machine's
# slow screenshots leave play time for the checks below.
target=15
while [ "$total" -lt $target ]; do tap Up; total=$((total + 1)); done
while [ "$total" -gt $target ]; do tap Down; total=$((total - 1)); done
figures $((12000 - 300 * target)) $target "taps to $target s"

tap m   # sound off: the game goes on as before
tap Return
expect_scene 6 "the controls screen" sousa.png@320,240,5
if [ "${CHECK_MOMENTS:-1}" = 1 ]; then
  see_stage_start 5 tap space
else
  tap space
  expect_sprites 6 "the play HUD" stage.png@80,35,3 number.png:1:10:8:16@125,35,3
fi

# P stands play still: the seconds left stay, the sign shows; P goes on.
# Each is held for 0.3 s: one press, one change, however many frames it spans.
pause_sign() { $IMG yellow "$1" 280 210 360 236 30 >/dev/null; }
sign_is() { if [ "$1" = on ]; then pause_sign "$2"; else ! pause_sign "$2"; fi; }
hold_p() { # on|off: P held for 0.3 s or more; once the sign is so, it stays so while held
  local until=$(($(date +%s%N) + 300000000)) n=0 s
  local deadline=$((SECONDS + 15))
  keydown p
  until s=$(shot); sign_is "$1" "$s"; do
    [ $SECONDS -lt $deadline ] || { keyup p; fail "P held: the pause sign is not $1 ($s)"; }
  done
  while [ "$n" -lt 1 ] || [ "$(date +%s%N)" -lt "$until" ]; do
    s=$(shot); n=$((n + 1))
    sign_is "$1" "$s" || { keyup p; fail "P held: the pause sign did not stay $1 ($s)"; }
  done
  keyup p
  LAST_SHOT=$s
}
hold_p on
before=$(read_number "$LAST_SHOT" 450 30 3)
paused_shot=$LAST_SHOT
sleep 2
after_shot=$(shot)
after=$(read_number "$after_shot" 450 30 3)
[ "$before" = "$after" ] || fail "paused, the seconds left went from $before to $after"
$IMG same "$after_shot" "$paused_shot" 0 0 640 480 0.5 >/dev/null || fail "the paused picture changed"
note "P held 0.3 s: paused at $before s left for 2 s, the picture unchanged"
hold_p off
# Down held at once, and the clock read from the same screenshots: a busy
# machine's slow ones take what is left of the stage's time.
rocket() { echo "big_rocket.png:$1:8:20:20@$2,$3,2"; }   # cell x y
keydown Down
wait_for 5 sprites "$FILES" "$(rocket 6 30 420)" || { keyup Down; fail "Down held: the rocket is not at the bottom bound"; }
keyup Down
note "Down steers the rocket to the bottom"
# A second of play is 60 frames, longer on a busy machine: wait for it.
deadline=$((SECONDS + 15))
until now=$(read_number "$LAST_SHOT" 450 30 3) && [ "$now" -lt "$before" ] 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "after P again the clock shows $now s for 15 s (was $before)"
  [ -n "$now" ] || game_running || fail "the program ended after P again"
  sleep 0.2
  LAST_SHOT=$(shot)
done
note "P held again: play goes on ($now s left)"
tap m   # sound on again

expect_scene 15 "the failed screen" Failed....png@320,240,5 retry.png@320,240,5 Quit.png@320,240,5
sleep 0.5
tap space
expect_sprites 6 "the title after Space (RETRY) on the failed screen" title_1.png@320,240,5 title_2.png@320,240,5
sleep 0.6
expect_sprites 3 "the title, still (the Space of RETRY is not a press on it)" title_1.png@320,240,5
note "Space on the failed screen: RETRY to the title"
press Escape
expect_exit_code 0 10
note "PASS: a whole run by keyboard alone"
