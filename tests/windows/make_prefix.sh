# Makes the Wine prefix that every Windows test starts a copy of (the ctest
# fixture windows_prefix): `bash make_prefix.sh <folder>`, the folder made
# anew. Made once per test run, as wineboot takes seconds of CPU that ten
# and more tests side by side would each spend again.
set -uo pipefail
. "$(dirname "$(readlink -f "$0")")/prefix.sh"
out=$(realpath -m "${1:?usage: make_prefix.sh <folder>}")
rm -rf "$out" "$out.new"
mkdir -p "$(dirname "$out")"
make_prefix "$out.new" "$out.log" || { cat "$out.log" >&2; rm -rf "$out.new"; exit 1; }
[ -f "$out.new/system.reg" ] || { echo "wineboot made no registry in $out.new" >&2; exit 1; }
mv "$out.new" "$out"
echo "made the Wine prefix $out"
