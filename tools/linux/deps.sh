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
# and tools/linux/build_libraries.sh (what runs inside the root). A folder
# counts only once its `complete` stamp is written.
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
[ "$(wc -l <<<"$headers")" = ${#pipewire_headers[@]} ] || { echo "not found: ${pipewire_headers[*]}" >&2; exit 1; }
key=$( (echo "$versions"; echo "$headers"; cat "$root_dir/packages"; sha256sum "$here/build_libraries.sh" | cut -d' ' -f1) |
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

cp "$here/build_libraries.sh" "$dir/build.sh"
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
