#!/usr/bin/env bash
# Makes a Debian root with debootstrap (minbase) and the named packages, from
# this machine's own apt sources, once: later runs print where it is. Roots are
# kept in ${XDG_CACHE_HOME:-~/.cache}/vexmoor/linux-roots (or
# $VEXMOOR_LINUX_ROOTS), one folder per suite and package list (and `layout`
# below, raised when the way a root is made changes); a folder counts only
# once its `complete` stamp is written (last); an interrupted debootstrap is
# started again, an interrupted install only repeated. Nothing ever
# runs inside a cached root but this script: users mount it read-only or copy it.
#
# Usage: tools/linux/root.sh SUITE [PACKAGE...]   (prints the root's path last; needs root)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../debian_source.sh"
suite=${1:?usage: root.sh SUITE [PACKAGE...]}
shift
packages=("$@")
[ "$(id -u)" -eq 0 ] || { echo "root.sh needs root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "debootstrap is missing: tools/setup.sh test installs it" >&2; exit 1; }

cache=${VEXMOOR_LINUX_ROOTS:-${XDG_CACHE_HOME:-$HOME/.cache}/vexmoor/linux-roots}
mkdir -p "$cache"
layout=1
key=$(echo "$layout $suite ${packages[*]}" | sha256sum | cut -c1-16)
dir=$cache/$suite-$key
exec 9>"$dir.lock"
flock 9   # one maker per root; a second caller waits and then finds it done
if [ -f "$dir/complete" ]; then
  echo "$dir"
  exit 0
fi

root=$dir/root
unmount_all() {
  local m
  for m in $(awk -v r="$root/" 'index($2, r) == 1 {print $2}' /proc/mounts | sort -r); do umount -l "$m"; done
}
unmount_all
trap unmount_all EXIT
mirror=$(debian_mirror)
security=$(debian_mirror debian-security)
if [ ! -f "$dir/bootstrapped" ]; then
  rm -rf --one-file-system "$dir"
  mkdir -p "$dir"
  echo "Making a Debian $suite root in $dir (once)" >&2
  nice debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$dir/debootstrap.log" 2>&1 ||
    { tail -n 20 "$dir/debootstrap.log" >&2; exit 1; }
  touch "$dir/bootstrapped"
fi
{ echo "deb $mirror $suite main"
  echo "deb $mirror $suite-updates main"
  echo "deb $security $suite-security main"; } > "$root/etc/apt/sources.list"
if [ ${#packages[@]} -gt 0 ]; then
  mount -t proc proc "$root/proc"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    sh -c 'apt-get update -qq && nice apt-get install -y -qq --no-install-recommends "$@" && apt-get clean' \
    _ "${packages[@]}" >"$dir/apt.log" 2>&1 || { tail -n 30 "$dir/apt.log" >&2; exit 1; }
  umount "$root/proc"
fi
chroot "$root" dpkg-query -W -f '${Package}=${Version}\n' > "$dir/packages"
touch "$dir/complete"
echo "$dir"
