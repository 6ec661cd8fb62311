# Sourced: writable throw-away views of a cached Debian root (tools/linux/root.sh).
#
# overlay_enter ROOT DIR   mounts an overlay of ROOT at DIR/root (changes go to
#                          DIR/upper: the cached root is never written) with
#                          /proc and /dev/null, /dev/zero, /dev/urandom
# overlay_bind DIR SOURCE PATH [ro]
#                          shows the host folder SOURCE at PATH inside it
# overlay_leave DIR        unmounts whatever is mounted below DIR, then removes
#                          DIR without ever crossing into another file system
overlay_enter() {
  local lower=$1 dir=$2 d
  overlay_leave "$dir"
  mkdir -p "$dir/upper" "$dir/work" "$dir/root"
  mount -t overlay overlay -o "lowerdir=$lower,upperdir=$dir/upper,workdir=$dir/work" "$dir/root"
  mount -t proc proc "$dir/root/proc"
  for d in null zero urandom; do
    [ -e "$dir/root/dev/$d" ] || touch "$dir/root/dev/$d"
    mount --bind "/dev/$d" "$dir/root/dev/$d"
  done
}

overlay_bind() {
  local dir=$1 source=$2 path=$3
  mkdir -p "$dir/root$path"
  mount --bind "$source" "$dir/root$path"
  [ "${4:-}" != ro ] || mount -o remount,bind,ro "$dir/root$path"
}

overlay_leave() {
  local dir m
  dir=$(readlink -m "$1")
  for m in $(awk -v r="$dir/" 'index($2, r) == 1 {print $2}' /proc/mounts | sort -r); do umount -l "$m"; done
  rm -rf --one-file-system "$dir"
}
