#!/usr/bin/env bash
# Builds Vexmoor for browsers with Debian's emscripten:
#   OUT_DIR/site/      index.html, vexmoor.js, vexmoor.wasm, vexmoor.data (the
#                      asset folder as file/), icon and the font's licence
#   OUT_DIR/vexmoor.html  the same game in one file (plays from file://)
# Usage: tools/web_build.sh OUT_DIR [FILE_DIR]   (FILE_DIR defaults to file/)
# Incremental: objects are rebuilt when a source or a header they use changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: tools/web_build.sh OUT_DIR [FILE_DIR]" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
files=$(cd "${2:-$root/file}" && pwd)

# emcc's JavaScript optimiser needs Debian's acorn; its cache must be
# writable. Debian ships the system libraries prebuilt in the package's own
# cache: use it where writable (root), else a cache in the build folder that
# links to the package's libraries (a cache of its own would compile them
# first: about 8 minutes on two busy cores).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
packaged=/usr/share/emscripten/cache
if [ -z "${EM_CACHE:-}" ]; then
  if [ -w "$packaged" ]; then
    export EM_CACHE=$packaged
  else
    export EM_CACHE=$out/em-cache
    if [ ! -e "$EM_CACHE/sysroot" ] && [ -d "$packaged/sysroot" ]; then
      mkdir -p "$EM_CACHE"
      ln -s "$packaged/sysroot" "$EM_CACHE/sysroot"
      cp "$packaged/sysroot_install.stamp" "$EM_CACHE/" 2>/dev/null || true
    fi
  fi
fi

flags=(-std=c++20 -O2 -Wall -Wextra -Werror=return-type -I"$root/src" -isystem /usr/include/stb -fno-exceptions)
objdir=$out/obj
mkdir -p "$objdir" "$out/site"

sources=()
for f in "$root"/src/shell/*.cpp "$root"/src/play/*.cpp "$root"/src/screens/*.cpp "$root"/src/platform/web/*.cpp; do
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
    em++ "${flags[@]}" -MMD -MF "$obj.d" -c "$src" -o "$obj" &
    pids+=($!)
    if [ ${#pids[@]} -ge 2 ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  fi
done
for pid in "${pids[@]}"; do wait "$pid"; done

web=$root/src/platform/web
link=(-O2 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
      "-sASYNCIFY_IMPORTS=['vexmoor_js_present','vexmoor_js_sleep','vexmoor_js_wait_active']"
      "-sEXPORTED_FUNCTIONS=['_main','_vexmoor_web_key','_vexmoor_web_button','_vexmoor_web_move','_vexmoor_web_forget']"
      -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB -sEXIT_RUNTIME=1
      -sFILESYSTEM=1 -fno-exceptions --js-library "$web/library_vexmoor.js")

# The page: the template with the engine's script put in.
page() { # engine-html-file icon-url > page
  /usr/bin/python3 - "$web/page.html" "$1" "$2" <<'PY'
import sys
template, engine, icon = sys.argv[1], open(sys.argv[2], encoding="utf-8").read(), sys.argv[3]
page = open(template, encoding="utf-8").read()
sys.stdout.write(page.replace("@ICON@", icon).replace("@ENGINE@", engine))
PY
}

needs_link() { # output inputs...
  local target=$1; shift
  [ -f "$target" ] || return 0
  local f
  for f in "$@" "$web/library_vexmoor.js" "$0"; do [ "$f" -nt "$target" ] && return 0; done
  [ -n "$(find "$files" -newer "$target" -print -quit)" ] && return 0
  return 1
}

site=$out/site
if needs_link "$site/vexmoor.wasm" "${objects[@]}"; then
  echo "  link site/vexmoor.js"
  (cd "$out" && em++ "${objects[@]}" "${link[@]}" --preload-file "$files@file" -o "$site/vexmoor.js")
fi
echo '<script src="vexmoor.js"></script>' >"$site/engine.html"
page "$site/engine.html" vexmoor.png >"$site/index.html"
rm "$site/engine.html"
cp "$root/packaging/vexmoor.png" "$site/vexmoor.png"
cp /usr/share/doc/fonts-unifont/copyright "$site/unifont-licence.txt"

single=$out/single
mkdir -p "$single"
if needs_link "$single/vexmoor.js" "${objects[@]}"; then
  echo "  link vexmoor.html"
  # The packed files go into the page as base64 and reach the loader
  # through getPreloadedPackage (emcc's --embed-file cannot take the
  # Japanese file names).
  (cd "$out" && em++ "${objects[@]}" "${link[@]}" -sSINGLE_FILE=1 --preload-file "$files@file" -o "$single/vexmoor.js")
fi
/usr/bin/python3 - "$single/vexmoor.js" "$single/vexmoor.data" > "$single/engine.html" <<'PY'
import base64, sys
js = open(sys.argv[1], encoding="utf-8").read().replace("</script", "<\\/script")
data = base64.b64encode(open(sys.argv[2], "rb").read()).decode("ascii")
print('<script id="packed-files" type="application/octet-stream">' + data + "</script>")
print("""<script>
Module.getPreloadedPackage = function() {
  var text = atob(document.getElementById('packed-files').textContent);
  var bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes.buffer;
};
</script>""")
print("<script>\n" + js + "\n</script>", end="")
PY
icon="data:image/png;base64,$(base64 -w0 "$root/packaging/vexmoor.png")"
page "$single/engine.html" "$icon" >"$out/vexmoor.html"
echo "built $site and $out/vexmoor.html"
