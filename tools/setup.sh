#!/usr/bin/env bash
# Installs what is missing (Debian 12 / Ubuntu), then configures and builds
# into build/. Usage: tools/setup.sh [play|test|web]. Quick when nothing changed.
# `web` installs only what the browser build needs (tools/web.sh) and builds
# nothing; `test` also installs it, since the tests build and test it too.
set -euo pipefail
cd "$(dirname "$0")/.."

want=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
      libmpg123-dev libstb-dev fonts-unifont)
web=(emscripten libstb-dev python3 python3-pil fonts-unifont qrencode iproute2)
if [ "${1:-play}" = web ]; then
  want=("${web[@]}")
fi
if [ "${1:-play}" = test ]; then
  want+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick
         python3 python3-pil
         python3-xlib dpkg-dev debootstrap lintian python3-debian   # the .deb and its checks
         openbox wmctrl weston libdecor-0-plugin-1-cairo
         pulseaudio pulseaudio-utils sox mpg123 python3-numpy
         "${web[@]}" chromium chromium-driver python3-selenium
         libgl1 libgl1-mesa-dri libgles2 libegl1    # SDL's OpenGL renderers on Mesa, for pixel tests
         gdb faketime                                # play frames held still in bench/screens_compare.sh
         clang-14 libclang-rt-14-dev                 # the loaders' fuzzers (tests/fuzz)
         g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
         nsis zip unzip xz-utils bzip2 wine wine64)  # the Windows build (tools/windows.sh) under Wine
fi

tools/install_missing.sh "${want[@]}"

[ "${1:-play}" = web ] && exit 0

tests=OFF
[ "${1:-play}" = test ] && tests=ON
if [ ! -f build/CMakeCache.txt ] || ! grep -q "VEXMOOR_TESTS:BOOL=$tests" build/CMakeCache.txt; then
  cmake -S . -B build -DVEXMOOR_TESTS=$tests -DVEXMOOR_BENCH=$tests >/dev/null
fi
cmake --build build -j "$(nproc)"
