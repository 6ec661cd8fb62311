# The Windows program's sound under Wine through SDL's disk audio driver,
# which writes what the game mixes to a file as a sound card would play it
# (32-bit float stereo at 44.1 kHz, in real time): the title music at
# start, and on a shop click the selection sound (選択音.mp3) over the shop's
# music, as tests/e2e/test_sound_server.sh hears them on Linux.
source "$(dirname "$0")/wine_lib.sh"
use_shipped_files
SOUND="$PY $E2E_DIR/sound.py"
mpg123 -q -w "$WORK/ref-title.wav" "$FILES/title.mp3" || fail "could not decode the shipped music"

OUT=$WORK/mixed.f32
wine_runner "$BOX/disk" "$WIN_EXE" SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$OUT"
VEXMOOR=$BOX/disk
written() { stat -c %s "$OUT" 2>/dev/null || echo 0; }
# The output written from byte $2 to byte $3, as the 16-bit WAV $WORK/$1.wav.
cut_out() { # name from to
  local f=$WORK/$1.wav
  dd if="$OUT" iflag=skip_bytes,count_bytes skip="$2" count=$(($3 - $2)) bs=64K status=none |
    sox -t raw -r 44100 -e floating-point -b 32 -c 2 - -b 16 "$f" 2>/dev/null || fail "sox could not read the output"
}
# Waits until $1 more seconds of sound than byte $2 have been written; sets b.
after_seconds() { # seconds from
  b=$(($2 + $1 * 44100 * 8))
  local i
  for i in $(seq 300); do
    [ "$(written)" -ge "$b" ] && return
    sleep 0.1
  done
  fail "no more sound written for 30 s"
}

start_wine_game
expect_scene 15 "the title" $(title_draws 0)
a=$(written)
after_seconds 3 "$a"
cut_out title "$a" "$b"; rec=$WORK/title.wav
got=$($SOUND match "$rec" "$WORK/ref-title.wav") || fail "the title music is not in the output (match $got; level $($SOUND level "$rec"))"
note "the title music reaches the output (match ${got% *}; rms dB, peak: $($SOUND level "$rec"))"

press Return
expect_scene 5 "the shop" $(shop_draws 12000 0)
move_to 300 100
a=$(written)
after_seconds 1 "$a"
cut_out shop "$a" "$b"; rec=$WORK/shop.wav
$SOUND peak "$rec" 0.4 >/dev/null && fail "a peak over 0.4 with only the shop's music ($($SOUND level "$rec"))"
a=$(written)
click_at 300 100
# Seconds more than the sound lasts: on a busy machine the frame that takes
# the click can come a second or two after it.
after_seconds 5 "$a"
cut_out click "$a" "$b"; rec=$WORK/click.wav
$SOUND peak "$rec" 0.45 >/dev/null || fail "no selection sound on a shop click ($($SOUND level "$rec"))"
note "a shop click adds the selection sound (rms dB, peak: $($SOUND level "$rec"))"
press Escape
expect_exit_code 0 30
note "PASS: title music and the shop click's sound through SDL's disk audio driver"
