#!/usr/bin/env bash
# The stick's rules as the browser has them: the browser build's own object
# of platform/common/key_levels.cpp (the one its engine links, as the link's
# trace shows) linked with the table of cases and run under node.
# Usage: tests/web/stick_rule.sh WEB_OUT SCRATCH
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
web=$1
scratch=$2
mkdir -p "$scratch"
object=$web/obj/platform_common_key_levels.cpp.o
[ -f "$object" ] || { echo "no $object: build the browser version first"; exit 1; }
grep -q "platform_common_key_levels.cpp.o" "$web/engine/link-trace.txt" ||
  { echo "the browser's engine does not link $object"; exit 1; }
grep -q "platform/common/key_levels.h" "$web/obj/platform_web_web_input.cpp.o.d" ||
  { echo "the browser's input does not use the shared key levels"; exit 1; }
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
packaged=/usr/share/emscripten/cache
if [ -z "${EM_CACHE:-}" ] && [ -d "$packaged/sysroot/lib/wasm32-emscripten" ]; then
  export EM_CACHE=$packaged EM_FROZEN_CACHE=1
fi
# The browser build's own compiler flags (less its dependency output).
read -r -a flags <"$web/obj/flags"
flags=("${flags[@]/-MD/}")
em++ "${flags[@]}" -c "$root/tests/web/stick_rule.cpp" -o "$scratch/stick_rule.o"
em++ -O2 "$scratch/stick_rule.o" "$object" -sENVIRONMENT=node -sSINGLE_FILE=1 -o "$scratch/stick_rule.js"
node "$scratch/stick_rule.js"
