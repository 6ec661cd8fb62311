#!/usr/bin/env bash
# Cross-builds the libraries of the Windows program (SDL2, SDL2_image with its
# stb_image backend, SDL2_ttf, freetype as static libraries; libmpg123, which
# is LGPL, as the DLL libmpg123-0.dll that a player may replace) from Debian's
# own source packages, once: the result is kept in a cache folder and later
# runs only print where it is.
#
# Usage: tools/windows/deps.sh   (prints the install prefix on its last line;
# the source package versions that went in are in <prefix>/versions)
#
# Cache: $VEXMOOR_WINDOWS_DEPS, else ${XDG_CACHE_HOME:-~/.cache}/vexmoor/windows-deps,
# one folder per key: the source package versions, this script and the
# toolchain file. A folder counts only once its `complete` stamp is written
# (last); a half-finished one from an interrupted run is thrown away.
#
# The package lists are refreshed on every run, so that a new Debian version
# (a security fix to SDL2, freetype or mpg123) makes a new key and is built
# in; without the network the lists already there are used, with a warning.
#
# Sources: Debian's source packages as this machine's apt sources name them,
# fetched, checked and unpacked by tools/debian_source.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../debian_source.sh"
toolchain=$here/toolchain.cmake
root=${VEXMOOR_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/vexmoor/windows-deps}
packages=(libsdl2 mpg123 freetype libsdl2-ttf libsdl2-image)
mkdir -p "$root"
exec 9>"$root/lock"
flock 9   # one build at a time; a second caller waits and then finds it done

source_apt_setup "$root/apt"
versions=$(source_versions "${packages[@]}")
echo "Windows libraries from Debian sources: $(echo $versions)" >&2

key=$( (echo "$versions"; sha256sum "$toolchain" "$0" | cut -d' ' -f1;
        x86_64-w64-mingw32-gcc-posix -dumpfullversion) | sha256sum | cut -c1-16)
dir=$root/$key
prefix=$dir/prefix
if [ -f "$dir/complete" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$dir"
mkdir -p "$dir/src" "$dir/build"
echo "$versions" > "$dir/versions"
echo "Building the Windows libraries into $dir (once; SDL2 takes several minutes)" >&2

# --- fetch, check, unpack ------------------------------------------------------
source_fetch "$dir/src" $versions
cd "$dir/src"

# --- build ---------------------------------------------------------------------
jobs=$(nproc)
build() {  # name, source dir, cmake options...
  local name=$1 src=$2
  shift 2
  echo "  $name" >&2
  cmake -S "$src" -B "$dir/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "$@" > "$dir/build/$name.log" 2>&1
  nice cmake --build "$dir/build/$name" -j "$jobs" >> "$dir/build/$name.log" 2>&1 ||
    { tail -30 "$dir/build/$name.log" >&2; exit 1; }
  cmake --install "$dir/build/$name" >> "$dir/build/$name.log" 2>&1
}
# LGPL-2.1: a DLL beside the exe, under the name the library's own build
# gives it, with the gcc runtime linked in (it needs only Windows' DLLs).
# (The platform files set the DLL's suffix after the cache is read: it is
# set again once the project is declared.)
echo 'set(CMAKE_SHARED_LIBRARY_SUFFIX "-0.dll")' > "$dir/build/dll_name.cmake"
build mpg123 mpg123/ports/cmake -DBUILD_LIBOUT123=OFF -DBUILD_PROGRAMS=OFF -DBUILD_SHARED_LIBS=ON \
  -DCMAKE_PROJECT_INCLUDE="$dir/build/dll_name.cmake" \
  "-DCMAKE_SHARED_LINKER_FLAGS=-static-libgcc -s -Wl,--no-insert-timestamp"
[ -f "$prefix/bin/libmpg123-0.dll" ] || { echo "no libmpg123-0.dll in $prefix/bin" >&2; exit 1; }
# Only what the game uses (video, events, audio, timers, game controllers
# with HIDAPI's drivers for pads that XInput does not know) is built.
build SDL2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_JOYSTICK=ON -DSDL_HIDAPI=ON -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_VULKAN=OFF
build freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build SDL2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# PNG through stb_image (the +dfsg source carries no PNG library of its own).
build SDL2_image libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# The licences that travel with the program.
mkdir -p "$prefix/licences"
cp libsdl2/LICENSE.txt "$prefix/licences/SDL2.txt"
cp libsdl2/src/hidapi/LICENSE-bsd.txt "$prefix/licences/hidapi.txt"
cp libsdl2-image/LICENSE.txt "$prefix/licences/SDL2_image.txt"
cp libsdl2-ttf/LICENSE.txt "$prefix/licences/SDL2_ttf.txt"
cp mpg123/COPYING "$prefix/licences/mpg123.txt"
cp freetype/docs/FTL.TXT "$prefix/licences/freetype.txt"
echo "$versions" > "$prefix/versions"
rm -rf "$dir/src" "$dir/build"
touch "$dir/complete"
echo "$prefix"
