#!/usr/bin/env bash
# Builds Vexmoor for browsers with Debian's emscripten:
#   OUT_DIR/site/      index.html (with the pictures' package loader),
#                      vexmoor.js, vexmoor.wasm, vexmoor.data (the asset folder
#                      less its sounds, as file/), sounds/ (each MP3 on its own,
#                      fetched while the game runs), the app's manifest and
#                      icons, each named after its content; the service worker
#                      (sw.js) and licences.txt, the notices of all inside
#   OUT_DIR/vexmoor-web.zip  the site with index.html at its root (game portals)
#   OUT_DIR/vexmoor.html  the same game in one file (plays from file://)
# Usage: tools/web_build.sh OUT_DIR [FILE_DIR]   (FILE_DIR defaults to file/)
# Incremental: objects are rebuilt when a source or a header they use changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: tools/web_build.sh OUT_DIR [FILE_DIR]" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
files=$(cd "${2:-$root/file}" && pwd)

# emcc's JavaScript optimiser needs Debian's acorn. Debian ships the system
# libraries prebuilt in the emscripten package's own cache: use that cache,
# frozen (read-only, so any user can build and nothing there is ever erased
# or rebuilt). Without it, a cache in the build folder that the first build
# fills (about 8 minutes on two busy cores).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
packaged=/usr/share/emscripten/cache
if [ -z "${EM_CACHE:-}" ]; then
  if [ -d "$packaged/sysroot/lib/wasm32-emscripten" ]; then
    export EM_CACHE=$packaged EM_FROZEN_CACHE=1
  else
    export EM_CACHE=$out/em-cache
  fi
fi

flags=(-std=c++20 -O2 -Wall -Wextra -Werror=return-type -I"$root/src" -isystem /usr/include/stb -fno-exceptions)
objdir=$out/obj
mkdir -p "$objdir" "$out/site"
# Objects made with other flags are made again. (-MD: the dependency files
# name the system headers too, stb_image's and libc++'s among them, which
# tools/web/licences.py reads.)
if [ "$(cat "$objdir/flags" 2>/dev/null)" != "${flags[*]} -MD" ]; then
  rm -f "$objdir"/*.o "$objdir"/*.o.d
  echo "${flags[*]} -MD" >"$objdir/flags"
fi

sources=()
for f in "$root"/src/shell/*.cpp "$root"/src/play/*.cpp "$root"/src/screens/*.cpp "$root"/src/platform/common/*.cpp "$root"/src/platform/web/*.cpp; do
  sources+=("$f")
done

# Whether the object is older than its source or any header it included.
stale() { # object depfile
  [ -f "$1" ] && [ -f "$2" ] || return 0
  local dep
  for dep in $(sed -e 's/\\$//' -e 's/^[^:]*://' "$2"); do
    [ "$dep" -nt "$1" ] && return 0
  done
  return 1
}

objects=()
pids=()
for src in "${sources[@]}"; do
  rel=${src#"$root"/src/}
  obj=$objdir/${rel//\//_}.o
  objects+=("$obj")
  if stale "$obj" "$obj.d"; then
    echo "  em++ $rel"
    em++ "${flags[@]}" -MD -MF "$obj.d" -c "$src" -o "$obj" &
    pids+=($!)
    if [ ${#pids[@]} -ge 2 ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  fi
done
for pid in "${pids[@]}"; do wait "$pid"; done

web=$root/src/platform/web
# The platform's JavaScript, one file per concern (they share the object VX).
js_libraries=()
for part in page pacing input sound files; do js_libraries+=("$web/library_vexmoor_$part.js"); done
link=(-O2 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
      "-sASYNCIFY_IMPORTS=['vexmoor_js_present','vexmoor_js_sleep','vexmoor_js_wait_active']"
      "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_vexmoor_web_key','_vexmoor_web_button','_vexmoor_web_move','_vexmoor_web_forget','_vexmoor_web_pad','_vexmoor_web_pads_settle','_vexmoor_web_sound_refusal','_vexmoor_web_sound_button']"
      -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB -sABORTING_MALLOC=1 -sEXIT_RUNTIME=1
      -sFORCE_FILESYSTEM=1 -fno-exceptions)
for lib in "${js_libraries[@]}"; do link+=(--js-library "$lib"); done
packager=(/usr/bin/python3 /usr/share/emscripten/tools/file_packager.py)

needs_link() { # output inputs...
  local target=$1; shift
  [ -f "$target" ] || return 0
  local f
  for f in "$@" "${js_libraries[@]}" "$0"; do [ "$f" -nt "$target" ] && return 0; done
  return 1
}

# The engine, linked into engine/ (the site gets it under names of its
# content); the linker's list of what went into it (--trace) picks the
# licences the packages carry.
engine=$out/engine
# Linked beside it and put in its place only once the link succeeded: a
# failed link leaves the last good engine whole.
if needs_link "$engine/vexmoor.wasm" "${objects[@]}"; then
  echo "  link engine/vexmoor.js"
  rm -rf "$engine.new"
  mkdir "$engine.new"
  (cd "$engine.new" && em++ "${objects[@]}" "${link[@]}" -Wl,--trace -o vexmoor.js >link-trace.txt)
  rm -rf "$engine"
  mv "$engine.new" "$engine"
fi
site=$out/site

# The files the first frame needs (everything but the sounds) in one package,
# loaded before the game starts; the sounds beside it, each on its own.
stage=$out/stage
/usr/bin/python3 "$root/tools/web/site.py" pictures "$files" "$stage/pictures"
# (The packager's stderr only reminds that the engine needs FORCE_FILESYSTEM.)
(cd "$stage" && "${packager[@]}" vexmoor.data --preload "$stage/pictures@file" \
   --js-output="$stage/pictures.js" --no-node >/dev/null 2>"$stage/packager.log") || { cat "$stage/packager.log" >&2; exit 1; }
# The notices of everything in the packages: ours, the font's, and those of
# what the compiler put into the engine.
/usr/bin/python3 "$root/tools/web/licences.py" "$root" "$objdir" "$engine/link-trace.txt" >"$stage/licences.txt"
/usr/bin/python3 "$root/tools/web/site.py" finish "$root" "$files" "$site" "$engine" "$stage" "$out/vexmoor-web.zip"

# The single file: the same engine, its wasm and every file in one package,
# written into the page (emcc's --embed-file cannot take the Japanese file
# names, and -sSINGLE_FILE's base64 would make the page 0.7 MB larger).
single=$out/single
mkdir -p "$single"
(cd "$single" && "${packager[@]}" vexmoor.data --preload "$files@file" --js-output="$single/files.js" \
   --no-node >/dev/null 2>"$stage/packager.log") || { cat "$stage/packager.log" >&2; exit 1; }
/usr/bin/python3 "$root/tools/web/single_file.py" "$single/files.js" "$engine/vexmoor.js" "$engine/vexmoor.wasm" \
  "$single/vexmoor.data" "$stage/licences.txt" >"$single/engine.html"
icon="data:image/png;base64,$(base64 -w0 "$root/packaging/vexmoor.png")"
/usr/bin/python3 "$root/tools/web/site.py" single "$root" "$single/engine.html" "$icon" >"$out/vexmoor.html.new"
mv "$out/vexmoor.html.new" "$out/vexmoor.html"
echo "built $site, $out/vexmoor-web.zip and $out/vexmoor.html"
