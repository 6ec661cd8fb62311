#!/usr/bin/env bash
# Makes the NSIS installer of a staged Vexmoor folder (tools/windows.sh's
# stage/Vexmoor, or a test's): every file it puts down is listed for its
# uninstaller, which removes those and nothing else.
# Usage: tools/windows/make_installer.sh STAGE ICON OUTFILE VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stage=$(cd "$1" && pwd)
icon=$(readlink -f "$2") outfile=$(readlink -f "$3") version=$4   # makensis works from its script's folder
list=$(mktemp)
trap 'rm -f "$list"' EXIT
{
  (cd "$stage" && find . -type f | LC_ALL=C sort | sed 's|^\./||; s|/|\\|g; s|^|  Delete "$INSTDIR\\|; s|$|"|')
  (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||; s|/|\\|g; s|^|  RMDir "$INSTDIR\\|; s|$|"|')
} > "$list"
makensis -V2 -INPUTCHARSET UTF8 -DSTAGE="$stage" -DUNINSTALL_LIST="$list" \
         -DICON="$icon" -DOUTFILE="$outfile" -DVERSION="$version" "$here/installer.nsi"
