#!/usr/bin/env bash
# Builds the libraries of the portable Linux program inside a Debian 11 root
# (tools/linux/root.sh), so that they need no C library newer than its glibc
# 2.31, from Debian 12's own source packages (SDL2 2.26 knows the built-in
# controllers of handheld PCs; Debian 11's 2.0.14 does not): SDL2,
# SDL2_image with its stb_image backend, SDL2_ttf and freetype as static
# libraries, libmpg123 (LGPL) as the shared library libmpg123.so.0 that a
# player may replace. SDL loads X11, Wayland, PulseAudio, PipeWire and ALSA at
# run time (its default), so a machine without one of them still starts.
# Once: the result is kept in a cache folder and later runs only print it.
#
# Usage: tools/linux/deps.sh   (needs root; prints two lines last: the build
# root and the install prefix; the source package versions that went in are
# in <prefix>/versions)
#
# Cache: $VEXMOOR_LINUX_DEPS, else ${XDG_CACHE_HOME:-~/.cache}/vexmoor/linux-deps,
# one folder per key: the source package versions, the build root's packages
# and this script. A folder counts only once its `complete` stamp is written.
#
# PipeWire: SDL builds against libpipewire 0.3.20 or newer (it needs 0.3.24
# at run time and checks); Debian 11 has 0.3.19. Its headers (and pkg-config
# files) come from Debian 12's libpipewire-0.3-dev and libspa-0.2-dev, fetched
# with this machine's apt; nothing is linked against the library.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../debian_source.sh"
source "$here/overlay.sh"
[ "$(id -u)" -eq 0 ] || { echo "tools/linux/deps.sh needs root (chroot, mounts)" >&2; exit 1; }

# What the libraries are built with: Debian 11's compiler and the headers of
# the system libraries that SDL loads at run time.
build_packages=(g++ make cmake pkg-config
  libx11-dev libxext-dev libxcursor-dev libxi-dev libxrandr-dev libxss-dev libxfixes-dev
  libxxf86vm-dev libxkbcommon-dev libwayland-dev wayland-protocols libegl-dev libgles-dev libgl-dev
  libdrm-dev libgbm-dev libpulse-dev libasound2-dev libpipewire-0.3-0 libudev-dev libdbus-1-dev)
packages=(libsdl2 mpg123 freetype libsdl2-ttf libsdl2-image)
pipewire_headers=(libpipewire-0.3-dev libspa-0.2-dev)

root_dir=$("$here/root.sh" bullseye "${build_packages[@]}" | tail -1)
cache=${VEXMOOR_LINUX_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/vexmoor/linux-deps}
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9

source_apt_setup "$cache/apt"
versions=$(source_versions "${packages[@]}")
headers=$(apt-cache policy "${pipewire_headers[@]}" | awk '/^[^ ]/ {p=$1; sub(/:$/, "", p)} /Candidate:/ {print p "=" $2}')
echo "Linux libraries from Debian sources: $(echo $versions)" >&2
key=$( (echo "$versions"; echo "$headers"; cat "$root_dir/packages"; sha256sum "$0" | cut -d' ' -f1) |
       sha256sum | cut -c1-16)
dir=$cache/$key
prefix=$dir/prefix
if [ -f "$dir/complete" ]; then
  echo "$root_dir/root"
  echo "$prefix"
  exit 0
fi
view=$dir/view
overlay_leave "$view"   # an interrupted run's
rm -rf --one-file-system "$dir"
mkdir -p "$dir/src" "$dir/build" "$dir/debs"
echo "Building the Linux libraries into $dir (once; SDL2 takes several minutes)" >&2
source_fetch "$dir/src" $versions
(cd "$dir/debs" && apt-get -qq -o APT::Sandbox::User=$(id -un) download $headers)

trap 'overlay_leave "$view"' EXIT
overlay_enter "$root_dir/root" "$view"
for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$view/root"; done
overlay_bind "$view" "$dir" /deps

# Inside the root, as /deps: src/, build/, prefix/.
cat > "$dir/build.sh" <<'INSIDE'
set -euo pipefail
prefix=/deps/prefix
build() {  # name, source dir, cmake options...
  local name=$1 src=$2
  shift 2
  echo "  $name" >&2
  cmake -S "/deps/src/$src" -B "/deps/build/$name" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_LIBDIR=lib "$@" > "/deps/build/$name.log" 2>&1 ||
    { tail -30 "/deps/build/$name.log" >&2; exit 1; }
  nice cmake --build "/deps/build/$name" -j "$(nproc)" >> "/deps/build/$name.log" 2>&1 ||
    { tail -30 "/deps/build/$name.log" >&2; exit 1; }
  cmake --install "/deps/build/$name" >> "/deps/build/$name.log" 2>&1
}
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
build mpg123 mpg123/ports/cmake -DBUILD_LIBOUT123=OFF -DBUILD_PROGRAMS=OFF -DBUILD_SHARED_LIBS=ON \
  "-DCMAKE_SHARED_LINKER_FLAGS=-static-libgcc -s"
[ -f "$prefix/lib/libmpg123.so.0" ] || { echo "no libmpg123.so.0 in $prefix/lib" >&2; exit 1; }
# Only what the game uses: video, events, audio, timers, game controllers
# (HIDAPI's drivers among them). Every video and audio system is loaded at
# run time (SDL's default for each *_SHARED option).
build SDL2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_RPATH=OFF \
  -DSDL_JOYSTICK=ON -DSDL_HIDAPI=ON -DSDL_HAPTIC=ON -DSDL_SENSOR=ON \
  -DSDL_X11=ON -DSDL_WAYLAND=ON -DSDL_PULSEAUDIO=ON -DSDL_PIPEWIRE=ON -DSDL_ALSA=ON \
  -DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON -DSDL_PULSEAUDIO_SHARED=ON -DSDL_PIPEWIRE_SHARED=ON \
  -DSDL_ALSA_SHARED=ON -DSDL_JACK=OFF -DSDL_SNDIO=OFF -DSDL_ESD=OFF -DSDL_ARTS=OFF -DSDL_NAS=OFF
build freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build SDL2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build SDL2_image libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
INSIDE
chroot "$view/root" env -i PATH=/usr/bin:/bin HOME=/tmp bash /deps/build.sh

# Each system SDL must find at run time is loaded, not linked.
grep -E '^#define SDL_(VIDEO_DRIVER_X11|VIDEO_DRIVER_WAYLAND|AUDIO_DRIVER_PULSEAUDIO|AUDIO_DRIVER_PIPEWIRE|AUDIO_DRIVER_ALSA)_DYNAMIC ' \
  "$prefix/include/SDL2/SDL_config.h" > "$dir/loaded" || true
[ "$(wc -l < "$dir/loaded")" = 5 ] ||
  { echo "SDL does not load all of X11, Wayland, PulseAudio, PipeWire, ALSA at run time:" >&2; cat "$dir/loaded" >&2; exit 1; }

# The licences that travel with the program.
src=$dir/src
mkdir -p "$prefix/licences"
cp "$src/libsdl2/LICENSE.txt" "$prefix/licences/SDL2.txt"
cp "$src/libsdl2/src/hidapi/LICENSE-bsd.txt" "$prefix/licences/hidapi.txt"
cp "$src/libsdl2-image/LICENSE.txt" "$prefix/licences/SDL2_image.txt"
cp "$src/libsdl2-ttf/LICENSE.txt" "$prefix/licences/SDL2_ttf.txt"
cp "$src/mpg123/COPYING" "$prefix/licences/mpg123.txt"
cp "$src/freetype/docs/FTL.TXT" "$prefix/licences/freetype.txt"
echo "$versions" > "$prefix/versions"
overlay_leave "$view"
trap - EXIT
rm -rf "$dir/src" "$dir/build" "$dir/debs"
touch "$dir/complete"
echo "$root_dir/root"
echo "$prefix"
