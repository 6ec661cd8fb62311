# The whole run by keyboard alone, the Windows program under Wine: no mouse
# event at all, the same steps as the Linux program's keyboard test. No
# controller here: Wine sees only pads the host shows it (through its own
# device process), SDL's virtual joystick lives inside one process, and there
# is no /dev/uinput to make a device from outside.
source "$(dirname "$0")/wine_lib.sh"
use_shipped_files
xdotool mousemove 0 0   # off the window before it exists: the game never sees the pointer
start_wine_game
expect_scene 15 "the title" $(title_draws 0)
CHECK_MOMENTS=0
source "$E2E_DIR/keyboard_run.sh"
