# The portable build in a bare Debian root of the given suite (bullseye: the
# oldest glibc it claims; trixie: the newest): unpacked on a read-only stick,
# started by its launcher as a player from another folder, it first starts
# with no sound library at all on the system (the title, Escape, exit code 0),
# then plays a whole run by keyboard with SDL's disk audio driver, whose file
# must hold sound.
# Run as: bash test_play.sh <tarball> <repo-root> <scratch> <suite>
source "$(dirname "$0")/lib.sh"
suite=${1:?suite}
TEST_NAME=linux_play_$suite
play_in_root "$suite"
note "Debian $(cat "$ROOT_FS/etc/debian_version"), $(chroot "$ROOT_FS" ldd --version | head -n 1)"

# Nothing of the game's libraries, nor of any sound system or Wayland, is there.
libs=$(chroot "$ROOT_FS" sh -c 'ls /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu 2>/dev/null' | sort -u)
for lib in libSDL2 libmpg123 libfreetype libpulse libpipewire libasound libwayland-client libGL libEGL; do
  ! grep -q "^$lib" <<<"$libs" || fail "the bare root has $lib: $(grep "^$lib" <<<"$libs" | head -n 1)"
done
# The program's libraries as the root's loader finds them: none missing,
# libmpg123 from the stick.
ldd_out=$(chroot "$ROOT_FS" ldd "$GAME/lib/vexmoor") || fail "ldd failed: $ldd_out"
! grep -q "not found" <<<"$ldd_out" || fail "libraries not found: $(grep 'not found' <<<"$ldd_out" | tr '\n' ' ')"
grep -q "libmpg123.so.0 => $GAME/lib/libmpg123.so.0" <<<"$ldd_out" ||
  fail "libmpg123 is not the one beside the program: $(grep mpg123 <<<"$ldd_out")"
note "no SDL, sound or Wayland library in the root; the program's libraries: $(awk '{print $1}' <<<"$ldd_out" | tr '\n' ' ')"

# No sound system at all: the game still starts, silent.
xdotool mousemove 0 0
start_in_root
expect_scene 15 "the title with no sound library on the system" $(title_draws 0)
press Escape
expect_exit_code 0
grep -q "playing without sound" "$WORK/stderr" ||
  fail "no word of playing without sound, though the root has no sound library: $(head -c 300 "$WORK/stderr")"
note "started with no sound library: $(grep -m 1 "playing without sound" "$WORK/stderr")"

# A whole run by keyboard, the sound written by SDL's disk driver.
xdotool mousemove 0 0
start_in_root SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/home/player/sound.raw
source "$E2E_DIR/keyboard_run.sh"
sound=$ROOT_FS/home/player/sound.raw
[ -s "$sound" ] || fail "no sound written through SDL's disk driver"
$PY - "$sound" <<'PY' || fail "the sound written through SDL's disk driver is silence"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if data.count(0) < len(data) * 0.99 else 1)
PY
note "sound: $(stat -c %s "$sound") bytes through the disk driver, not silence"
note "PASS: the portable build plays in a bare Debian $suite root"
