# Vexmoor installed like a desktop game: `cmake --install` into a scratch
# DESTDIR puts the program, file/, the launcher, the menu entry, the icon,
# the manual page, the copyright file and the changelog in their places (as
# Debian's policy places a game's); the launcher, started from elsewhere, shows the title; the
# .deb that CPack builds holds the same files and declares its dependencies.
# (tools/test_deb.sh goes further: apt install into a fresh Debian root.)
# Run as: bash installed.sh <build-dir> <repo-root>, with DISPLAY set.
BUILD=$(readlink -f "${1:?build dir}")
source "$(dirname "$0")/lib.sh" "$BUILD/vexmoor" "$2"
TEST_NAME=installed

DEST=$WORK/dest
DESTDIR=$DEST cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; fail "cmake --install failed"; }
U=$DEST/usr

# --- the installed tree ---------------------------------------------------------
[ -x "$U/games/vexmoor" ] || fail "no launcher usr/games/vexmoor"
[ -x "$U/lib/games/vexmoor/vexmoor" ] || fail "no program usr/lib/games/vexmoor/vexmoor"
file "$U/lib/games/vexmoor/vexmoor" 2>/dev/null | grep -q ELF || head -c 4 "$U/lib/games/vexmoor/vexmoor" | grep -q ELF ||
  fail "usr/lib/games/vexmoor/vexmoor is not the program"
[ ! -e "$U/bin" ] && [ ! -e "$U/libexec" ] || fail "something is still installed in usr/bin or usr/libexec"
# Every shipped asset, byte for byte (Japanese names included).
(cd "$ROOT/file" && find . -type f | sort) >"$WORK/assets.src"
(cd "$U/share/games/vexmoor/file" 2>/dev/null && find . -type f | sort) >"$WORK/assets.inst"
[ -s "$WORK/assets.src" ] || fail "the repository has no assets in file/"
diff "$WORK/assets.src" "$WORK/assets.inst" >/dev/null ||
  fail "usr/share/games/vexmoor/file differs from file/: $(diff "$WORK/assets.src" "$WORK/assets.inst" | head -n 5 | tr '\n' ' ')"
while read -r f; do
  cmp -s "$ROOT/file/$f" "$U/share/games/vexmoor/file/$f" || fail "installed $f differs from file/$f"
done <"$WORK/assets.src"
note "$(wc -l <"$WORK/assets.src") asset files installed under usr/share/games/vexmoor/file"

desk=$U/share/applications/vexmoor.desktop
[ -f "$desk" ] || fail "no menu entry usr/share/applications/vexmoor.desktop"
for line in '^\[Desktop Entry\]$' '^Type=Application$' '^Name=Vexmoor$' '^Exec=vexmoor$' \
            '^Icon=vexmoor$' '^Terminal=false$' '^Categories=.*Game;'; do
  grep -q "$line" "$desk" || fail "vexmoor.desktop lacks a line matching $line"
done
icons=$(cd "$U/share/icons/hicolor" 2>/dev/null && ls -d */apps/vexmoor.png 2>/dev/null)
[ -n "$icons" ] || fail "no icon usr/share/icons/hicolor/<size>/apps/vexmoor.png"
for i in $icons; do
  size=$($PY -c "from PIL import Image; im = Image.open('$U/share/icons/hicolor/$i'); print(f'{im.width}x{im.height}')")
  [ "${i%%/*}" = "$size" ] || fail "icon of $size pixels lies in hicolor/${i%%/*}"
done
note "menu entry and icon ($icons) in place"

# The manual page, vexmoor(6), naming the installed paths; the copyright
# file and the changelog (what they hold: package_copyright_covers_contents
# and package_lintian_clean).
man6=$U/share/man/man6/vexmoor.6.gz
[ -f "$man6" ] || fail "no manual page usr/share/man/man6/vexmoor.6.gz"
zcat "$man6" | grep -q '^\.TH VEXMOOR 6 ' || fail "vexmoor.6.gz is not a section 6 page"
version=$(cat "$ROOT/VERSION")
zcat "$man6" | grep -q "Vexmoor $version" || fail "the manual page does not name version $version"
for p in /usr/share/games/vexmoor/file/ /usr/lib/games/vexmoor/vexmoor; do
  zcat "$man6" | grep -qF "$p" || fail "the manual page does not name $p"
done
man -l "$man6" 2>"$WORK/man.err" | grep -q "vexmoor - pixel-art rocket arcade game" || fail "man cannot show vexmoor.6.gz"
[ ! -s "$WORK/man.err" ] || fail "man warns: $(head -n 3 "$WORK/man.err")"
[ -f "$U/share/doc/vexmoor/copyright" ] || fail "no usr/share/doc/vexmoor/copyright"
zcat "$U/share/doc/vexmoor/changelog.gz" 2>/dev/null | head -n 1 | grep -q "^vexmoor ($version) " ||
  fail "usr/share/doc/vexmoor/changelog.gz does not start with version $version"
note "manual page, copyright file and changelog ($version) in place"

# --- the launcher, started from another folder, shows the title -----------------
VEXMOOR=$U/games/vexmoor
start_game /
FILES=$U/share/games/vexmoor/file
expect_scene 10 "the title of the installed game" $(title_draws 0)
note "installed launcher started from /: title on screen"
press Escape
expect_exit_code 0

# --- the .deb -------------------------------------------------------------------
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
  { tail -n 20 "$WORK/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$WORK"/pkg/vexmoor_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no vexmoor_*.deb"
[ "$(dpkg-deb -f "$deb" Package)" = vexmoor ] || fail "package name is not vexmoor"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong architecture"
# One version, from VERSION, in the package's name and its metadata.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), VERSION says $version"
[ "$(basename "$deb")" = "vexmoor_${version}_$(dpkg --print-architecture).deb" ] || fail "package file named $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libmpg123-0 fonts-unifont libc6 libstdc++6; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$p\b" || fail "Depends lacks $p: $depends"
done
# Every declared dependency is a package that apt knows here.
for p in $(echo "$depends" | tr ',' '\n' | sed 's/(.*//; s/|.*//; s/ //g'); do
  dpkg-query -W "$p" >/dev/null 2>&1 || apt-cache show "$p" >/dev/null 2>&1 || fail "unknown dependency $p"
done
note "Depends: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "$recommends" | tr ',' '\n' | grep -q "^ *libdecor-0-plugin-1-cairo\b" ||
  fail "Recommends lacks libdecor's plugin (title bars on Wayland): '$recommends'"
apt-cache show libdecor-0-plugin-1-cairo >/dev/null 2>&1 || fail "apt does not know libdecor-0-plugin-1-cairo"
note "Recommends: $recommends"
dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//; s| -> .*||' | grep -v '/$' | sed 's|^\./||' | sort >"$WORK/deb.files"
(cd "$DEST" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$WORK/dest.files"
diff "$WORK/deb.files" "$WORK/dest.files" >/dev/null ||
  fail "the .deb and cmake --install differ: $(diff "$WORK/deb.files" "$WORK/dest.files" | head -n 6 | tr '\n' ' ')"
dpkg-deb -x "$deb" "$WORK/unpacked"
[ -x "$WORK/unpacked/usr/games/vexmoor" ] && [ -x "$WORK/unpacked/usr/lib/games/vexmoor/vexmoor" ] ||
  fail "the .deb's program or launcher is not executable"
note "PASS: $(basename "$deb") holds $(wc -l <"$WORK/deb.files") files, the same as cmake --install"
