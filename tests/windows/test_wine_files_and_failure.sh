# The Windows program under Wine without file/ beside it: it starts, warns
# about each file exactly as the Linux program does, and plays on through a
# stage back to the title. And when it cannot start (no video driver it
# knows), it ends with exit code -1 and says why: on stderr when it has one;
# without one (a double-click, or stderr sent to the null device), in a
# message box and in vexmoor.log beside it. Hostile files in place of the
# game's are refused with the Linux program's very warnings, with memory
# bounded, and a close while it loads ends it with 0.
source "$(dirname "$0")/wine_lib.sh"

# --- no file/ -------------------------------------------------------------------
mkdir "$WORK/bare" "$WORK/linux"
cp "$WIN_DIR/vexmoor.exe" "$WIN_DIR/libmpg123-0.dll" "$WIN_DIR/unifont_jp.otf" "$WORK/bare/"
wine_runner "$BOX/bare" "$WORK/bare/vexmoor.exe"
VEXMOOR=$LINUX_VEXMOOR
start_game "$WORK/linux"
press Escape; expect_exit_code 0 30   # read in the first frame, after loading
grep 'file/' "$WORK/stderr" >"$WORK/linux-warnings"
[ "$(wc -l <"$WORK/linux-warnings")" -ge 30 ] || fail "the Linux program gave only $(wc -l <"$WORK/linux-warnings") warnings"

VEXMOOR=$BOX/bare
start_wine_game "$WORK/bare"
# Blind, as there is no picture: only the shop with no time bought shows the
# red hint, and the stage's end its red text; seeing the hint again after
# that shows the course was run. Between scenes that show nothing the test
# waits for the program to show pictures, which it does only once it has
# taken the key and gone through the change of scene's pause.
FILES=$WORK/none
hint() {
  move_to 530 430
  wait_for 15 red 390 350 640 395 40 || fail "no missing-time hint: $1"
  move_to 320 470
}
frames() { # what
  $PY "$WIN_ROOT/tests/windows/wait_frames.py" "$WID" 10 60 || fail "the program stopped showing pictures: $1"
}
press Return                            # title -> tutorial -> shop
hint "the shop was not reached from the title"
# Loading was over before the first frame.
tr -d '\r' <"$WORK/stderr" | grep 'file/' >"$WORK/windows-warnings"
diff "$WORK/linux-warnings" "$WORK/windows-warnings" >"$WORK/warnings.diff" ||
  fail "warnings differ from the Linux program's: $(head -20 "$WORK/warnings.diff")"
note "no file/: the same $(wc -l <"$WORK/windows-warnings") warnings as on Linux"
click_at 300 100 0.05                   # one second: the hint goes
move_to 530 430
deadline=$((SECONDS + 15))
while $IMG red "$(shot)" 390 350 640 395 1 >/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the hint stayed after buying a second"
  sleep 0.1
done
move_to 320 470
press Return; frames "shop -> controls"
press Return                            # controls -> stage start (one second), one second of play
"${FAVOURED[@]}" $PY "$WIN_ROOT/tests/windows/catch_frame.py" "$WID" "$GAME_PID" "$WORK/end.png" 60 330 250 450 270
case $? in
  0|2) ;;   # (2: seen, but gone before it could be held still)
  *) fail "no end text of the stage within 60 s" ;;
esac
frames "the failed screen"
press Return; frames "failed -> title"
press Return                            # title -> shop
hint "the stage was not played through to the failed screen and back"
press Escape
expect_exit_code 0 30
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
expect_exit_code 255 30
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
expect_exit_code 255 30
[ -s "$WORK/stderr" ] && fail "lines on stderr without a stderr: $(cat "$WORK/stderr")"
note "PASS: cannot start, without stderr: message box, vexmoor.log beside the exe, exit code -1 once closed"

# --- hostile files ------------------------------------------------------------------
# The set the Linux bad input test uses (tests/fuzz/corpus), beside the exe.
CORPUS=$WIN_ROOT/tests/fuzz/corpus
hostile_set() { # folder holding file/
  local f=$1/file
  cp "$CORPUS/picture/png_30000x30000.png" "$f/title_back.png"
  cp "$CORPUS/picture/png_65535x65535.png" "$f/back.png"
  cp "$CORPUS/picture/pcx_32767x32767.png" "$f/nomal.png"
  cp "$CORPUS/picture/svg.png" "$f/stage.png"
  cp "$CORPUS/picture/xcf_30000x30000.png" "$f/combo.png"
  cp "$CORPUS/picture/gif_65535x65535.png" "$f/game_clear.png"
  cp "$CORPUS/picture/tiff_30000x30000.png" "$f/tutorial.png"
  truncate -s 2G "$f/sousa.png"
  cp "$CORPUS/sound/mp3_claims_a_billion_frames.mp3" "$f/title.mp3"
  cp "$CORPUS/sound/mp3_truncated.mp3" "$f/ending.mp3"
  truncate -s 2G "$f/mainBGM.mp3"
}
cp -r "$WIN_DIR" "$WORK/hostile"
hostile_set "$WORK/hostile"
mkdir -p "$WORK/hostile-linux"
cp -r "$WIN_ROOT/file" "$WORK/hostile-linux/file"
hostile_set "$WORK/hostile-linux"
VEXMOOR=$LINUX_VEXMOOR
start_game "$WORK/hostile-linux"
press Escape; expect_exit_code 0 30
grep 'file/' "$WORK/stderr" >"$WORK/linux-warnings"
[ "$(wc -l <"$WORK/linux-warnings")" = 11 ] || fail "the Linux program gave $(wc -l <"$WORK/linux-warnings") warnings, not 11"

wine_runner "$BOX/hostile" "$WORK/hostile/vexmoor.exe"
VEXMOOR=$BOX/hostile
start_wine_game "$WORK/hostile"
press Return                            # title -> tutorial (refused) -> shop
hint "the shop was not reached beside the hostile files"
tr -d '\r' <"$WORK/stderr" | grep 'file/' >"$WORK/windows-warnings"
diff "$WORK/linux-warnings" "$WORK/windows-warnings" >"$WORK/warnings.diff" ||
  fail "hostile files: warnings differ from the Linux program's: $(head -20 "$WORK/warnings.diff")"
peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$GAME_PID/status")
[ -n "$peak" ] && [ "$peak" -lt $((400 * 1024)) ] || fail "peak resident memory ${peak:-?} kB, over 400 MB"
press Escape
expect_exit_code 0 30
note "PASS: hostile files: the Linux program's 11 warnings, the shop reached, peak memory $((peak / 1024)) MB, exit 0"

# --- closed while loading --------------------------------------------------------------
# Every picture the largest allowed, cut short: loading takes seconds, and a
# close as soon as the window is up ends the program with 0 before it has
# gone through them.
cp -r "$WIN_DIR" "$WORK/slow"
for f in "$WORK/slow/file/"*.png; do cp "$CORPUS/picture/png_4096x4096_cut_short.png" "$f"; done
pictures=$(ls "$WORK/slow/file/"*.png | wc -l)
wine_runner "$BOX/slow" "$WORK/slow/vexmoor.exe"
VEXMOOR=$BOX/slow
start_wine_game "$WORK/slow"
wm_close
expect_exit_code 0 30
warned=$(grep -c 'cannot load image' "$WORK/stderr")
[ "$warned" -lt "$pictures" ] || fail "closed while loading: all $pictures pictures were still tried"
note "PASS: closed while loading: exit 0 after $warned of $pictures pictures"
