#!/usr/bin/env bash
# Runs one fuzzer of the loaders, built into FUZZ_BUILD (the build's fuzz/
# folder), from the committed corpus and the game's own files.
#   run.sh FUZZ_BUILD NAME SECONDS   fuzz for that long (new inputs go to a
#                                    scratch folder, FUZZ_BUILD/found/NAME)
#   run.sh FUZZ_BUILD NAME replay    every input of the committed corpus once
# NAME: desktop_picture desktop_sound web_picture web_sound.
# Fails on any crash, sanitizer report, input slower than 10 s or growth past
# 1 GB (the limits a loader must keep whatever it is given); the input that
# did it is left in FUZZ_BUILD/found/ (add it to the corpus once mended).
set -euo pipefail
build=$1 name=$2 how=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
fuzzer=$build/fuzz_$name
[ -x "$fuzzer" ] || { echo "no fuzzer $fuzzer (is clang-14 with libclang-rt-14-dev installed?)" >&2; exit 1; }
case $name in
  *picture) kind=picture ext=png max_len=8192 ;;
  *sound) kind=sound ext=mp3 max_len=16384 ;;
  *) echo "unknown fuzzer $name" >&2; exit 2 ;;
esac
corpus=$here/corpus/$kind
found=$build/found/$name
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$found"
limits=(-timeout=10 -rss_limit_mb=1024 -artifact_prefix="$found/")
export TMPDIR=$scratch
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
if [ "$how" = replay ]; then
  exec "$fuzzer" "${limits[@]}" "$corpus"/*
fi
# The game's own files as seeds: all its pictures, its shorter sounds.
seeds=$scratch/seeds
mkdir -p "$seeds" "$found/corpus"
find "$root/file" -name "*.$ext" -size -64k -exec cp {} "$seeds/" \;
exec "$fuzzer" "${limits[@]}" -max_len="$max_len" -max_total_time="$how" -print_final_stats=1 \
  "$found/corpus" "$corpus" "$seeds"
