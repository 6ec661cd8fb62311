# A whole run by keyboard alone, with no mouse event at all (the pointer
# stays outside the window from before it opens): Space on the title and the
# tutorial, the shop by arrows with Enter's reminder, play steered by arrows,
# P to pause and go on, M for the sound, the failure screen, RETRY by Space.
source "$(dirname "$0")/lib.sh"
use_shipped_files
xdotool mousemove 0 0   # off the window before it exists: the game never sees the pointer
start_game
source "$E2E_DIR/keyboard_run.sh"
