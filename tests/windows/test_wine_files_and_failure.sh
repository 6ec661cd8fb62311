# The Windows program under Wine without file/ beside it: it starts, warns
# about each file exactly as the Linux program does, and plays on through a
# stage back to the title. And when it cannot start (no video driver it
# knows), it ends with exit code -1 and says why: on stderr when it has one;
# without one (a double-click, or stderr sent to the null device), in a
# message box and in vexmoor.log beside it.
source "$(dirname "$0")/wine_lib.sh"

# --- no file/ -------------------------------------------------------------------
mkdir "$WORK/bare" "$WORK/linux"
cp "$WIN_DIR/vexmoor.exe" "$WIN_DIR/libmpg123-0.dll" "$WIN_DIR/unifont_jp.otf" "$WORK/bare/"
wine_runner "$BOX/bare" "$WORK/bare/vexmoor.exe"
VEXMOOR=$LINUX_VEXMOOR
start_game "$WORK/linux"
sleep 1
press Escape; expect_exit_code 0
grep 'file/' "$WORK/stderr" >"$WORK/linux-warnings"
[ "$(wc -l <"$WORK/linux-warnings")" -ge 30 ] || fail "the Linux program gave only $(wc -l <"$WORK/linux-warnings") warnings"

VEXMOOR=$BOX/bare
start_wine_game "$WORK/bare"
sleep 1
tr -d '\r' <"$WORK/stderr" | grep 'file/' >"$WORK/windows-warnings"
diff "$WORK/linux-warnings" "$WORK/windows-warnings" >"$WORK/warnings.diff" ||
  fail "warnings differ from the Linux program's: $(head -20 "$WORK/warnings.diff")"
note "no file/: the same $(wc -l <"$WORK/windows-warnings") warnings as on Linux"
# Blind, as there is no picture: only the shop with no time bought shows the
# red hint; seeing it again after a stage shows the course was run.
FILES=$WORK/none
hint() {
  move_to 530 430
  wait_for 5 red 390 350 640 395 40 || fail "no missing-time hint: $1"
  move_to 320 470
}
press Return; sleep 0.8                 # title -> tutorial -> shop
hint "the shop was not reached from the title"
click_at 300 100 0.05; sleep 0.3        # one second
move_to 320 470
press Return; sleep 0.8                 # shop -> controls
press Return; sleep 0.8                 # controls -> stage start
sleep 3                                 # stage start, one second of play, failed
game_running || fail "the program ended during play"
press Return; sleep 0.8                 # failed -> title
press Return; sleep 0.8                 # title -> shop
hint "the stage was not played through to the failed screen and back"
press Escape
expect_exit_code 0 10
note "no file/: played through a stage and back, exit code 0"

# --- cannot start ---------------------------------------------------------------
wine_runner "$BOX/no-video" "$WIN_EXE" SDL_VIDEODRIVER=none-such
"$BOX/no-video" >"$WORK/stdout" 2>"$WORK/stderr" &
GAME_PID=$!
expect_exit_code 255 30
[ "$(tr -d '\r' <"$WORK/stderr")" = "vexmoor: cannot open a display: none-such not available" ] ||
  fail "stderr of a failed start: '$(cat "$WORK/stderr")'"
[ -e "$WIN_DIR/vexmoor.log" ] && fail "vexmoor.log written although stderr was there"
note "cannot start, with stderr: exit code -1, the reason on stderr"


# stderr sent to the null device (`2>NUL`) takes the lines and shows them
# nowhere: that counts as no stderr.
"$BOX/no-video" >"$WORK/stdout" 2>/dev/null &
GAME_PID=$!
wait_for_box
grep -q "^vexmoor: cannot open a display: none-such not available" "$WIN_DIR/vexmoor.log" ||
  fail "stderr to the null device: vexmoor.log: '$(cat "$WIN_DIR/vexmoor.log" 2>&1)'"
close_box
expect_exit_code 255 15
rm "$WIN_DIR/vexmoor.log"
note "cannot start, stderr to the null device: message box, vexmoor.log beside the exe"

# Without stderr, as for a program started from Explorer: Wine's `start`
# gives the program no standard handles (a shell's closed fd 2 would still
# be a handle to Wine). `start /wait` ends with the program's exit code.
(cd "$WORK" && exec env SDL_VIDEODRIVER=none-such wine start /wait /unix "$WIN_EXE") \
  >"$WORK/stdout" 2>"$WORK/stderr" &
GAME_PID=$!
wait_for_box
grep -q "^vexmoor: cannot open a display: none-such not available" "$WIN_DIR/vexmoor.log" ||
  fail "vexmoor.log: '$(cat "$WIN_DIR/vexmoor.log" 2>&1)'"
WID=$box
read_geometry
import -window root -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$WORK/message-box.png" 2>/dev/null
$IMG notblack "$WORK/message-box.png" 0 0 "$WIN_W" "$WIN_H" >/dev/null || fail "the message box shows nothing"
close_box
expect_exit_code 255 15
[ -s "$WORK/stderr" ] && fail "lines on stderr without a stderr: $(cat "$WORK/stderr")"
note "PASS: cannot start, without stderr: message box, vexmoor.log beside the exe, exit code -1 once closed"
