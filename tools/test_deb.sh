#!/usr/bin/env bash
# Builds the .deb, installs it with apt into a fresh Debian 12 root made by
# debootstrap (no container), starts the installed launcher there under a
# private Xvfb and checks that its window shows the title; then Escape must
# end it with exit code 0. Needs root and the network (Debian's mirror as
# configured for apt). The base root is cached in build/deb-test/; every run
# unpacks it afresh, so each install starts from a clean machine.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
# VEXMOOR_BUILD names an already configured build folder to pack from.
build=${VEXMOOR_BUILD:-build}
if [ -z "${VEXMOOR_BUILD:-}" ]; then tools/setup.sh test >/dev/null; else cmake --build "$build" --target vexmoor >/dev/null; fi
[ "$(id -u)" -eq 0 ] || { echo "test_deb.sh needs root (chroot, mounts)"; exit 1; }
command -v debootstrap >/dev/null || { echo "debootstrap is missing: tools/setup.sh test installs it"; exit 1; }

out=build/deb-test
mkdir -p "$out"
rm -f "$out"/*.deb
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
deb=$(ls "$out"/vexmoor_*.deb)
echo "package: $deb"
dpkg-deb -f "$deb" Package Version Depends Recommends

# The mirror that apt is set up with here.
source tools/debian_source.sh
mirror=$(debian_mirror)
suite=bookworm

base="$out/$suite-minbase.tar"
if [ ! -f "$base" ]; then
  echo "debootstrap $suite (once; cached in $base)..."
  rm -rf "$out/bootstrap"
  debootstrap --variant=minbase "$suite" "$out/bootstrap" "$mirror" >"$out/debootstrap.log" 2>&1 ||
    { tail -n 20 "$out/debootstrap.log"; exit 1; }
  tar -C "$out/bootstrap" -cf "$base" .
  rm -rf "$out/bootstrap"
fi

root=$(readlink -f "$out")/root
xvfb_pid=""
# Unmounts whatever is mounted below the root, then removes it without ever
# crossing into another file system.
remove_root() {
  local m
  for m in $(awk -v r="$root/" 'index($2, r) == 1 {print $2}' /proc/mounts | sort -r); do umount -l "$m"; done
  rm -rf --one-file-system "$root"
}
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  remove_root
}
trap cleanup EXIT
remove_root; mkdir -p "$root"
tar -C "$root" -xf "$base"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
echo "apt install of the package into the fresh root..."
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
  sh -c "apt-get update -qq && apt-get install -y -qq /tmp/$(basename "$deb")" >"$out/apt.log" 2>&1 ||
  { tail -n 30 "$out/apt.log"; exit 1; }
chroot "$root" dpkg -s vexmoor libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libmpg123-0 fonts-unifont |
  grep -E '^(Package|Status)' | paste - - | sed 's/^/  /'
for f in /usr/games/vexmoor /usr/lib/games/vexmoor/vexmoor /usr/share/applications/vexmoor.desktop \
         /usr/share/games/vexmoor/file/title_back.png "/usr/share/games/vexmoor/file/選択音.mp3" \
         /usr/share/man/man6/vexmoor.6.gz /usr/share/doc/vexmoor/copyright /usr/share/doc/vexmoor/changelog.gz; do
  [ -e "$root$f" ] || { echo "FAIL: $f not installed"; exit 1; }
done
ls "$root"/usr/share/icons/hicolor/*/apps/vexmoor.png >/dev/null 2>&1 || { echo "FAIL: no icon installed"; exit 1; }

# A private X server; the chroot reaches it through its abstract socket.
. "$repo/tools/xvfb.sh"
start_xvfb 150 190
export DISPLAY=$display

# The e2e harness, pointed at the game started inside the root.
source "$repo/tests/e2e/lib.sh" /bin/true "$repo"
trap 'e2e_cleanup; cleanup' EXIT
TEST_NAME=deb
# The PATH that Debian gives a user (/etc/profile), where the command is found.
chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games HOME=/root DISPLAY="$display" \
  sh -c 'exec vexmoor' \
  >"$WORK/stdout" 2>"$WORK/stderr" &
GAME_PID=$!
find_window
FILES=$root/usr/share/games/vexmoor/file
expect_scene 10 "the title of the installed game" $(title_draws 0)
note "the title is on screen: $($IMG scene "$LAST_SHOT" "$FILES" $(title_draws 0))"
press Escape
expect_exit_code 0

# And apt takes it all away again.
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
  apt-get remove -y -qq vexmoor >>"$out/apt.log" 2>&1 || fail "apt-get remove vexmoor failed"
for f in /usr/games/vexmoor /usr/lib/games/vexmoor /usr/share/games/vexmoor /usr/share/applications/vexmoor.desktop \
         /usr/share/man/man6/vexmoor.6.gz; do
  [ ! -e "$root$f" ] || fail "$f is left after apt-get remove"
done
note "apt-get remove vexmoor leaves nothing of it"
note "PASS: installed with apt into a fresh $suite root, started from the menu's command, title shown, Escape exits 0"
