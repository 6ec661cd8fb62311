# tools/linux.sh stops with a non-zero exit code at a failed step and leaves
# the tarball of the run before as it was. Each case plants a fault into a
# copy of the sources, builds it into a copy of the build folder (whose
# compiled objects make the run quick) and expects the failure it planted.
# Run as: bash test_build_failures.sh <build-linux folder> <repo-root> <scratch>
set -uo pipefail
out=$(readlink -f "$1") repo=$(readlink -f "$2") scratch=$(readlink -m "$3")
fail() { echo "FAIL [linux_build_failures]: $*" >&2; exit 1; }
note() { echo "[linux_build_failures] $*"; }
tarball=$(ls "$out"/vexmoor-*-linux-x86_64.tar.gz) || fail "no tarball in $out (tools/linux.sh makes it)"
name=$(basename "$tarball")
source "$repo/tools/linux/overlay.sh"
overlay_leave "$scratch"; mkdir -p "$scratch"

# name | what is appended to src/shell/main.cpp | what the failed step says
cases=(
  "compiler|#error planted fault|planted fault"
  "linker|void plantedMissing(); static const int planted = (plantedMissing(), 0);|plantedMissing"
)
for c in "${cases[@]}"; do
  IFS='|' read -r case plant expect <<<"$c"
  box=$scratch/$case
  mkdir -p "$box/src" "$box/out"
  (cd "$repo" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) | tar -C "$box/src" -xf - ||
    fail "$case: cannot copy the sources"
  cp -a "$out/cmake" "$tarball" "$box/out/" || fail "$case: cannot copy the build folder"
  echo "$plant" >> "$box/src/src/shell/main.cpp"
  rc=0
  bash "$box/src/tools/linux.sh" "$box/out" >"$box/log" 2>&1 || rc=$?
  [ "$rc" -ne 0 ] || fail "$case: tools/linux.sh exited 0 with a failing $case"
  grep -q "$expect" "$box/log" || { tail -n 20 "$box/log" >&2; fail "$case: the run did not fail at the planted fault"; }
  cmp -s "$tarball" "$box/out/$name" || fail "$case: the previous tarball was changed"
  [ -z "$(ls "$box/out" | grep -v -e '^cmake$' -e "^$name\$" -e '^pkg-config-static$' -e '^pkgconfig$')" ] ||
    fail "$case: left behind: $(ls "$box/out" | tr '\n' ' ')"
  note "$case fails: exit code $rc, the previous tarball untouched"
  overlay_leave "$box"
done
note "PASS: a failed compiler or linker stops tools/linux.sh, the previous tarball kept"
