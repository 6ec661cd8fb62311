#!/usr/bin/env bash
# Checks that the given ELF files run on any x86-64 Linux with glibc 2.31 or
# newer: no glibc symbol version above GLIBC_2.31, and no shared library but
# the C library's own, and those the build ships itself (libmpg123.so.0).
# Prints each file's newest glibc version; a violation is printed and makes
# the exit code 1.
# Usage: tools/linux/check_elf.sh FILE...
set -euo pipefail
oldest=2.31
system='^(libc\.so\.6|libm\.so\.6|libdl\.so\.2|libpthread\.so\.0|librt\.so\.1|ld-linux-x86-64\.so\.2)$'
shipped='^libmpg123\.so\.0$'
bad=0
for f in "$@"; do
  symbols=$(objdump -T "$f") || { echo "$f: not an ELF file objdump can read" >&2; bad=1; continue; }
  newest=$(grep -o 'GLIBC_[0-9.]*' <<<"$symbols" | sed 's/GLIBC_//' | sort -uV | tail -n 1)
  echo "$(basename "$f"): newest glibc symbol version ${newest:-none}"
  if [ -n "$newest" ] && [ "$(printf '%s\n' "$newest" "$oldest" | sort -V | tail -n 1)" != "$oldest" ]; then
    echo "$f needs glibc $newest, newer than $oldest:" >&2
    grep "GLIBC_$newest" <<<"$symbols" | head -n 5 >&2
    bad=1
  fi
  needed=$(objdump -p "$f" | awk '$1 == "NEEDED" {print $2}')
  foreign=$(grep -vE "$system|$shipped" <<<"$needed" || true)
  if [ -n "$foreign" ]; then
    echo "$f needs libraries a bare system does not have: $(echo $foreign)" >&2
    bad=1
  fi
done
exit $bad
