# Shared harness of the portable Linux build's tests (tests/linux/test_*.sh),
# each run as `bash test_x.sh <tarball> <repo-root> <scratch-folder> [args]`
# as root. Starts a private Xvfb on the host and the e2e harness
# (tests/e2e/lib.sh); play_in_root makes a throw-away view of a bare Debian
# root and unpacks the tarball into it.
#
# The bare roots (tools/linux/root.sh, cached) are debootstrap's minbase with
# the X client libraries alone, what any X desktop has: no SDL, no game
# library, no PulseAudio, PipeWire, ALSA or Wayland library, no OpenGL
# driver. The X server runs on the host: the program inside reaches it
# through its abstract socket (a chroot shares the host's network), so no X
# server is installed in the root either.
TARBALL=$(readlink -f "${1:?usage: test.sh <tarball> <repo-root> <scratch>}")
REPO=$(readlink -f "${2:?usage: test.sh <tarball> <repo-root> <scratch>}")
SCRATCH=$(readlink -m "${3:?usage: test.sh <tarball> <repo-root> <scratch>}")
shift 3
[ -f "$TARBALL" ] || { echo "FAIL: no tarball $TARBALL (tools/linux.sh makes it)" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "FAIL: the portable build's tests need root (chroot, mounts)" >&2; exit 1; }
BARE_PACKAGES=(libx11-6 libxext6 libxcursor1 libxi6 libxrandr2 libxss1)
VIEW=$SCRATCH/view

source "$REPO/tools/linux/overlay.sh"
overlay_leave "$SCRATCH"
mkdir -p "$SCRATCH"
export TMPDIR=$SCRATCH
# A private X server on a display that Xvfb itself picks free (-displayfd):
# these tests run side by side, and two of them looking for a free display at
# the same moment would take the same one.
source "$REPO/tools/xvfb.sh"
Xvfb -displayfd 5 -screen 0 1024x768x24 -noreset -nolisten tcp 5>"$SCRATCH/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$SCRATCH/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$SCRATCH/display")
source "$REPO/tests/e2e/lib.sh" /bin/true "$REPO"
trap 'e2e_cleanup; overlay_leave "$VIEW"; stop_xvfb' EXIT
[ "$DISPLAY" != : ] && xdpyinfo >/dev/null 2>&1 || fail "no private X server"

# Where a player would unpack it: a stick mounted read-only.
STICK=/media/stick
GAME=$STICK/Vexmoor

# play_in_root SUITE: a fresh view of the bare SUITE root with the tarball
# unpacked on the (read-only) stick and a player's home; sets ROOT_FS.
play_in_root() {
  local suite=$1 cached
  cached=$(bash "$REPO/tools/linux/root.sh" "$suite" "${BARE_PACKAGES[@]}" | tail -n 1) ||
    fail "no bare $suite root (tools/linux/root.sh)"
  overlay_enter "$cached/root" "$VIEW" || fail "cannot mount a view of $cached/root"
  ROOT_FS=$VIEW/root
  mkdir -p "$ROOT_FS$STICK" "$ROOT_FS/home/player"
  chown 1000:1000 "$ROOT_FS/home/player"
  tar -C "$ROOT_FS$STICK" -xzf "$TARBALL" || fail "cannot unpack $TARBALL"
  mount --bind "$ROOT_FS$STICK" "$ROOT_FS$STICK" && mount -o remount,bind,ro "$ROOT_FS$STICK" ||
    fail "cannot make the stick read-only"
  FILES=$ROOT_FS$GAME/file
}

# start_in_root [VAR=value...]: starts the launcher as the player (uid 1000)
# from / with a clean environment and waits for its window.
start_in_root() {
  : >"$WORK/stdout"; : >"$WORK/stderr"
  chroot --userspec=1000:1000 "$ROOT_FS" env -i PATH=/usr/bin:/bin HOME=/home/player \
    DISPLAY="$DISPLAY" "$@" "$GAME/vexmoor" >"$WORK/stdout" 2>"$WORK/stderr" &
  GAME_PID=$!
  find_window
}
