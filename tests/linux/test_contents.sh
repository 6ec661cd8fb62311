# What the portable tarball holds: one folder Vexmoor/ with the launcher, the
# program and libmpg123 in lib/, file/ byte for byte as in the repository, the
# font, the licences of everything in it and README.txt; every ELF file needs
# no glibc symbol newer than 2.31 and no library but the C library's and
# libmpg123 (libstdc++ and libgcc linked in); nothing of a graphics driver or
# of the C library shipped; SDL loads each video and sound system at run time.
# Run as: bash test_contents.sh <tarball> <repo-root> <scratch>
set -euo pipefail
tarball=$(readlink -f "$1") repo=$(readlink -f "$2") scratch=$3
fail() { echo "FAIL [linux_contents]: $*" >&2; exit 1; }
note() { echo "[linux_contents] $*"; }
rm -rf "$scratch"; mkdir -p "$scratch"
tar -C "$scratch" -xzf "$tarball"
[ "$(ls "$scratch")" = Vexmoor ] || fail "the tarball holds more than one folder Vexmoor: $(ls "$scratch" | tr '\n' ' ')"
v=$scratch/Vexmoor
[ -z "$(tar --numeric-owner -tvzf "$tarball" | awk '$2 != "0/0"')" ] || fail "files with an owner of the build machine"

for f in vexmoor lib/vexmoor; do [ -x "$v/$f" ] || fail "$f is missing or not executable"; done
for f in lib/libmpg123.so.0 unifont_jp.otf README.txt licences/Vexmoor.txt licences/SDL2.txt licences/hidapi.txt \
         licences/SDL2_image.txt licences/SDL2_ttf.txt licences/mpg123.txt licences/freetype.txt licences/Unifont.txt; do
  [ -s "$v/$f" ] || fail "$f is missing or empty"
done
head -n 1 "$v/vexmoor" | grep -q '^#!/bin/sh' || fail "the launcher is not a POSIX shell script"
diff -r "$repo/file" "$v/file" >/dev/null || fail "file/ differs from the repository's: $(diff -rq "$repo/file" "$v/file" | head -n 3)"
cmp -s "$repo/LICENSE" "$v/licences/Vexmoor.txt" || fail "licences/Vexmoor.txt is not LICENSE"
grep -q "apt-get source mpg123=" "$v/licences/mpg123.txt" || fail "mpg123's licence does not say where its source is"
grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$v/licences/mpg123.txt" || fail "mpg123's licence text is missing"
grep -q "Sam Lantinga" "$v/licences/SDL2.txt" || fail "SDL2's licence text is wrong"
grep -q "FreeType Project LICENSE" "$v/licences/freetype.txt" || fail "freetype's licence text is wrong"
for h in "## Portable Linux build" "## How to play"; do
  grep -qx "$h" "$v/README.txt" || fail "README.txt lacks the section '$h'"
done
grep -q "SDL_DYNAMIC_API" "$v/README.txt" || fail "README.txt does not say how to use one's own SDL"
note "layout, file/, font, licences and README.txt as expected"

# Only the program and libmpg123 are ELF files; nothing of the system is shipped.
elf=$(cd "$v" && find . -type f -exec sh -c 'head -c 4 "$1" | grep -q "ELF" && echo "$1"' _ {} \; | sort | tr '\n' ' ')
[ "$elf" = "./lib/libmpg123.so.0 ./lib/vexmoor " ] || fail "ELF files in the tarball: $elf"
"$repo/tools/linux/check_elf.sh" "$v/lib/vexmoor" "$v/lib/libmpg123.so.0" ||
  fail "the program or libmpg123 needs more than glibc 2.31 and libmpg123"
runpath=$(objdump -x "$v/lib/vexmoor" | awk '$1 == "RUNPATH" || $1 == "RPATH" {print $2}')
[ "$runpath" = '$ORIGIN' ] || fail "the program looks for its libraries in '$runpath', not beside itself"

# SDL is linked in and loads these at run time (dlopen), so a system without one still starts.
for lib in libX11.so.6 libwayland-client.so.0 libpulse-simple.so.0 libpipewire-0.3.so.0 libasound.so.2; do
  grep -qaF "$lib" "$v/lib/vexmoor" || fail "the program does not load $lib at run time"
done
note "program: $(stat -c %s "$v/lib/vexmoor") bytes; tarball: $(stat -c %s "$tarball") bytes"
note "PASS: the portable tarball holds what it should"
