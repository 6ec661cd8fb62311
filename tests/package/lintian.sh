# The .deb that CPack makes, checked by lintian against Debian's policy: no
# error and no warning, and nothing overridden but the documented override
# (packaging/vexmoor.lintian-overrides: the maintainer address, a placeholder
# on localhost). Prints lintian's whole report, information tags included.
# Run as: bash lintian.sh <build-dir> <scratch-dir>
set -uo pipefail
BUILD=$(readlink -f "${1:?build dir}")
OUT=${2:?scratch dir}
fail() { echo "FAIL [lintian]: $*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is missing (tools/setup.sh test installs it)"

rm -rf "$OUT"; mkdir -p "$OUT"
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$OUT" >"$OUT/cpack.log" 2>&1 ||
  { tail -n 20 "$OUT/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$OUT"/vexmoor_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no vexmoor_*.deb"

# Errors and warnings fail (lintian's own verdict, overrides applied); a
# second run shows everything, information tags and overrides included.
lintian --fail-on error,warning "$deb" >"$OUT/verdict.txt" 2>"$OUT/verdict.err"
rc=$?
lintian -I --pedantic --show-overrides --tag-display-limit 0 "$deb" >"$OUT/lintian.txt" 2>"$OUT/lintian.err"
echo "lintian $(lintian --version | sed 's/^Lintian v//') on $(basename "$deb"):"
grep -v '^N:' "$OUT/lintian.txt" | sed 's/^/  /'
[ "$rc" -eq 0 ] || { cat "$OUT/verdict.txt" "$OUT/verdict.err" >&2; fail "lintian reports errors or warnings (exit code $rc)"; }
grep -q '^[EW]: ' "$OUT/lintian.txt" && fail "lintian reports errors or warnings (above)"

# What was overridden is what the shipped override file names, and that
# file says why.
overrides=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/lintian/overrides/vexmoor 2>/dev/null)
if [ -n "$overrides" ]; then
  echo "$overrides" | grep -q '^# ' || fail "the override file does not say why"
  allowed=$(echo "$overrides" | sed -n 's/^vexmoor: \([a-z0-9-]*\) .*/\1/p' | sort -u)
else
  allowed=""
fi
for tag in $(sed -n 's/^O: vexmoor: \([a-z0-9-]*\) .*/\1/p' "$OUT/lintian.txt" | sort -u); do
  echo "$allowed" | grep -qx "$tag" || fail "overridden but not in the shipped override file: $tag"
  case $tag in
    bogus-mail-host|bogus-mail-host-in-debian-changelog) ;;
    *) fail "overridden beyond the documented placeholder address: $tag" ;;
  esac
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
if [ -n "$overrides" ]; then
  case $maintainer in *@localhost\>) ;; *) fail "the override ships, but the maintainer is $maintainer";; esac
fi
echo "PASS: no error or warning; overridden: $(sed -n 's/^O: vexmoor: \([a-z0-9-]*\) .*/\1/p' "$OUT/lintian.txt" | sort -u | tr '\n' ' ')(maintainer $maintainer)"
