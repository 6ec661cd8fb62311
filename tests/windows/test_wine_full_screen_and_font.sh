# The Windows program's full screen and text under Wine, in an X server of
# this test's own (1600x1200, which full screen fills at 2.5 times the
# frame's size): F11 and Alt+Enter each enter and leave full screen, the
# frame filling the screen with the mouse mapped, and Alt+Enter's Enter never reaches the game.
# The shop's red hint is drawn with the font beside the exe; with that font
# gone the program says so once and plays on without the hint.
. "$(readlink -f "${2:?usage: test.sh <vexmoor-windows.zip> <repo-root> <linux vexmoor>}")/tools/xvfb.sh"
SCREEN_W=1600 SCREEN_H=1200
start_xvfb 150 199 "${SCREEN_W}x${SCREEN_H}x24"
export DISPLAY=$display
source "$(dirname "$0")/wine_lib.sh"
trap 'e2e_cleanup; stop_wine; stop_xvfb' EXIT
source "$E2E_DIR/frame_lib.sh"
use_shipped_files

start_wine_game
locate_frame
expect_scene 15 "the title" $(title_draws 0)
step() { # F11|alt-enter full what
  case $1 in
    F11) xdotool key F11 ;;
    alt-enter) xdotool key alt+Return ;;
  esac
  expect_full "$2" "$1"
}
step F11 1
marker_follows_mouse "full screen by F11"
step F11 0
marker_follows_mouse "back in a window by F11"
step alt-enter 1
marker_follows_mouse "full screen by Alt+Enter"
step alt-enter 0
expect_scene 2 "the title after the full-screen keys" $(title_draws 0)
note "F11 and Alt+Enter enter and leave full screen: the frame ${FRAME_W}x${FRAME_H} there, the mouse mapped"

# The hint over START with no time bought is the one text of the game.
hint() { wait_for 3 red 390 350 640 395 40; }
enter_shop
move_to 530 430
hint || fail "no red hint over START with the font beside the exe ($($IMG red "$LAST_SHOT" 390 350 640 395))"
press Escape
expect_exit_code 0 30
note "the shop's hint is drawn with the font beside the exe"

rm "$WIN_DIR/unifont_jp.otf"
start_wine_game
locate_frame
expect_scene 15 "the title without the font" $(title_draws 0)
enter_shop
move_to 530 430
$PY "$WIN_ROOT/tests/windows/wait_frames.py" "$WID" 10 60 || fail "the program stopped showing pictures in the shop"
$IMG red "$(shot)" 390 350 640 395 1 >/dev/null && fail "a red hint drawn without a font"
click_at 300 100 0.05
move_to 320 470
expect_scene 5 "the shop after buying one second, without the font" $(shop_draws 11700 1)
press Escape
expect_exit_code 0 30
warned=$(grep -c "no font for text (unifont_jp.otf beside vexmoor.exe is missing)" "$WORK/stderr")
[ "$warned" = 1 ] || fail "the missing font was reported $warned times: $(grep -v ALSA "$WORK/stderr" | head -5)"
note "PASS: without the font, one warning and the game plays on"
