#!/usr/bin/env bash
# Regenerates src/platform/web/glyphs.inc (the web build's text) from the
# font as the desktop build renders it; --check only compares.
# Needs the desktop build's packages (libsdl2-ttf-dev, fonts-unifont).
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=$(mktemp -d)
trap 'rm -rf "$tool"' EXIT
g++ -std=c++20 -O1 -Wall -Wextra tools/web/glyph_table.cpp \
  $(pkg-config --cflags --libs sdl2 SDL2_ttf) -o "$tool/glyph_table"
if [ "${1:-}" = --check ]; then
  "$tool/glyph_table" --check src/platform/web/glyphs.inc
else
  "$tool/glyph_table" src/platform/web/glyphs.inc
fi
