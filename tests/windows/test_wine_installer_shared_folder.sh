# The installer pointed at a folder that holds another program (C:\Games with
# that program's uninstall.exe, licences\, file\ and a log): it installs into
# a folder Vexmoor of its own inside it, and its uninstaller then leaves every
# file of the other program byte for byte as it was. Pointed at its own
# folder again (an update), it stays there and does not nest another one.
source "$(dirname "$0")/wine_lib.sh"
SETUP=${WIN_ZIP%-windows.zip}-setup.exe
[ -f "$SETUP" ] || fail "no installer at $SETUP"
C=$WINEPREFIX/drive_c
games=$C/Games

# Another program, with files under the names an installer likes to use.
mkdir -p "$games/licences" "$games/file"
head -c 40000 /dev/urandom >"$games/uninstall.exe"
head -c 3000 /dev/urandom >"$games/other.exe"
for f in SDL2.txt mpg123.txt Vexmoor.txt; do echo "the other program's $f" >"$games/licences/$f"; done
echo "the other program's picture" >"$games/file/title.png"
echo "the other program's log" >"$games/vexmoor.log"
checksums() { (cd "$games" && find . -type f ! -path './Vexmoor/*' -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }
checksums >"$WORK/before"

wine "$SETUP" /S '/D=C:\Games' >"$WORK/setup.log" 2>&1 || fail "the installer failed: $(cat "$WORK/setup.log")"
wineserver -w
[ -f "$games/Vexmoor/vexmoor.exe" ] || fail "not installed into C:\\Games\\Vexmoor: $(cd "$games" && find . | LC_ALL=C sort | head -20)"
[ -f "$games/Vexmoor/Uninstall Vexmoor.exe" ] || fail "no 'Uninstall Vexmoor.exe' in C:\\Games\\Vexmoor"
checksums >"$WORK/installed"
diff "$WORK/before" "$WORK/installed" >"$WORK/diff" ||
  fail "installing changed the other program's files: $(head "$WORK/diff")"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexmoor' /v InstallLocation 2>/dev/null |
  tr -d '\r' | grep -qF 'C:\Games\Vexmoor' || fail "the uninstall entry does not name C:\\Games\\Vexmoor"
note "into C:\\Games with another program: installed into C:\\Games\\Vexmoor, nothing of the other touched"

# An update into the folder it already has keeps that folder.
wine "$SETUP" /S '/D=C:\Games\Vexmoor' >"$WORK/setup2.log" 2>&1 || fail "the second install failed"
wineserver -w
[ -e "$games/Vexmoor/Vexmoor" ] && fail "installing over itself nested a folder Vexmoor in Vexmoor"
note "installed again into C:\\Games\\Vexmoor: the same folder, no nesting"

wine "$games/Vexmoor/Uninstall Vexmoor.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the uninstaller failed"
wineserver -w   # it goes on from a copy of itself in the temporary folder
[ -e "$games/Vexmoor" ] && fail "left behind: $(cd "$games/Vexmoor" && find . | head)"
checksums >"$WORK/after"
diff "$WORK/before" "$WORK/after" >"$WORK/diff" ||
  fail "uninstalling changed the other program's files: $(head "$WORK/diff")"
note "PASS: uninstalled; the other program's $(wc -l <"$WORK/before") files are byte for byte as they were"
