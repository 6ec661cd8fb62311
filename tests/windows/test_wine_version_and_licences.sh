# The version and the licences of the Windows packages. The exe's version
# resource and the installer's, read back under Wine through the Windows API
# (version_info.c), carry VERSION, the name and the maker; the zip and the
# installer are named with VERSION, and so is the installed-programs entry.
# The licences in the zip and in what the installer puts down are checked
# against what is inside each (check_licences.py).
source "$(dirname "$0")/wine_lib.sh"
version=$(head -n 1 "$WIN_ROOT/VERSION")
SETUP=${WIN_ZIP%-windows.zip}-setup.exe
[ "$(basename "$WIN_ZIP")" = "vexmoor-$version-windows.zip" ] || fail "the zip is not named with $version: $WIN_ZIP"
[ -f "$SETUP" ] || fail "no installer $SETUP"
[ "$(basename "$SETUP")" = "vexmoor-$version-setup.exe" ] || fail "the installer is not named with $version: $SETUP"

x86_64-w64-mingw32-gcc -municode -O2 -o "$BOX/version_info.exe" "$WIN_ROOT/tests/windows/version_info.c" -lversion ||
  fail "could not build version_info.exe"
read_version() { # program -> $WORK/version
  wine "$BOX/version_info.exe" "$(winepath -w "$1")" 2>/dev/null | tr -d '\r' >"$WORK/version" ||
    fail "no version resource in $1: $(cat "$WORK/version")"
}
expect_line() { # line what
  grep -qxF "$1" "$WORK/version" || fail "$2: no line '$1' in: $(tr '\n' '|' <"$WORK/version")"
}
read_version "$WIN_EXE"
expect_line "Fixed file version: $version.0" "vexmoor.exe"
expect_line "Fixed product version: $version.0" "vexmoor.exe"
for line in "FileVersion: $version" "ProductVersion: $version" "ProductName: Vexmoor" \
            "FileDescription: Vexmoor" "CompanyName: The Vexmoor developers"; do
  expect_line "$line" "vexmoor.exe"
done
grep -q '^LegalCopyright: Copyright .*MIT' "$WORK/version" || fail "vexmoor.exe: no copyright: $(cat "$WORK/version")"
note "vexmoor.exe's version resource: $(tr '\n' ';' <"$WORK/version")"
read_version "$SETUP"
for line in "Fixed product version: $version.0" "ProductVersion: $version" "ProductName: Vexmoor" \
            "CompanyName: The Vexmoor developers"; do
  expect_line "$line" "the installer"
done
note "the installer's version resource: $version, Vexmoor, The Vexmoor developers"

# --- licences: the zip ---------------------------------------------------------------
$PY "$WIN_ROOT/tests/windows/check_licences.py" "$WIN_DIR" >"$WORK/licences" 2>&1 ||
  fail "the zip's licences: $(cat "$WORK/licences")"
note "the zip: $(cat "$WORK/licences")"

# --- licences and entry: the installer ------------------------------------------------
wine "$SETUP" /S >"$WORK/setup.log" 2>&1 || fail "the installer failed: $(cat "$WORK/setup.log")"
wineserver -w
inst=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local/Programs/Vexmoor 2>/dev/null | head -n 1)
[ -n "$inst" ] || fail "nothing installed"
$PY "$WIN_ROOT/tests/windows/check_licences.py" "$inst" >"$WORK/licences" 2>&1 ||
  fail "the installer's licences: $(cat "$WORK/licences")"
note "the installer: $(cat "$WORK/licences")"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexmoor'
wine reg query "$key" /v DisplayVersion 2>/dev/null | tr -d '\r' | grep -qE "DisplayVersion[[:space:]]+REG_SZ[[:space:]]+$version\$" ||
  fail "the installed-programs entry does not carry $version: $(wine reg query "$key" 2>&1 | tr -d '\r')"
wine reg query "$key" /v Publisher 2>/dev/null | tr -d '\r' | grep -q "The Vexmoor developers" ||
  fail "the installed-programs entry names no publisher"
note "PASS: the installed-programs entry: version $version, publisher The Vexmoor developers"
