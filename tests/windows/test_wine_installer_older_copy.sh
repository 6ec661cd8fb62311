# The installer run over an older copy of Vexmoor in the same folder (made
# here: the shipped files with two that the older version had and this one
# no longer has, under an older version number) replaces it cleanly: the
# folder then holds exactly this version's files, one entry (this version)
# and one link; a player's own files there (a note, a saved screenshot)
# stay, also through the uninstall that follows.
source "$(dirname "$0")/wine_lib.sh"
source "$(dirname "$0")/installer_lib.sh"
ICON=$(dirname "$WIN_ZIP")/cmake/vexmoor.ico
[ -f "$ICON" ] || fail "no $ICON (tools/windows.sh makes it)"
prefix_files >"$WORK/before"
files_of "$WIN_DIR" >"$WORK/zip-files"

mkdir -p "$BOX/older"
cp -r "$WIN_DIR" "$BOX/older/Vexmoor"
echo "a retired picture" >"$BOX/older/Vexmoor/file/retired.png"
echo "a retired library" >"$BOX/older/Vexmoor/retired.dll"
bash "$WIN_ROOT/tools/windows/make_installer.sh" "$BOX/older/Vexmoor" "$ICON" "$BOX/older-setup.exe" 0.0.1 \
  >"$WORK/makensis.log" 2>&1 || fail "could not make the older installer: $(tail -5 "$WORK/makensis.log")"
wine "$BOX/older-setup.exe" /S >"$WORK/older.log" 2>&1 || fail "the older installer failed"
wineserver -w
dir=$(winepath -u "$DEFAULT" | tr -d '\r')
[ -f "$dir/retired.dll" ] || fail "the older copy is not in $DEFAULT"
echo "a player's note" >"$dir/my note.txt"
head -c 3000 /dev/urandom >"$dir/file/my shot.png"   # beside the game's own pictures
(cd "$dir" && sha256sum "my note.txt" "file/my shot.png") >"$WORK/player-files"

setup || fail "the install over the older copy failed: $(cat "$WORK/setup.log")"
expect_installs "$DEFAULT"
{ cat "$WORK/zip-files"; echo "./file/my shot.png"; echo "./my note.txt"; } | LC_ALL=C sort >"$WORK/want"
files_of "$dir" >"$WORK/got"
diff "$WORK/want" "$WORK/got" >"$WORK/diff" || fail "after the install over the older copy: $(cat "$WORK/diff")"
version=$(wine reg query "$UNINSTALL\\Vexmoor" /v DisplayVersion 2>/dev/null | tr -d '\r' | awk '$1 == "DisplayVersion" {print $3}')
[ "$version" = "$(head -n 1 "$WIN_ROOT/VERSION")" ] || fail "the entry says version '$version'"
(cd "$dir" && sha256sum -c --quiet "$WORK/player-files") || fail "the player's files changed"
note "installed over the older copy: its retired files gone, one entry of version $version, the player's files kept"

uninstall "$DEFAULT"
expect_installs
left=$(cd "$dir" && find . -type f | LC_ALL=C sort | paste -sd'|')
[ "$left" = "./file/my shot.png|./my note.txt" ] || fail "after uninstalling: [$left], not the player's two files"
(cd "$dir" && sha256sum -c --quiet "$WORK/player-files") || fail "the player's files changed"
rm -rf "$dir"
prefix_files >"$WORK/after"
diff "$WORK/before" "$WORK/after" >"$WORK/diff" || fail "the prefix differs after uninstalling: $(head -20 "$WORK/diff")"
note "PASS: uninstalled; only the player's files stayed"
