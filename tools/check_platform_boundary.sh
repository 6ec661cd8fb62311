#!/usr/bin/env bash
# Game code talks to the machine only through src/platform/platform.h.
root=${1:-$(dirname "$0")/..}
hits=$(grep -rnE '#\s*include\s*[<"](SDL|mpg123)' "$root/src" --include='*.cpp' --include='*.h' | grep -v "^$root/src/platform/" || true)
if [ -n "$hits" ]; then
  echo "platform includes outside src/platform/:"
  echo "$hits"
  exit 1
fi
echo "game code includes no SDL"
