# tools/play.sh on a system without apt (Fedora, Arch, SteamOS) stops at once
# with one line that says so and names the portable build, and a non-zero
# exit code, before it tries to install or build anything.
# Run as: bash test_play_without_apt.sh <repo-root> <scratch>
set -uo pipefail
repo=$(readlink -f "$1") scratch=$2
fail() { echo "FAIL [play_without_apt]: $*" >&2; exit 1; }
rm -rf "$scratch"; mkdir -p "$scratch/bin"
# A PATH with the shell and the few tools the script needs before that point, and no apt.
for tool in bash env dirname head cmake; do ln -s "$(command -v "$tool")" "$scratch/bin/$tool"; done
rc=0
PATH=$scratch/bin "$repo/tools/play.sh" >"$scratch/out" 2>"$scratch/err" || rc=$?
[ "$rc" -ne 0 ] || fail "exit code 0 without apt"
[ ! -s "$scratch/out" ] || fail "it printed on stdout: $(cat "$scratch/out")"
[ "$(wc -l <"$scratch/err")" = 1 ] || fail "not one line: $(cat "$scratch/err")"
grep -q "apt" "$scratch/err" || fail "the line does not say that apt is missing: $(cat "$scratch/err")"
grep -q "vexmoor-$(head -n 1 "$repo/VERSION")-linux-x86_64.tar.gz" "$scratch/err" ||
  fail "the line does not name the portable build: $(cat "$scratch/err")"
echo "[play_without_apt] exit code $rc: $(cat "$scratch/err")"
