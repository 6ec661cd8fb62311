# The installer (vexmoor-VERSION-setup.exe beside the zip) under Wine: /S installs
# silently for the current user; the exe, file/, the font, the licences and
# the Start-menu entry are there; the game starts from that entry and from
# the installed exe; the uninstaller removes every file the installer put
# down (and the log the game may write), the entry and its registry keys.
source "$(dirname "$0")/wine_lib.sh"
use_shipped_files
SETUP=${WIN_ZIP%-windows.zip}-setup.exe
[ -f "$SETUP" ] || fail "no installer at $SETUP"
C=$WINEPREFIX/drive_c
# Every file of the prefix but Wine's own registry and temporary files.
prefix_files() { (cd "$C" && find . -type f | grep -v '/Temp/' | LC_ALL=C sort); }
prefix_files >"$WORK/before"

wine "$SETUP" /S >"$WORK/setup.log" 2>&1 || fail "the installer failed: $(cat "$WORK/setup.log")"
wineserver -w
inst=$(ls -d "$C"/users/*/AppData/Local/Programs/Vexmoor 2>/dev/null | head -n 1)
[ -n "$inst" ] || fail "nothing installed under AppData\\Local\\Programs\\Vexmoor"
link=$(ls "$C"/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Vexmoor.lnk 2>/dev/null | head -n 1)
[ -n "$link" ] || fail "no Start-menu entry Vexmoor.lnk"
for f in vexmoor.exe libmpg123-0.dll unifont_jp.otf "Uninstall Vexmoor.exe" file/選択音.mp3 file/title.mp3 licences/SDL2.txt; do
  [ -f "$inst/$f" ] || fail "$f was not installed"
done
(cd "$WIN_DIR" && find . -type f | LC_ALL=C sort) >"$WORK/zip-files"
(cd "$inst" && find . -type f ! -name "Uninstall Vexmoor.exe" | LC_ALL=C sort) >"$WORK/installed-files"
diff "$WORK/zip-files" "$WORK/installed-files" >/dev/null ||
  fail "the installer put down other files than the zip holds: $(diff "$WORK/zip-files" "$WORK/installed-files" | head)"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexmoor' >"$WORK/reg" 2>&1 ||
  fail "no entry in the list of installed programs"
note "installed: $(wc -l <"$WORK/installed-files") files, uninstaller, Start-menu entry, uninstall entry"

# From the Start-menu entry: Wine's `start` opens the shortcut as Explorer
# would. The game is then a process of its own (`start /wait` does not wait
# for a shortcut's target here), found through its window.
(cd "$WORK" && exec wine start /wait "$(winepath -w "$link")") >"$WORK/stdout" 2>"$WORK/stderr" &
launcher=$!
WID=""
for _ in $(seq 600); do
  WID=$(xdotool search --onlyvisible --name '^Vexmoor$' 2>/dev/null | head -n 1)
  [ -n "$WID" ] && break
  sleep 0.1
done
[ -n "$WID" ] || fail "no window from the Start-menu entry: $(cat "$WORK/stdout" "$WORK/stderr" | grep -v ALSA | head -3)"
started=$(xdotool getwindowpid "$WID")
tr '\0' ' ' <"/proc/$started/cmdline" | grep -qiE 'AppData[\\/]Local[\\/]Programs[\\/]Vexmoor[\\/]vexmoor\.exe' ||
  fail "the entry started '$(tr '\0' ' ' <"/proc/$started/cmdline")', not the installed exe"
read_geometry
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
move_to 320 470
expect_scene 15 "the title, started from the Start-menu entry" $(title_draws 0)
press Escape
for _ in $(seq 300); do kill -0 "$started" 2>/dev/null || break; sleep 0.1; done
kill -0 "$started" 2>/dev/null && fail "the game from the entry still runs 30 s after Escape"
wait "$launcher" || fail "wine start failed: $(grep -v ALSA "$WORK/stderr" | head -3)"
note "the game starts from the Start-menu entry, reads its files and ends on Escape"

wine_runner "$BOX/installed" "$inst/vexmoor.exe"
VEXMOOR=$BOX/installed
start_wine_game
expect_scene 15 "the title, from the installed exe" $(title_draws 0)
press Escape
expect_exit_code 0 30   # Wine ends a process slowly on a busy machine
note "the installed exe starts from another folder and ends on Escape"

# The game writes vexmoor.log beside itself when it has no stderr: the
# uninstaller takes that too.
echo "vexmoor: a line" >"$inst/vexmoor.log"
wine "$inst/Uninstall Vexmoor.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the uninstaller failed"
wineserver -w   # it goes on from a copy of itself in the temporary folder
[ -e "$inst" ] && fail "left behind: $(cd "$inst" && find . | head)"
[ -e "$link" ] && fail "the Start-menu entry is still there"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexmoor' >/dev/null 2>&1 &&
  fail "the uninstall entry is still there"
prefix_files >"$WORK/after"
diff "$WORK/before" "$WORK/after" >"$WORK/diff" || fail "the prefix differs after uninstalling: $(head -20 "$WORK/diff")"
note "PASS: the uninstaller removed every file, the entry and the keys"
