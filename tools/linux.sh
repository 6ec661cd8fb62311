#!/usr/bin/env bash
# Builds the portable Linux program (VERSION is the version, 1.0.0 say):
#   build-linux/vexmoor-VERSION-linux-x86_64.tar.gz   Vexmoor/ with the launcher
#                 `vexmoor`, the program and libmpg123.so.0 in lib/, file/,
#                 the font, the licences and README.txt: unpack anywhere, run
#   build-linux/library-versions.txt  the Debian source versions of the libraries
# It runs on any x86-64 Linux with glibc 2.31 (Debian 11, Ubuntu 20.04) or
# newer and needs nothing installed: it is built inside a Debian 11 root
# (tools/linux/deps.sh, which also builds the libraries there, once, into a
# cache), with libstdc++ and libgcc linked in; later runs rebuild only the game.
# Usage: tools/linux.sh [OUT_DIR]   (default build-linux; needs root: chroot, mounts)
# Stops with a non-zero exit code at the first failed step; the tarball of
# an earlier run is replaced only by a complete new one.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
out=$(mkdir -p "${1:-build-linux}" && cd "${1:-build-linux}" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "tools/linux.sh needs root (chroot, mounts)" >&2; exit 1; }

tools/install_missing.sh debootstrap dpkg-dev binutils xz-utils bzip2 fonts-unifont libstb-dev

version=$(head -n 1 VERSION)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "VERSION is not MAJOR.MINOR.PATCH: '$version'" >&2; exit 1; }
tar_name=vexmoor-$version-linux-x86_64.tar.gz

deps=$(tools/linux/deps.sh)
build_root=$(sed -n 1p <<<"$deps")
prefix=$(sed -n 2p <<<"$deps")
[ -d "$build_root" ] && [ -d "$prefix" ] || { echo "tools/linux/deps.sh gave no root and prefix" >&2; exit 1; }

# --- the program, built inside the Debian 11 root ------------------------------------
# Inside: the sources (read-only) at /src, the libraries where they were
# built (/deps/prefix, named in their pkg-config files), $out at /out.
source tools/linux/overlay.sh
view=$out/view
trap 'overlay_leave "$view"' EXIT
overlay_enter "$build_root" "$view"
overlay_bind "$view" "$repo" /src ro
overlay_bind "$view" "$prefix" /deps/prefix ro
overlay_bind "$view" "$out" /out
# stb is header only (the picture checks use its inflater): the host's, from
# the same Debian 12 sources as the libraries.
overlay_bind "$view" /usr/include/stb /usr/include/stb ro
# The libraries are static (but libmpg123): pkg-config must name what they need in turn.
printf '#!/bin/sh\nexec pkg-config --static "$@"\n' > "$out/pkg-config-static"
chmod +x "$out/pkg-config-static"
# SDL2_image's and SDL2_ttf's CMake builds install no .pc file: each is one
# static library over SDL2 (and freetype).
mkdir -p "$out/pkgconfig"
pc() { # name, source package, requires
  local v
  v=$(sed -n "s/^$2=\([0-9.]*\).*/\1/p" "$prefix/versions")
  printf 'prefix=/deps/prefix\nName: %s\nDescription: %s\nVersion: %s\nRequires: %s\nLibs: -L${prefix}/lib -l%s\nCflags: -I${prefix}/include/SDL2\n' \
    "$1" "$1" "$v" "$3" "$1" > "$out/pkgconfig/$1.pc"
}
pc SDL2_image libsdl2-image sdl2
pc SDL2_ttf libsdl2-ttf "sdl2 freetype2"
# pkg-config's answers stay in CMake's cache: a rebuilt library set (a new
# cache folder) starts the configuration afresh.
if [ "$(cat "$out/cmake/libraries" 2>/dev/null)" != "$prefix" ]; then
  rm -rf "$out/cmake"
fi
mkdir -p "$out/cmake"
# The program finds libmpg123.so.0 beside itself ($ORIGIN), before any of the system.
chroot "$view/root" env -i PATH=/usr/bin:/bin HOME=/tmp PKG_CONFIG_PATH=/deps/prefix/lib/pkgconfig:/out/pkgconfig \
  cmake -S /src -B /out/cmake -DCMAKE_BUILD_TYPE=Release -DVEXMOOR_TESTS=OFF -DVEXMOOR_BENCH=OFF \
        -DPKG_CONFIG_EXECUTABLE=/out/pkg-config-static -DCMAKE_SKIP_RPATH=ON \
        '-DCMAKE_EXE_LINKER_FLAGS=-static-libstdc++ -static-libgcc -Wl,-rpath,$ORIGIN -Wl,--as-needed' >/dev/null
echo "$prefix" > "$out/cmake/libraries"
chroot "$view/root" env -i PATH=/usr/bin:/bin HOME=/tmp \
  nice cmake --build /out/cmake -j "$(nproc)" --target vexmoor
overlay_leave "$view"
trap - EXIT

program=$out/cmake/vexmoor
mpg123=$prefix/lib/libmpg123.so.0
tools/linux/check_elf.sh "$program" "$mpg123"
[ "$(objdump -x "$program" | awk '$1 == "RUNPATH" || $1 == "RPATH" {print $2}')" = '$ORIGIN' ] ||
  { echo "the program does not look for its libraries beside itself" >&2; exit 1; }

# --- what a player gets ---------------------------------------------------------------
stage=$out/stage/Vexmoor
rm -rf "$out/stage"
mkdir -p "$stage/lib" "$stage/licences"
cp tools/linux/vexmoor "$stage/vexmoor"
cp "$program" "$stage/lib/vexmoor"
strip "$stage/lib/vexmoor"
cp -L "$mpg123" "$stage/lib/libmpg123.so.0"
cp -r file "$stage/file"
cp /usr/share/fonts/opentype/unifont/unifont_jp.otf "$stage/"
cp "$prefix"/licences/*.txt "$stage/licences/"
{ cat /usr/share/doc/fonts-unifont/copyright; echo; echo "----- GPL-2 -----"; echo
  cat /usr/share/common-licenses/GPL-2; } > "$stage/licences/Unifont.txt"
cp LICENSE "$stage/licences/Vexmoor.txt"
mpg123_version=$(sed -n 's/^mpg123=//p' "$prefix/versions")
{ echo "lib/libmpg123.so.0 is mpg123, built unmodified (with Debian's patches only)"
  echo "from Debian's source package mpg123 $mpg123_version by tools/linux/deps.sh of"
  echo "Vexmoor's source. Its source: on Debian 12, apt-get source mpg123=$mpg123_version."
  echo "The program loads it as a shared library: you may put another build of"
  echo "libmpg123 with the same interface in its place."
  echo; cat "$prefix/licences/mpg123.txt"; } > "$stage/licences/mpg123.txt"
# README.txt: the README's sections for this build and for playing.
section() { awk -v h="## $1" '$0 == h {on = 1; print; next} on && /^## / {exit} on' README.md; }
{ echo "Vexmoor $version for Linux (x86-64)"; echo
  section "Portable Linux build"; section "How to play"; } > "$stage/README.txt"
grep -q '^## Portable Linux build' "$stage/README.txt" && grep -q '^## How to play' "$stage/README.txt" ||
  { echo "README.md lacks a section for README.txt" >&2; exit 1; }
cp "$prefix/versions" "$out/library-versions.txt"

# Same bytes for the same sources: one time stamp (the last commit), sorted names, no owner.
stamp=$(git log -1 --format=%ct 2>/dev/null || echo 0)
find "$out/stage" -exec touch -h -d "@$stamp" {} +
tar -C "$out/stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" -cf - Vexmoor |
  gzip -n -9 > "$out/$tar_name.part"
mv "$out/$tar_name.part" "$out/$tar_name"
echo "Linux libraries in it: $(tr '\n' ' ' <"$out/library-versions.txt")"
ls -l "$out/$tar_name"
