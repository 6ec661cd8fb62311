# A silent install into a folder the player may not write (Program Files
# without rights; here a read-only folder) beside a working install in the
# default folder: it ends with a non-zero exit code, puts down nothing, and
# writes no entry in the list of installed programs and no Start-menu link;
# the working install's entry and link stay as they were, and its
# uninstaller still takes everything away.
#
# Root writes through any permission bits: as root the read-only folder is a
# read-only bind mount, in a mount namespace of this test's own (Wine opens
# files in its wineserver, which then starts in the same namespace).
if [ "$(id -u)" = 0 ] && [ -z "${VEXMOOR_OWN_MOUNTS:-}" ]; then
  VEXMOOR_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/wine_lib.sh"
source "$(dirname "$0")/installer_lib.sh"
prefix_files >"$WORK/before"

setup || fail "the install into the default folder failed: $(cat "$WORK/setup.log")"
expect_installs "$DEFAULT"
links_before=$(sha256sum "$START_MENU"/*.lnk)
reg_before=$(wine reg query "$UNINSTALL" /s 2>/dev/null | tr -d '\r')

locked=$C/Locked   # (no space in its name: a silent /D= path is passed unquoted)
mkdir -p "$locked"
if [ "$(id -u)" = 0 ]; then
  mount --bind -o ro "$locked" "$locked" || fail "could not mount $locked read-only"
  trap 'e2e_cleanup; umount "$locked" 2>/dev/null; stop_wine' EXIT
else
  chmod a-w "$locked"
  trap 'e2e_cleanup; chmod u+w "$locked"; stop_wine' EXIT
fi
touch "$locked/probe" 2>/dev/null && fail "$locked is not read-only"

setup '/D=C:\Locked'
rc=$?
[ -z "$(ls -A "$locked")" ] || fail "something was put into the read-only folder: $(ls -A "$locked")"
expect_installs "$DEFAULT"
[ "$(sha256sum "$START_MENU"/*.lnk)" = "$links_before" ] || fail "the Start-menu links changed"
[ "$(wine reg query "$UNINSTALL" /s 2>/dev/null | tr -d '\r')" = "$reg_before" ] ||
  fail "the list of installed programs changed"
[ "$rc" -ne 0 ] || fail "the install into a read-only folder ended with exit code 0"
note "the install into a read-only folder ended with exit code $rc, and nothing of the working install changed"

# The same on the installer's pages: Install, then a message box says it,
# the page stays on the failure, and Close ends the installer with an error.
# (Its windows: "Vexmoor VERSION Setup: PAGE", and a message box's.)
setup_windows() { xdotool search --onlyvisible --name '^Vexmoor .* Setup' 2>/dev/null; }
wait_for_windows() { # count what
  local i
  for i in $(seq 600); do
    [ "$(setup_windows | wc -l)" -eq "$1" ] && return 0
    kill -0 "$setup_pid" 2>/dev/null || fail "the installer ended before $2"
    sleep 0.1
  done
  fail "no $2 after 60 s"
}
wine "$SETUP" '/D=C:\Locked' >"$WORK/setup-pages.log" 2>&1 &
setup_pid=$!
wait_for_windows 1 "installer window"
page=$(setup_windows)
xdotool windowfocus --sync "$page" 2>/dev/null || xdotool windowfocus "$page"
xdotool key --window "$page" Return   # Install
wait_for_windows 2 "message box"
box=$(setup_windows | grep -v "^$page\$")
xdotool windowfocus "$box" 2>/dev/null
xdotool key --window "$box" Return
wait_for_windows 1 "page after the message box"
kill -0 "$setup_pid" 2>/dev/null || fail "the installer ended without showing the failure on its page"
# The page's caption changes after the box is gone: a busy machine shows it later.
for _ in $(seq 600); do
  title=$(xdotool getwindowname "$page")
  echo "$title" | grep -qF 'Not installed: C:\Locked' && break
  sleep 0.1
done
echo "$title" | grep -qF 'Not installed: C:\Locked' || fail "the page says '$title', not that nothing was installed"
xdotool windowfocus "$page" 2>/dev/null
xdotool key --window "$page" Return   # Close
for _ in $(seq 300); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$setup_pid" 2>/dev/null && fail "the installer still runs 30 s after Close"
wait "$setup_pid"
rc=$?
wineserver -w
[ -z "$(ls -A "$locked")" ] || fail "the installer's pages put something into the read-only folder: $(ls -A "$locked")"
expect_installs "$DEFAULT"
[ "$(sha256sum "$START_MENU"/*.lnk)" = "$links_before" ] || fail "the Start-menu links changed"
[ "$rc" -ne 0 ] || fail "the installer's pages ended with exit code 0 after the failure"
note "on the installer's pages: a message box, then '$title', Close ends it with exit code $rc"

uninstall "$DEFAULT"
expect_installs
prefix_files >"$WORK/after"
diff "$WORK/before" "$WORK/after" >"$WORK/diff" || fail "the prefix differs after uninstalling: $(head -20 "$WORK/diff")"
note "PASS: the working install's uninstaller still removes it all"
