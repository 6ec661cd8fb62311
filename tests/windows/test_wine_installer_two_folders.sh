# Two installs of Vexmoor, one in the default folder and one in C:\Elsewhere,
# each with its own entry in the list of installed programs and its own
# Start-menu link; either uninstaller removes its own copy, entry and link
# only, the other install stays whole and can still be uninstalled from the
# list, in either order. A player's own files in a game folder (a note, a
# saved screenshot) stay; at the end the prefix holds nothing else of ours.
source "$(dirname "$0")/wine_lib.sh"
source "$(dirname "$0")/installer_lib.sh"
OTHER='C:\Elsewhere'
prefix_files >"$WORK/before"
files_of "$WIN_DIR" >"$WORK/zip-files"

for first in "$DEFAULT" "$OTHER"; do
  if [ "$first" = "$DEFAULT" ]; then second=$OTHER; else second=$DEFAULT; fi
  setup || fail "the install into the default folder failed: $(cat "$WORK/setup.log")"
  setup "/D=$OTHER" || fail "the install into $OTHER failed: $(cat "$WORK/setup.log")"
  expect_installs "$DEFAULT" "$OTHER"
  first_dir=$(winepath -u "$first" | tr -d '\r')
  second_dir=$(winepath -u "$second" | tr -d '\r')
  echo "a player's note" >"$first_dir/my note.txt"
  mkdir -p "$first_dir/screenshots"
  head -c 3000 /dev/urandom >"$first_dir/screenshots/shot.png"
  sum=$(sha256sum <"$first_dir/screenshots/shot.png")

  uninstall "$first"
  expect_installs "$second"
  files_of "$second_dir" >"$WORK/second-files"
  diff "$WORK/zip-files" "$WORK/second-files" >/dev/null ||
    fail "uninstalling $first changed the files in $second: $(diff "$WORK/zip-files" "$WORK/second-files" | head -5)"
  left=$(cd "$first_dir" && find . -type f | LC_ALL=C sort | paste -sd'|')
  [ "$left" = "./my note.txt|./screenshots/shot.png" ] || fail "in $first after uninstalling: [$left], not the player's two files"
  [ "$(sha256sum <"$first_dir/screenshots/shot.png")" = "$sum" ] || fail "the player's screenshot changed"
  note "uninstalled $first first: $second kept its entry, link and files; the player's files stayed"

  uninstall "$second"
  expect_installs
  [ -e "$second_dir" ] && fail "left behind in $second: $(cd "$second_dir" && find . | head)"
  rm -rf "$first_dir"   # the player's files
done

wine reg query 'HKCU\Software\Vexmoor' >/dev/null 2>&1 && fail "HKCU\Software\Vexmoor is still there"
prefix_files >"$WORK/after"
diff "$WORK/before" "$WORK/after" >"$WORK/diff" || fail "the prefix differs after uninstalling both: $(head -20 "$WORK/diff")"
note "PASS: two installs side by side, uninstalled in either order, each taking only its own"
