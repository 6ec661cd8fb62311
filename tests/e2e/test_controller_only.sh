# A run with a game controller and no other input: no key, no mouse event
# (the pointer stays outside the window from before it opens). The pad is
# SDL's virtual joystick, attached inside the program by a test-only
# preloaded library (pad_preload.cpp) that this script drives through a file
# of commands: title to tutorial to shop by A, buying and selling by D-pad,
# Start's reminder, the stick (nothing within its dead zone), presses of a
# person's length and holds, A held into the shop, play steered by
# D-pad and stick, Start to pause and go on, unplugged and plugged in again,
# and Back quitting from the failure screen.
source "$(dirname "$0")/lib.sh"
PAD_LIB=${VEXMOOR_TEST_PAD_LIB:-$(dirname "$VEXMOOR")/tests/libvexmoor_test_pad.so}
[ -f "$PAD_LIB" ] || fail "no test pad library at $PAD_LIB"
use_shipped_files
PAD=$WORK/pad
: >"$PAD"
pad() { echo "$*" >>"$PAD"; sleep 0.25; }

xdotool mousemove 0 0
# start_game, with the pad library preloaded into the program alone.
(cd "$WORK" && LD_PRELOAD=$PAD_LIB VEXMOOR_TEST_PAD=$PAD exec "$VEXMOOR") >"$WORK/stdout" 2>"$WORK/stderr" &
GAME_PID=$!
find_window
expect_sprites 5 "the title" title_1.png@320,240,5 title_2.png@320,240,5
pad plug 0

pad tap 0 a
expect_scene 3 "the tutorial after A on the title" tutorial.png@320,240,5
sleep 0.5
expect_scene 1 "the tutorial, still" tutorial.png@320,240,5
figures() { # money seconds what
  wait_for 3 digits "$FILES" "$1" 165 250 5 && wait_for 3 digits "$FILES" "$2" 565 250 5 ||
    fail "after $3 the shop shows $(read_number "$LAST_SHOT" 165 250 5) money and $(read_number "$LAST_SHOT" 565 250 5) s, expected $1 and $2"
  note "$3: $1 money, $2 s"
}
# A held from the tutorial into the shop belongs to the tutorial: D-pad up
# buys one second while it is held, and the stage waits for a new press.
pad down 0 a
expect_scene 3 "the shop after A on the tutorial" $(shop_draws 12000 0)
pad hold 0 up 0.12
figures 11700 1 "D-pad up with A still held from the tutorial"
sleep 0.6
expect_scene 2 "the shop, A held on (no stage start)" $(shop_draws 11700 1)
pad up 0 a
sleep 0.6
expect_scene 2 "the shop, A let go (no stage start)" $(shop_draws 11700 1)
note "A -> tutorial -> shop; A held in: no start, D-pad up buys one"
pad tap 0 down
figures 12000 0 "D-pad down (sell one)"

pad tap 0 start
wait_for 1 red 390 350 640 395 40 || fail "no red reminder after Start with 0 s bought"
note "Start with 0 s: the reminder"

# Each press of the D-pad is one trade, however long it lasts.
bought=0
for length in 0.05 0.12 0.2; do
  pad hold 0 up "$length"; bought=$((bought + 1))
  figures $((12000 - 300 * bought)) $bought "a $length s press of D-pad up"
done
pad hold 0 down 0.12; figures 11400 2 "a 0.12 s press of D-pad down (sell one)"
pad tap 0 left;  figures 0 40 "D-pad left (buy all)"
pad tap 0 right; figures 12000 0 "D-pad right (sell all)"
pad stick 0 3000 -4000   # within the dead zone: no purchase
sleep 0.5
figures 12000 0 "the stick within its dead zone"
pad stick 0 0 0
pad flick 0 0 -32767
figures 11700 1 "a flick of the stick up"
# D-pad up held on (lib.sh's check_holds). The pad library lets go at the
# program's first pump that long after the press, so every trade falls
# within the time asked for.
total=1
hold_up() { pad hold 0 up "$1" && sleep "$1" && echo "$1"; }
check_holds "D-pad up" hold_up 0.5
# Presses to 17 s, short of the ~19 s that stage 1's goal takes.
while [ "$total" -lt 17 ]; do pad tap 0 up; total=$((total + 1)); done
while [ "$total" -gt 17 ]; do pad tap 0 down; total=$((total - 1)); done
figures 6900 17 "presses to 17 s"

pad tap 0 a
expect_scene 3 "the controls screen" sousa.png@320,240,5
see_stage_start 2 pad tap 0 a

rocket() { echo "big_rocket.png:$1:8:20:20@$2,$3,2"; }   # cell x y
# Start stands the stage still, its clock too: the slow screenshots of a
# busy machine are taken while it stands (the paused picture shows the
# rocket where it is, facing ahead). Start again goes on.
pause() {
  pad tap 0 start
  wait_for 5 yellow 280 210 360 236 30 || fail "no pause sign after Start"
}
go_on() { pad tap 0 start; }

pad down 0 down
wait_for 5 sprites "$FILES" "$(rocket 6 30 420)" || fail "D-pad down held: the rocket is not at the bottom bound"
pad up 0 down
pause
before=$(read_number "$LAST_SHOT" 450 30 3)
$IMG sprites "$LAST_SHOT" "$FILES" "$(rocket 0 30 420)" >/dev/null ||
  fail "D-pad down held: the rocket is not at the bottom bound"
note "D-pad down steers to the bottom; Start: paused at $before s left"
sleep 1.5
after=$(read_number "$(shot)" 450 30 3)
[ "$before" = "$after" ] || fail "paused, the seconds left went from $before to $after"
go_on
# A second of play is 60 frames, longer on a busy machine: wait for it.
deadline=$((SECONDS + 15))
until now=$(read_number "$(shot)" 450 30 3) && [ "$now" -lt "$before" ] 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "after Start again the clock shows $now s for 15 s (was $before)"
  sleep 0.2
done
pause
note "Start again: play went on ($now s left)"
go_on

# Unplugged while holding up: the rocket stops short of the top (held, it
# would be there in 1.2 s). Plugged in again during play, the pad works.
pad down 0 up
pad unplug 0
sleep 1.5
pad plug 0
pause
where=$($IMG findsprite "$LAST_SHOT" "$FILES" "$(rocket 0 30 80)" 30 80 30 420 | cut -d' ' -f2)
[ -n "$where" ] && [ "$where" -gt 80 ] && [ "$where" -lt 420 ] ||
  fail "after unplugging while holding up, the rocket is at y $where"
note "unplugged while holding up: the rocket stopped at y $where"
go_on
pad down 0 up
wait_for 5 sprites "$FILES" "$(rocket 2 30 80)" || fail "plugged in again, D-pad up does not steer"
pad up 0 up
pause
$IMG sprites "$LAST_SHOT" "$FILES" "$(rocket 0 30 80)" >/dev/null || fail "plugged in again, D-pad up held: the rocket is not at the top bound"
note "plugged in again: D-pad up steers to the top"
go_on
pad stick 0 0 32767
wait_for 5 sprites "$FILES" "$(rocket 6 30 420)" || fail "the stick down: the rocket is not at the bottom bound"
pad stick 0 0 0
pause
$IMG sprites "$LAST_SHOT" "$FILES" "$(rocket 0 30 420)" >/dev/null || fail "the stick down: the rocket is not at the bottom bound"
note "the stick down steers to the bottom"
go_on

expect_scene 15 "the failed screen" Failed....png@320,240,5 retry.png@320,240,5 Quit.png@320,240,5
sleep 0.5
pad tap 0 back
expect_exit_code 0
note "PASS: Back on the failure screen quits (exit code 0)"
