# Shared by the installer tests, sourced after wine_lib.sh: the installer
# beside the zip, and what Windows' lists say of Vexmoor's installs (the
# entries in the list of installed programs, the Start-menu links).
SETUP=${WIN_ZIP%-windows.zip}-setup.exe
[ -f "$SETUP" ] || fail "no installer at $SETUP"
C=$WINEPREFIX/drive_c
UNINSTALL='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
START_MENU=$(echo "$C"/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs)
DEFAULT="$(winepath -w "$(echo "$C"/users/*/AppData/Local)" | tr -d '\r')\\Programs\\Vexmoor"

# Every file of the prefix but Wine's own registry and temporary files.
prefix_files() { (cd "$C" && find . -type f | grep -v '/Temp/' | LC_ALL=C sort); }

# setup [/D=FOLDER]: a silent install; its exit code.
setup() {
  wine "$SETUP" /S "$@" >"$WORK/setup.log" 2>&1
  local rc=$?
  wineserver -w
  return $rc
}
# uninstall 'C:\FOLDER': its uninstaller, silently (it goes on from a copy of
# itself in the temporary folder: wineserver -w waits for that).
uninstall() {
  local dir
  dir=$(winepath -u "$1" | tr -d '\r')
  [ -f "$dir/Uninstall Vexmoor.exe" ] || fail "no uninstaller in $1"
  wine "$dir/Uninstall Vexmoor.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the uninstaller of $1 failed"
  wineserver -w
}

# The folder (InstallLocation) of each Vexmoor entry in the list of installed
# programs, one a line, sorted.
entries() {
  wine reg query "$UNINSTALL" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY/ { key = $0; sub(/.*\\/, "", key); next }
    key ~ /^Vexmoor( \([0-9]+\))?$/ && $1 == "InstallLocation" { sub(/^ *InstallLocation +REG_SZ +/, ""); print }' |
    LC_ALL=C sort
}
# The folder each Vexmoor link of the Start menu starts vexmoor.exe from,
# one a line, sorted.
links() {
  local l
  for l in "$START_MENU"/Vexmoor*.lnk; do
    [ -e "$l" ] || continue
    strings -a "$l" | grep -m1 -iE '^[A-Z]:\\.*\\vexmoor\.exe$' | sed 's/\\vexmoor\.exe$//' ||
      echo "(a link to no vexmoor.exe: $(basename "$l"))"
  done | LC_ALL=C sort
}
# expect_installs [FOLDER...]: exactly these installs, each with one entry
# and one link naming its folder, and its program and uninstaller there.
expect_installs() {
  local want f dir
  want=$(printf '%s\n' "$@" | LC_ALL=C sort | sed '/^$/d')
  [ "$(entries)" = "$want" ] || fail "the installed programs' entries name [$(entries | paste -sd'|')], not [$(echo "$want" | paste -sd'|')]"
  [ "$(links)" = "$want" ] || fail "the Start-menu links start [$(links | paste -sd'|')], not [$(echo "$want" | paste -sd'|')]"
  for f in "$@"; do
    dir=$(winepath -u "$f" | tr -d '\r')
    [ -f "$dir/vexmoor.exe" ] && [ -f "$dir/Uninstall Vexmoor.exe" ] ||
      fail "$f has no vexmoor.exe or uninstaller: [$(cd "$dir" 2>/dev/null && find . -maxdepth 1 | LC_ALL=C sort | paste -sd'|')]"
  done
}
# The files of a folder, less the uninstaller, one a line, sorted.
files_of() { (cd "$1" && find . -type f ! -name "Uninstall Vexmoor.exe" | LC_ALL=C sort); }
