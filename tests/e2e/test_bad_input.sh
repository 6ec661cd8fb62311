# Bad asset folders: file/ missing, file/ empty, a set with a picture and
# a sound truncated, garbage bytes under a PNG and an MP3 name, and folders
# where a picture and a sound should be, one with named pipes, and one of
# hostile files (pictures declaring huge sizes, other formats under a PNG's
# name, an MP3 claiming a billion frames, files of 2 GiB). Each time the
# program starts, warns once for each file it cannot load (and for no
# other), plays on through the title, the shop, a stage and the failed
# screen back to the title, and exits 0. A SIGTERM or a close while it
# loads ends it at once, with exit code 0.
source "$(dirname "$0")/lib.sh"

SOUNDS=(title.mp3 subBGM.mp3 ending.mp3 mainBGM.mp3 "stage clear.mp3" gameover.mp3 コイン.mp3 岩.mp3 選択音.mp3)
IMAGES=(coin_item.png coin_icon.png clock_icon1.png big_rocket.png inseki.png number.png back.png
        score_bar.png title_back.png title_1.png title_2.png title_3.png title_4.png stage.png combo.png
        nomal.png next.png rate.png game_clear.png Failed....png tutorial.png sousa.png success.png
        stage_start.png retry.png Quit.png Buy.png length_bar.png srocket.png)

# Each named file is warned about exactly once; no other asset at all.
check_warnings() { # file names...
  local f n deadline=$((SECONDS + 15))
  # The warnings come as the program loads, which may go on after its
  # window shows.
  until [ "$(grep -c 'file/' "$WORK/stderr")" -ge $# ] || [ $SECONDS -ge $deadline ] || ! game_running; do
    sleep 0.1
  done
  for f in "$@"; do
    n=$(grep -cF "\"file/$f\"" "$WORK/stderr")
    [ "$n" = 1 ] || fail "file/$f named $n times on stderr, expected once"
  done
  n=$(grep -c 'file/' "$WORK/stderr")
  [ "$n" = $# ] || fail "$n warnings naming assets, expected $#: $(grep 'file/' "$WORK/stderr" | head -n 50)"
}

# Title -> shop -> one second bought -> controls -> stage start -> play, lost
# on time -> failed -> title -> shop again. Works blind (with no picture at
# all): only the shop with no time bought shows the red hint, so seeing it
# again at the end shows that the whole course was run. Blind, nothing on
# screen tells when each scene has come, so Return is pressed again and
# again: the controls, the failed screen and the title each take it on to
# the next, the stage start and play pass it over, and only in the shop
# with no time bought does it stop (with the hint).
hint() { # what
  move_to 530 430
  wait_for 3 red 390 350 640 395 40 || fail "no missing-time hint: $1"
  move_to 320 470
}
play_through() {
  press Return                      # title -> tutorial -> shop
  hint "the shop was not reached from the title"
  click_at 300 100 0.05             # one second
  move_to 530 430
  wait_for_not 3 red 390 350 640 395 40 || fail "the hint stayed: no second bought by a click"
  local deadline=$((SECONDS + 60))
  until press Return; LAST_SHOT=$(shot); $IMG red "$LAST_SHOT" 390 350 640 395 40 >/dev/null; do
    game_running || fail "the program ended during play"
    [ $SECONDS -lt $deadline ] || fail "no missing-time hint: the stage was not played through to the failed screen and back"
    sleep 0.3
  done
  move_to 320 470
}
# 1. No file/ at all.
rm -rf "$WORK/file"
start_game
check_warnings "${SOUNDS[@]}" "${IMAGES[@]}"
play_through
press Escape; expect_exit_code 0
note "file/ missing: 38 warnings, played through, exit 0"

# 2. An empty file/.
mkdir -p "$WORK/file"
start_game
check_warnings "${SOUNDS[@]}" "${IMAGES[@]}"
play_through
press Escape; expect_exit_code 0
note "file/ empty: 38 warnings, played through, exit 0"

# 3. Damaged files among good ones.
use_shipped_files
head -c 700 "$ROOT/file/title_back.png" >"$FILES/title_back.png"        # truncated picture
head -c 300 "$ROOT/file/mainBGM.mp3" >"$FILES/mainBGM.mp3"              # truncated sound
head -c 4000 /dev/urandom >"$FILES/nomal.png"                           # garbage under a PNG name
printf '\x89PNG\r\n\x1a\n' >"$FILES/stage.png"; head -c 500 /dev/urandom >>"$FILES/stage.png"
head -c 4000 /dev/urandom >"$FILES/選択音.mp3"                         # garbage under an MP3 name
rm "$FILES/title_1.png"; mkdir "$FILES/title_1.png"                     # folders in place of files
rm "$FILES/ending.mp3"; mkdir "$FILES/ending.mp3"
start_game
check_warnings title_back.png mainBGM.mp3 nomal.png stage.png 選択音.mp3 title_1.png ending.mp3
note "damaged set: one warning for each of the 7 damaged files"
# The rest is drawn as usual.
expect_scene 5 "the title without its two broken pictures" \
  title_2.png@320,240,5 title_3.png@430,420,3 title_4.png@320,240,5 $(digit_draws 0 600 460 7)
play_through
$IMG sprites "$LAST_SHOT" "$FILES" next.png@320,240,5 rate.png@320,240,5 >/dev/null ||
  fail "the shop's good pictures are not drawn"
press Escape; expect_exit_code 0
note "PASS: damaged set: title and shop drawn without the broken pictures, played through, exit 0"

# 4. Named pipes (no writer) under the names of a picture, a cut picture and
# a sound: nothing waits on them, and the window's close still ends the game.
use_shipped_files
for f in back.png coin_icon.png title.mp3; do rm "$FILES/$f"; mkfifo "$FILES/$f"; done
start_game
check_warnings back.png coin_icon.png title.mp3
expect_scene 5 "the title beside three named pipes" $(title_draws 0)
play_through
wm_close
expect_exit_code 0
note "PASS: named pipes: one warning each, played through, closed by the window manager's request, exit 0"

# 5. Hostile files (tests/fuzz/corpus) in place of the game's: each refused
# before decoding, with the program's memory bounded throughout.
CORPUS=$ROOT/tests/fuzz/corpus
use_shipped_files
cp "$CORPUS/picture/png_30000x30000.png" "$FILES/title_back.png"
cp "$CORPUS/picture/png_65535x65535.png" "$FILES/back.png"
cp "$CORPUS/picture/pcx_32767x32767.png" "$FILES/nomal.png"
cp "$CORPUS/picture/svg.png" "$FILES/stage.png"
cp "$CORPUS/picture/xcf_30000x30000.png" "$FILES/combo.png"
cp "$CORPUS/picture/gif_65535x65535.png" "$FILES/game_clear.png"
cp "$CORPUS/picture/tiff_30000x30000.png" "$FILES/tutorial.png"
truncate -s 2G "$FILES/sousa.png"
cp "$CORPUS/sound/mp3_claims_a_billion_frames.mp3" "$FILES/title.mp3"
cp "$CORPUS/sound/mp3_truncated.mp3" "$FILES/ending.mp3"
truncate -s 2G "$FILES/mainBGM.mp3"
start_game
check_warnings title_back.png back.png nomal.png stage.png combo.png game_clear.png tutorial.png sousa.png \
  title.mp3 ending.mp3 mainBGM.mp3
play_through
peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$GAME_PID/status")
[ -n "$peak" ] && [ "$peak" -lt $((300 * 1024)) ] || fail "peak resident memory ${peak:-?} kB, over 300 MB"
press Escape; expect_exit_code 0
note "PASS: hostile files: one warning each, played through, peak memory $((peak / 1024)) MB, exit 0"

# 6. Stopped while loading: every picture the largest allowed, cut short, so
# that loading takes seconds. A SIGTERM, then a close, as soon as the window
# is up: the program ends within seconds, with 0, before it has gone
# through its pictures.
stop_while_loading() { # how
  use_shipped_files
  local f
  for f in "${IMAGES[@]}"; do cp "$CORPUS/picture/png_4096x4096_cut_short.png" "$FILES/$f"; done
  start_game
  case $1 in
    SIGTERM) kill -TERM "$GAME_PID" ;;
    close) wm_close ;;
  esac
  expect_exit_code 0 10
  local warned
  warned=$(grep -c 'cannot load image' "$WORK/stderr")
  [ "$warned" -lt ${#IMAGES[@]} ] || fail "$1 while loading: all ${#IMAGES[@]} pictures were still tried"
  note "PASS: $1 while loading: exit 0 after $warned of ${#IMAGES[@]} pictures"
}
stop_while_loading SIGTERM
stop_while_loading close
