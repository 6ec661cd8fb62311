# Vexmoor installed like a desktop game: `cmake --install` into a scratch
# DESTDIR puts the program, file/, the launcher, the menu entry and the icon
# in their places; the launcher, started from elsewhere, shows the title; the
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
[ -x "$U/bin/vexmoor" ] || fail "no launcher usr/bin/vexmoor"
[ -x "$U/libexec/vexmoor/vexmoor" ] || fail "no program usr/libexec/vexmoor/vexmoor"
file "$U/libexec/vexmoor/vexmoor" 2>/dev/null | grep -q ELF || head -c 4 "$U/libexec/vexmoor/vexmoor" | grep -q ELF ||
  fail "usr/libexec/vexmoor/vexmoor is not the program"
# Every shipped asset, byte for byte (Japanese names included).
(cd "$ROOT/file" && find . -type f | sort) >"$WORK/assets.src"
(cd "$U/share/vexmoor/file" 2>/dev/null && find . -type f | sort) >"$WORK/assets.inst"
[ -s "$WORK/assets.src" ] || fail "the repository has no assets in file/"
diff "$WORK/assets.src" "$WORK/assets.inst" >/dev/null ||
  fail "usr/share/vexmoor/file differs from file/: $(diff "$WORK/assets.src" "$WORK/assets.inst" | head -n 5 | tr '\n' ' ')"
while read -r f; do
  cmp -s "$ROOT/file/$f" "$U/share/vexmoor/file/$f" || fail "installed $f differs from file/$f"
done <"$WORK/assets.src"
note "$(wc -l <"$WORK/assets.src") asset files installed under usr/share/vexmoor/file"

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

# --- the launcher, started from another folder, shows the title -----------------
VEXMOOR=$U/bin/vexmoor
start_game /
FILES=$U/share/vexmoor/file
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
[ -x "$WORK/unpacked/usr/bin/vexmoor" ] && [ -x "$WORK/unpacked/usr/libexec/vexmoor/vexmoor" ] ||
  fail "the .deb's program or launcher is not executable"
note "PASS: $(basename "$deb") holds $(wc -l <"$WORK/deb.files") files, the same as cmake --install"
