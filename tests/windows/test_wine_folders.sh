# The Windows program where players put it: in a read-only folder (unzipped
# under Program Files, or on a read-only share) and in a folder whose path
# is 250 characters long. In both it starts, reads every file (no warning)
# and plays into a stage. In the read-only folder, with no stderr, its
# warnings and the reason for a failed start go to vexmoor.log in the user's
# local application data folder, once opened for the run.
#
# Root writes through any permission bits: as root the read-only folder is a
# read-only bind mount, in a mount namespace of this test's own (Wine opens
# files in its wineserver, which then starts in the same namespace).
if [ "$(id -u)" = 0 ] && [ -z "${VEXMOOR_OWN_MOUNTS:-}" ]; then
  VEXMOOR_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/wine_lib.sh"
use_shipped_files
MOUNTS=()
read_only() { # folder
  if [ "$(id -u)" = 0 ]; then
    mount --bind -o ro "$1" "$1" || fail "could not mount $1 read-only"
    MOUNTS+=("$1")
  else
    chmod -R a-w "$1"
  fi
  touch "$1/probe" 2>/dev/null && fail "$1 is not read-only"
}
unmount_all() {
  local m
  for m in "${MOUNTS[@]}"; do umount "$m" 2>/dev/null; done
  chmod -R u+w "$BOX" 2>/dev/null
}
trap 'e2e_cleanup; unmount_all; stop_wine' EXIT

# Title, shop, one second bought by click and the rest by Left, controls,
# the play HUD; Escape.
plays() { # where
  start_wine_game
  expect_scene 15 "$1: the title" $(title_draws 0)
  press Return
  expect_scene 5 "$1: the shop" $(shop_draws 12000 0)
  click_at 300 100 0.05; move_to 320 470
  expect_scene 5 "$1: the shop after buying a second" $(shop_draws 11700 1)
  # All the time there is (Left), so that the play HUD stays up for longer
  # than a busy machine's screenshots take.
  press Left
  expect_scene 5 "$1: the shop after buying all" $(shop_draws 0 40)
  press Return
  expect_scene 5 "$1: the controls picture" sousa.png@320,240,5
  press Return
  expect_sprites 5 "$1: the play HUD" stage.png@80,35,3 number.png:1:10:8:16@125,35,3
  press Escape
  expect_exit_code 0 30
  grep -a 'vexmoor:' "$WORK/stderr" && fail "$1: warnings on stderr"
}
LOCAL_LOG=$(echo "$WINEPREFIX"/drive_c/users/*/AppData/Local)/Vexmoor/vexmoor.log

# --- a folder path of 250 characters -----------------------------------------------
deep=$BOX/deep
w=$(winepath -w "$deep" 2>/dev/null | tr -d '\r')
[ -n "$w" ] || fail "winepath gave no name for $deep"
rest=$((250 - ${#w}))
while [ "$rest" -gt 0 ]; do   # components of at most 101 characters, the last one at least 1
  if [ "$rest" -ge 103 ]; then n=100; else n=$((rest - 1)); fi
  deep=$deep/$(printf 'd%.0s' $(seq "$n"))
  rest=$((rest - n - 1))
done
w=$(winepath -w "$deep" | tr -d '\r')
[ ${#w} -eq 250 ] || fail "the deep folder's Windows path has ${#w} characters, not 250"
mkdir -p "$deep"
cp -r "$WIN_DIR/." "$deep/"
wine_runner "$BOX/deep-runner" "$deep/vexmoor.exe"
VEXMOOR=$BOX/deep-runner
plays "a folder path of 250 characters"
note "the exe in a folder path of 250 characters (files in it past 260): starts, reads every file, plays"

# --- a read-only folder -------------------------------------------------------------
ro=$BOX/read-only
mkdir -p "$ro"
cp -r "$WIN_DIR" "$ro/"
read_only "$ro"
wine_runner "$BOX/ro-runner" "$ro/Vexmoor/vexmoor.exe"
VEXMOOR=$BOX/ro-runner
plays "a read-only folder"
[ -e "$LOCAL_LOG" ] && fail "a log was written although nothing was wrong: $(cat "$LOCAL_LOG")"
note "a read-only folder: starts, reads every file, plays"

# Without its font and with stderr sent to the null device (which shows the
# lines nowhere): the warning goes to the log in the local application data.
ro2=$BOX/read-only-no-font
mkdir -p "$ro2"
cp -r "$WIN_DIR" "$ro2/"
rm "$ro2/Vexmoor/unifont_jp.otf"
read_only "$ro2"
wine_runner "$BOX/ro2-runner" "$ro2/Vexmoor/vexmoor.exe"
VEXMOOR=$BOX/ro2-runner
(cd "$WORK" && exec "$VEXMOOR") >"$WORK/stdout" 2>/dev/null &
GAME_PID=$!
find_window_wine
expect_scene 15 "the title without the font" $(title_draws 0)
grep -q '^vexmoor: no font for text (unifont_jp.otf beside vexmoor.exe is missing); texts will not be shown' \
  "$LOCAL_LOG" 2>/dev/null || fail "no warning in $LOCAL_LOG: '$(cat "$LOCAL_LOG" 2>&1)'"
press Escape
expect_exit_code 0 30
note "a read-only folder, stderr to the null device: the warning is in AppData\\Local\\Vexmoor\\vexmoor.log"

# A failed start there, as from Explorer (no standard handles): the message
# box, which names that log (its text read from Wine's trace of message
# boxes), and the reason in the log.
rm -f "$LOCAL_LOG"
(cd "$WORK" && exec env SDL_VIDEODRIVER=none-such WINEDEBUG=trace+msgbox wine start /wait /unix "$ro/Vexmoor/vexmoor.exe") \
  >"$WORK/stdout" 2>"$WORK/stderr" &
GAME_PID=$!
wait_for_box
grep -q '^vexmoor: cannot open a display: none-such not available' "$LOCAL_LOG" 2>/dev/null ||
  fail "the reason is not in $LOCAL_LOG: '$(cat "$LOCAL_LOG" 2>&1)'"
for _ in $(seq 300); do grep -q 'MSGBOX_OnInit' "$WORK/stderr" && break; sleep 0.1; done
text=$(grep -a 'MSGBOX_OnInit' "$WORK/stderr")
case $text in
  *'cannot open a display: none-such not available'*'AppData\\Local\\Vexmoor\\vexmoor.log'*) ;;
  *) fail "the message box does not say where the log is: '$text'" ;;
esac
xdotool windowfocus "$box" 2>/dev/null
xdotool key --window "$box" Return
expect_exit_code 255 30
note "PASS: a failed start in a read-only folder: message box, the reason in AppData\\Local\\Vexmoor\\vexmoor.log"
