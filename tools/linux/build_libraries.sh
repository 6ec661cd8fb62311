#!/usr/bin/env bash
# Runs inside the Debian 11 root (tools/linux/deps.sh starts it there): builds
# the libraries from the unpacked sources in /deps/src into /deps/prefix.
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
# mpg123's CMake build names its library without the ABI version that its
# own build and every distribution give it (libmpg123.so.0), which the
# program must need for a player's libmpg123 to take its place. Read after
# its project(), before its targets.
mkdir -p /deps/build
cat > /deps/build/mpg123_soname.cmake <<'CMAKE'
include_guard(GLOBAL)
macro(add_library name)
  _add_library(${name} ${ARGN})
  if("${name}" STREQUAL "libmpg123")
    set_target_properties(libmpg123 PROPERTIES SOVERSION 0)
  endif()
endmacro()
CMAKE
build mpg123 mpg123/ports/cmake -DBUILD_LIBOUT123=OFF -DBUILD_PROGRAMS=OFF -DBUILD_SHARED_LIBS=ON \
  -DCMAKE_PROJECT_INCLUDE=/deps/build/mpg123_soname.cmake "-DCMAKE_SHARED_LINKER_FLAGS=-static-libgcc -s"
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
