# Shared harness of the end-to-end tests: sourced by tests/e2e/test_*.sh, each
# run as `bash test_x.sh <vexmoor-binary> <repo-root>` with DISPLAY set to a
# private X server. Starts the real program from a scratch folder holding
# file/, drives it with X input events (XTEST through xdotool), reads the
# window back from screenshots and checks exit codes and stderr.
set -uo pipefail

VEXMOOR=$(readlink -f "${1:?usage: test.sh <vexmoor-binary> <repo-root>}")
ROOT=$(readlink -f "${2:?usage: test.sh <vexmoor-binary> <repo-root>}")
E2E_DIR=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
PY=/usr/bin/python3            # the system Python, which has PIL and Xlib
IMG="$PY $E2E_DIR/img.py"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-e2e.XXXXXX")
GAME_PID=""
WID=""
WIN_X=0
WIN_Y=0
SHOTS=0
TEST_NAME=$(basename "$0" .sh)

e2e_cleanup() {
  stop_recording
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill "$GAME_PID" 2>/dev/null
    local i
    for i in $(seq 40); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null || true
  fi
  xdotool keyup Escape Return space Up Down Left Right p m 2>/dev/null
  xdotool mouseup 1 2>/dev/null
  if [ "${KEEP_E2E:-0}" = 1 ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}
trap e2e_cleanup EXIT

# Stops the test with a message (and where the screenshots are, if kept).
fail() {
  echo "FAIL [$TEST_NAME]: $*" >&2
  if [ -n "$GAME_PID" ] && ! kill -0 "$GAME_PID" 2>/dev/null; then
    local rc=0
    wait "$GAME_PID" 2>/dev/null || rc=$?
    echo "  (the program had ended, exit code $rc)" >&2
    GAME_PID=""
  fi
  if [ -s "$WORK/stderr" ]; then echo "--- program stderr:" >&2; head -n 40 "$WORK/stderr" >&2; fi
  KEEP_E2E=1   # keep the screenshots for a look
  exit 1
}
note() { echo "[$TEST_NAME] $*"; }

[ -n "${DISPLAY:-}" ] || fail "DISPLAY is not set (run through tools/test.sh)"
[ -x "$VEXMOOR" ] || fail "no program at $VEXMOOR"

# --- the data folder ---------------------------------------------------------

# The shipped assets, copied so that a test may damage its own copy.
use_shipped_files() {
  rm -rf "$WORK/file"
  [ -d "$ROOT/file" ] || fail "no asset folder $ROOT/file"
  cp -r "$ROOT/file" "$WORK/file"
}

# --- the program --------------------------------------------------------------

# Starts the program in $WORK (or the folder given) and waits for its window.
start_game() {
  local dir=${1:-$WORK}
  : >"$WORK/stdout"; : >"$WORK/stderr"
  (cd "$dir" && exec "$VEXMOOR") >"$WORK/stdout" 2>"$WORK/stderr" &
  GAME_PID=$!
  find_window
}

# Waits up to 15 s for the program's window and reads its position.
find_window() {
  WID=""
  local i
  for i in $(seq 150); do
    kill -0 "$GAME_PID" 2>/dev/null || fail "program ended before its window appeared"
    # --all: otherwise xdotool takes a window that matches the name alone,
    # such as one of an earlier run that is still closing.
    WID=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Vexmoor$' 2>/dev/null | head -n 1 || true)
    [ -n "$WID" ] && break
    sleep 0.1
  done
  [ -n "$WID" ] || fail "no visible window named Vexmoor after 15 s"
  read_geometry
  # No window manager here: give the window the input focus ourselves, and
  # park the pointer inside it so that keyboard events reach it either way.
  xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
  move_to 320 470
  sleep 0.3
}

# The client area on the root window. (xwininfo rather than xdotool, which
# counts a window manager's frame offset twice.)
read_geometry() {
  local info
  info=$(xwininfo -id "$WID") || fail "no window $WID"
  WIN_X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  WIN_Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  WIN_W=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  WIN_H=$(awk '/^ *Height:/ {print $2}' <<<"$info")
}

game_running() { kill -0 "$GAME_PID" 2>/dev/null; }

# Waits up to $1 seconds (default 5) for the program to end; sets EXIT_CODE.
wait_exit() {
  local limit=${1:-5} i
  for i in $(seq $((limit * 20))); do
    game_running || break
    sleep 0.05
  done
  game_running && fail "program still running ${limit} s after it was told to leave"
  EXIT_CODE=0
  wait "$GAME_PID" || EXIT_CODE=$?
  GAME_PID=""
}

expect_exit_code() {
  wait_exit "${2:-5}"
  [ "$EXIT_CODE" = "$1" ] || fail "exit code $EXIT_CODE, expected $1"
}

# --- input ---------------------------------------------------------------------

# The game reads levels once a frame (60 per second), so every key or button
# is held for several frames.
HOLD=${HOLD:-0.1}

# Holds a key (xdotool name) for $2 seconds (default $HOLD). One xdotool run
# for press, wait and release: on a loaded machine starting a second process
# for the release could stretch the hold past what the test means.
press() {
  xdotool keydown "$1" sleep "${2:-$HOLD}" keyup "$1"
}
keydown() { xdotool keydown "$1"; }
keyup() { xdotool keyup "$1"; }

# Moves the pointer to (x, y) in the window's client area.
# (No --sync: it waits for a motion, which never comes when the pointer is
# there already.)
move_to() { xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2)); sleep 0.02; }

# Clicks the left button at (x, y), held for $3 seconds (default $HOLD).
click_at() {
  move_to "$1" "$2"; sleep 0.05
  xdotool mousedown 1 sleep "${3:-$HOLD}" mouseup 1
}

# Sends the window manager's close request (WM_DELETE_WINDOW), as a close
# button would; there is no window manager under Xvfb, so we send it ourselves.
wm_close() { $PY "$E2E_DIR/wm_close.py" "$WID" || fail "could not send WM_DELETE_WINDOW"; }

# --- screenshots ---------------------------------------------------------------

# Captures the screen and crops the window's 640x480 client area into
# $WORK/<name>.png; prints the path.
shot() {
  local name=${1:-shot-$(date +%s%N)}
  local f="$WORK/$name.png"
  import -window root -crop "640x480+${WIN_X}+${WIN_Y}" +repage "$f" 2>/dev/null ||
    fail "screen capture failed"
  echo "$f"
}

# Keeps taking screenshots until `img.py $2 <shot> $3...` holds; the last shot
# is left in $LAST_SHOT. For waiting on a change of scene. $1 is the time the
# scene needs on an idle machine; a busy one (two cores shared with a build)
# draws frames and takes screenshots several times slower, and every wait is
# for something that must come, so the limit is three times that, 5 s at least.
LAST_SHOT=""
wait_for() { wait_shots yes "$@"; }
# The same, until `img.py $2 <shot> $3...` no longer holds: for waiting on
# something that must go away.
wait_for_not() { wait_shots no "$@"; }
wait_shots() { # yes|no seconds cmd args...
  local want=$1 limit=$(($2 * 3)) cmd=$3 got; shift 3
  [ "$limit" -ge 5 ] || limit=5
  local deadline=$((SECONDS + limit))
  while :; do
    LAST_SHOT=$(shot)
    if $IMG "$cmd" "$LAST_SHOT" "$@" >/dev/null 2>&1; then got=yes; else got=no; fi
    [ "$got" = "$want" ] && return 0
    if [ $SECONDS -ge $deadline ] || ! game_running; then return 1; fi
    sleep 0.1
  done
}

# Screenshots taken one after another in the background, read by
# wait_recorded as they come: a scene shown for a moment (a second or two) is
# caught even where reading a screenshot takes longer than that.
REC_PID=""
REC_DIR=""
start_recording() { # name
  stop_recording
  REC_DIR=$WORK/rec-$1
  REC_NEXT=1
  mkdir -p "$REC_DIR"
  (
    trap - EXIT
    n=0
    while f=$(shot "rec-$1/part"); do
      n=$((n + 1))
      mv "$f" "$REC_DIR/$(printf %05d $n).png"
    done
  ) &
  REC_PID=$!
}
stop_recording() {
  [ -n "$REC_PID" ] || return 0
  kill "$REC_PID" 2>/dev/null
  wait "$REC_PID" 2>/dev/null
  REC_PID=""
}
# COMMAND starts a stage: its start screen, shown for a moment, and then
# play's HUD are read from screenshots recorded in the background, which a
# busy machine's slow reading does not hold up. $LAST_SHOT is then the first
# picture of play seen. Usage: see_stage_start SECONDS COMMAND...
see_stage_start() {
  local limit=$1 stage_start=(stage_start.png@320,240,5 number.png:1:10:8:16@460,120,8)
  shift
  start_recording stage
  "$@"
  wait_recorded "$limit" scene "$FILES" "${stage_start[@]}" ||
    fail "the stage start is not on screen ($($IMG scene "$LAST_SHOT" "$FILES" "${stage_start[@]}"); see $LAST_SHOT)"
  wait_recorded $((limit + 1)) sprites "$FILES" stage.png@80,35,3 number.png:1:10:8:16@125,35,3 ||
    fail "the play HUD is not on screen ($LAST_SHOT)"
  stop_recording
}
# Reads the recorded screenshots in order, from the one the last call found
# on, until `img.py $2 <shot> $3...` holds for one (left in $LAST_SHOT).
# Fails once a shot taken after wait_for's limit does not show it either: a
# busy machine may be slow to take the shots, not only to read them.
REC_NEXT=1
wait_recorded() {
  local limit=$(($1 * 3)) cmd=$2 n=$REC_NEXT f mark=""; shift 2
  [ "$limit" -ge 5 ] || limit=5
  local deadline=$((SECONDS + limit)) cap=$((SECONDS + 6 * limit))
  while :; do
    if [ -z "$mark" ] && [ $SECONDS -ge $deadline ]; then mark=$REC_DIR/limit-$n; touch "$mark"; fi
    f=$REC_DIR/$(printf %05d $n).png
    if [ -f "$f" ]; then
      LAST_SHOT=$f
      $IMG "$cmd" "$f" "$@" >/dev/null 2>&1 && { REC_NEXT=$n; return 0; }
      [ -n "$mark" ] && [ "$f" -nt "$mark" ] && return 1
      n=$((n + 1))
    elif [ $SECONDS -ge $cap ] || ! game_running; then
      return 1
    else
      sleep 0.05
    fi
  done
}

# --- what the scenes draw (positions and scales of the game's draw calls) -------

# The draws of a figure of digit sprites (spacing 20, scale 3).
digit_draws() { # value rightX y maxDigits
  local v=$1 k=0
  while :; do
    echo "number.png:$((v % 10)):10:8:16@$(($2 - k * 20)),$3,3"
    v=$((v / 10)); [ $v -eq 0 ] && break
    k=$((k + 1)); [ $k -eq "$4" ] && break
  done
}
# The title with the cursor outside its buttons (no marker).
title_draws() { # titleMoney
  echo title_back.png@320,240,5 title_1.png@320,240,5 title_2.png@320,240,5 \
       title_3.png@430,420,3 title_4.png@320,240,5
  digit_draws "${1:-0}" 600 460 7
}
shop_draws() { # money seconds
  echo nomal.png@320,240,5 next.png@320,240,5 rate.png@320,240,5 \
       number.png:0:10:8:16@240,20,3 number.png:0:10:8:16@220,20,3 number.png:3:10:8:16@200,20,3 \
       number.png:1:10:8:16@410,20,3 coin_icon.png:1:2:16:16@195,245,4 clock_icon1.png:1:2:16:16@600,250,4
  digit_draws "$1" 165 250 5
  digit_draws "$2" 565 250 5
}

# Sound through SDL's dummy audio driver unless the caller chose one: the
# machines that run the tests have no sound card, and without a device the
# game would not even read its sounds.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

FILES=$WORK/file
# Reads the figure at (rightX, y) of at most maxDigits digits; prints it.
read_number() { # shot rightX y maxDigits
  $IMG readnum "$1" "$FILES" "$2" "$3" "$4"
}
# The scene on screen must be these draws, composed (waits up to $1 s).
expect_scene() { # seconds what draws...
  local limit=$1 what=$2; shift 2
  wait_for "$limit" scene "$FILES" "$@" ||
    fail "$what is not on screen ($($IMG scene "$LAST_SHOT" "$FILES" "$@"); see $LAST_SHOT)"
}
# These sprites (opaque pixels) must be on screen (waits up to $1 s).
expect_sprites() { # seconds what draws...
  local limit=$1 what=$2; shift 2
  wait_for "$limit" sprites "$FILES" "$@" ||
    fail "$what is not on screen ($($IMG sprites "$LAST_SHOT" "$FILES" "$@" | tr '\n' ' '))"
}
# An arrow held on in the shop. A correct shop trades once at once, again
# only after the repeat delay (24 frames, the first trade's 0.1 s pause
# counted in: 0.38 s at the most frames per second), then at most once per
# trade's 0.1 s pause.
# Slow frames only make fewer trades, so the most that a hold of T seconds
# can buy is a bound that only a fault crosses, whatever the frame rate.
max_trades() { # seconds held: the most trades a correct shop makes meanwhile
  awk -v t="$1" 'BEGIN { print t < 0.35 ? 1 : 2 + int((t - 0.35) / 0.1) }'
}
# Holds a key for $2 seconds; prints how long it was held at the most (a
# busy machine may stretch a hold).
timed_press() { $PY "$E2E_DIR/hold_key.py" "$1" "$2" || fail "could not hold $1"; }
# The seconds bought on screen, read once they stand still (the last
# trade's pause over).
settled_seconds() { # [seconds between the two reads, default 0.15]
  local a b
  a=$(read_number "$(shot)" 565 250 5)
  while :; do
    sleep "${1:-0.15}"
    b=$(read_number "$(shot)" 565 250 5)
    [ "$a" = "$b" ] && break
    a=$b
  done
  [ -n "$a" ] || fail "no figure of seconds readable in the shop ($LAST_SHOT)"
  echo "$a"
}
# Holds of Up in the shop: HOLD SECONDS holds it (echoing the seconds it was
# really held) and each hold must buy from one to the most that a correct
# shop trades in that time (max_trades), whatever the frame rate. First held
# a little longer than a tap, shorter than any repeat delay: one trade. Then
# for a second and, where slow frames kept the repeat off, two, four, eight:
# a hold must show the repeat. $total is the seconds bought before; it moves on.
# Usage: check_holds WHAT HOLD [SECONDS BETWEEN THE SHOP'S READS]
check_holds() {
  local what=$1 hold=$2 gap=${3:-0.15} length
  one_hold() {
    local t now_total
    t=$("$hold" "$1") || exit 1
    now_total=$(settled_seconds "$gap") || exit 1
    GOT=$((now_total - total)); total=$now_total
    [ "$GOT" -ge 1 ] && [ "$GOT" -le "$(max_trades "$t")" ] ||
      fail "$what held for $t s bought $GOT s, expected 1 to $(max_trades "$t") (the repeat came too soon or too fast)"
    figures $((12000 - 300 * total)) "$total" "$what held for $t s ($GOT bought)"
  }
  one_hold 0.3
  length=1
  while one_hold $length; [ "$GOT" -lt 2 ]; do
    [ $length -lt 8 ] || fail "$what held for 1, 2, 4 and 8 s bought one second each time: no repeat"
    length=$((length * 2))
  done
}
# Title -> shop by Enter (the tutorial passed through in the same frame).
enter_shop() {
  press Return
  expect_scene 5 "the shop (money 12000, 0 s)" $(shop_draws 12000 0)
}
