# A build that fails at any step says so. tools/web_build.sh and
# tools/windows.sh, run again over a finished build with one tool planted to
# fail (the compiler, the linker; for Windows also objdump, zip and
# makensis), end with a non-zero exit code without saying they built, and
# leave the last build's packages byte for byte as they were; with the tools
# working again the same build succeeds.
#
#   build_failures.sh web REPO FINISHED_WEB_BUILD SCRATCH   (works on a copy of it)
#   build_failures.sh windows REPO SCRATCH                  (builds its own first)
set -uo pipefail
kind=$1 repo=$(readlink -f "$2")
if [ "$kind" = web ]; then finished=$(readlink -f "$3"); scratch=$4; else scratch=$3; fi
rm -rf "$scratch"
mkdir -p "$scratch/bin"
scratch=$(readlink -f "$scratch")
out=$scratch/out
fail() { echo "FAIL [build_failures $kind]: $*" >&2; exit 1; }
note() { echo "[build_failures $kind] $*"; }

# plant NAME: a NAME first on the PATH that fails while $scratch/failing
# names its case, and otherwise runs the real one. The compiler's case
# "compile" fails compiling (-c), its case "link" fails linking; any other
# tool fails in the case of its own name. Each failure is noted in
# $scratch/planted, so that a case whose tool was never reached is seen.
plant() {
  local name=$1 real
  real=$(command -v "$name") || fail "no $name on this machine"
  cat >"$scratch/bin/$name" <<EOF
#!/bin/sh
case=\$(cat "$scratch/failing" 2>/dev/null)
compiling=no
for a in "\$@"; do [ "\$a" = -c ] && compiling=yes; done
if { [ "\$case" = compile ] && [ \$compiling = yes ]; } || { [ "\$case" = link ] && [ \$compiling = no ]; } ||
   [ "\$case" = "$name" ]; then
  echo "$name: a planted failure" >&2
  echo "\$case" >>"$scratch/planted"
  exit 1
fi
exec "$real" "\$@"
EOF
  chmod +x "$scratch/bin/$name"
}
export PATH=$scratch/bin:$PATH

if [ "$kind" = web ]; then
  plant em++
  [ -f "$finished/vexmoor.html" ] || fail "no finished web build in $finished"
  # A copy of the finished build, less the compiler's own cache (used where it is).
  tar -C "$finished" --exclude=./em-cache -cf - . | (mkdir -p "$out" && tar -C "$out" -xf -) || fail "could not copy $finished"
  [ -d "$finished/em-cache" ] && export EM_CACHE=$finished/em-cache
  build() { bash "$repo/tools/web_build.sh" "$out"; }
  packages() { (cd "$out" && find site vexmoor.html vexmoor-web.zip -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }
  done_line="built "
  # What each case makes the build do again: one object, or the link.
  stale() {
    case $1 in
      compile) touch -d @1 "$(ls "$out"/obj/*.o | head -n 1)" ;;
      link) touch -d @1 "$out/engine/vexmoor.wasm" ;;
    esac
  }
  cases=(compile link)
else
  for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump zip makensis; do plant "$tool"; done
  build() { bash "$repo/tools/windows.sh" "$out"; }
  packages() { (cd "$out" && sha256sum vexmoor-*-windows.zip vexmoor-*-setup.exe library-versions.txt); }
  done_line="Windows libraries in it:"
  stale() {
    case $1 in
      compile) touch -d @1 "$(find "$out/cmake/CMakeFiles" -name '*.obj' | LC_ALL=C sort | head -n 1)" ;;
      link) touch -d @1 "$out/cmake/vexmoor.exe" ;;
    esac
  }
  cases=(compile link x86_64-w64-mingw32-objdump zip makensis)
  # The first build, its compiler the planted one (CMake keeps the one it found).
  build >"$scratch/first.log" 2>&1 || fail "the first build failed: $(tail -n 20 "$scratch/first.log")"
fi
packages >"$scratch/packages" || fail "no packages of a finished build"

for c in "${cases[@]}"; do
  echo "$c" >"$scratch/failing"
  : >"$scratch/planted"
  stale "$c"
  build >"$scratch/$c.log" 2>&1
  rc=$?
  [ -s "$scratch/planted" ] || fail "$c: the build never reached the planted failure: $(tail -n 5 "$scratch/$c.log")"
  [ "$rc" -ne 0 ] || fail "$c failed, yet the build ended with exit code 0: $(tail -n 5 "$scratch/$c.log")"
  grep -q "$done_line" "$scratch/$c.log" && fail "$c failed, yet the build said: $(grep "$done_line" "$scratch/$c.log")"
  packages | diff "$scratch/packages" - >"$scratch/$c.diff" ||
    fail "$c failed, and the last build's packages changed: $(head -n 5 "$scratch/$c.diff")"
  note "$c fails: exit code $rc, the last build's packages untouched"
done

rm -f "$scratch/failing"
build >"$scratch/again.log" 2>&1 || fail "with the tools working again the build failed: $(tail -n 20 "$scratch/again.log")"
grep -q "$done_line" "$scratch/again.log" || fail "the build again did not say it built"
note "PASS: with the tools working again it builds"
rm -rf "$out"
