#!/usr/bin/env bash
# Builds Vexmoor for 64-bit Windows here, with Debian's mingw-w64, and packs it
# (VERSION is the version, 1.0.0 say):
#   build-windows/vexmoor-VERSION-windows.zip   Vexmoor/ with vexmoor.exe beside
#                                        libmpg123-0.dll, file/, the font and the
#                                        licences: unzip, double-click
#   build-windows/vexmoor-VERSION-setup.exe     an NSIS installer for the current user
#                                        (no administrator rights), Start-menu entry,
#                                        uninstaller
#   build-windows/library-versions.txt  the Debian source versions of the libraries
# Usage: tools/windows.sh [OUT_DIR]   (default build-windows)
# Installs whatever is missing first. The libraries are built once into a
# cache (tools/windows/deps.sh); later runs rebuild only the game.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
out=$(mkdir -p "${1:-build-windows}" && cd "${1:-build-windows}" && pwd)

want=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
      cmake pkg-config dpkg-dev xz-utils bzip2 nsis zip fonts-unifont python3 python3-pil
      libstb-dev)   # header only: the picture checks use its inflater
tools/install_missing.sh "${want[@]}"

version=$(head -n 1 VERSION)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "VERSION is not MAJOR.MINOR.PATCH: '$version'" >&2; exit 1; }
zip_name=vexmoor-$version-windows.zip
setup_name=vexmoor-$version-setup.exe

prefix=$(tools/windows/deps.sh | tail -1)

# --- the program ----------------------------------------------------------------
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
# pkg-config's answers stay in CMake's cache: a rebuilt library set (a new
# cache folder) would otherwise still link the old one.
if [ "$(cat "$out/cmake/libraries" 2>/dev/null)" != "$prefix" ]; then
  rm -f "$out/cmake/CMakeCache.txt"
fi
cmake -S . -B "$out/cmake" -DCMAKE_TOOLCHAIN_FILE="$repo/tools/windows/toolchain.cmake" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
      -DVEXMOOR_TESTS=OFF -DVEXMOOR_BENCH=OFF >/dev/null
echo "$prefix" > "$out/cmake/libraries"
nice cmake --build "$out/cmake" -j "$(nproc)" --target vexmoor

# Only DLLs that every Windows has (the C and C++ runtimes are linked in),
# and libmpg123-0.dll, shipped beside the exe (LGPL: a player may relink it).
exe=$out/cmake/vexmoor.exe
dll=$prefix/bin/libmpg123-0.dll
system='kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|imm32|winmm|version|setupapi|msvcrt|cfgmgr32|shlwapi|dinput8|dxgi|d3d9|d3d11|opengl32'
foreign_dlls() { # file, allowed regex
  local headers
  headers=$(x86_64-w64-mingw32-objdump -p "$1") || return   # a failed objdump stops the build
  sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | { grep -vE "$2" || true; }
}
foreign=$(foreign_dlls "$exe" "^($system|libmpg123-0)\.dll\$")
if [ -n "$foreign" ]; then
  echo "vexmoor.exe needs DLLs that Windows does not have: $foreign" >&2
  exit 1
fi
foreign=$(foreign_dlls "$dll" "^($system)\.dll\$")
if [ -n "$foreign" ]; then
  echo "libmpg123-0.dll needs DLLs that Windows does not have: $foreign" >&2
  exit 1
fi

# --- what a player gets -----------------------------------------------------------
stage=$out/stage/Vexmoor
rm -rf "$out/stage"
mkdir -p "$stage/licences"
cp "$exe" "$stage/vexmoor.exe"
cp "$dll" "$stage/"
cp -r file "$stage/file"
cp /usr/share/fonts/opentype/unifont/unifont_jp.otf "$stage/"
cp "$prefix"/licences/*.txt "$stage/licences/"
{ cat /usr/share/doc/fonts-unifont/copyright; echo; echo "----- GPL-2 -----"; echo
  cat /usr/share/common-licenses/GPL-2; } > "$stage/licences/Unifont.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licences/mingw-w64-runtime.txt"
cp LICENSE "$stage/licences/Vexmoor.txt"
# LGPL-2.1: where the DLL's source is, and that it may be replaced.
mpg123_version=$(sed -n 's/.*mpg123=\([^ ]*\).*/\1/p' "$prefix/versions")
{ echo "libmpg123-0.dll beside vexmoor.exe is mpg123, built unmodified (with"
  echo "Debian's patches only) from Debian's source package mpg123 $mpg123_version"
  echo "by tools/windows/deps.sh of Vexmoor's source. Its source: on Debian 12,"
  echo "apt-get source mpg123=$mpg123_version. vexmoor.exe loads it as a DLL: you may"
  echo "put another build of libmpg123 with the same interface in its place."
  echo; cat "$prefix/licences/mpg123.txt"; } > "$stage/licences/mpg123.txt"
# Text files with Windows line ends, for Notepad of older Windows.
for f in "$stage"/licences/*.txt; do sed -i 's/\r*$/\r/' "$f"; done
# Same bytes for the same sources: one time stamp (the last commit), sorted names.
stamp=$(git log -1 --format=%ct 2>/dev/null || echo 315705600)   # else 1980-01-03: zip starts at 1980
find "$out/stage" -exec touch -h -d "@$stamp" {} +

# Both packages are made under temporary names and take the place of the
# last build's only once both are made: a failed step leaves those whole.
rm -f "$out/stage/$zip_name" "$out/stage/$setup_name"
(cd "$out/stage" && find Vexmoor -print | LC_ALL=C sort | zip -q -X -D -@ "$out/stage/$zip_name")

tools/windows/make_installer.sh "$stage" "$out/cmake/vexmoor.ico" "$out/stage/$setup_name" "$version"

rm -f "$out"/vexmoor-*windows.zip "$out"/vexmoor-*setup.exe
mv "$out/stage/$zip_name" "$out/stage/$setup_name" "$out/"
cp "$prefix/versions" "$out/library-versions.txt"

echo "Windows libraries in it: $(tr '\n' ' ' <"$out/library-versions.txt")"
ls -l "$out/$zip_name" "$out/$setup_name"
