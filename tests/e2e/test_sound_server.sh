# The game's sound through a real sound server: a PulseAudio server of the
# test's own (private runtime folder and socket, a null sink) and the game
# with no SDL_AUDIODRIVER, as on a desktop. Recordings of the sink's monitor
# show the title music at start, the shop's music in its place after Enter,
# the selection sound over it on a shop click, silence while the window is
# inactive and the shop's music again, from where it was, once it is back.
source "$(dirname "$0")/lib.sh"
use_shipped_files
unset SDL_AUDIODRIVER
SOUND="$PY $E2E_DIR/sound.py"

# The references: the game's own tunes, decoded.
mpg123 -q -w "$WORK/ref-title.wav" "$FILES/title.mp3" && mpg123 -q -w "$WORK/ref-shop.wav" "$FILES/subBGM.mp3" ||
  fail "could not decode the shipped music"

# --- the sound server ------------------------------------------------------------
# Its own HOME and runtime folder: nothing of the user's configuration, no
# autospawned or system server. -n loads no default script, only the modules
# named. Started by root it warns once but runs (no --system needed).
PULSE_DIR=$WORK/pulse
mkdir -m 700 "$PULSE_DIR"
export PULSE_SERVER=unix:$PULSE_DIR/native
PULSE_PID=""
stop_pulse() {
  if [ -n "$PULSE_PID" ]; then
    kill "$PULSE_PID" 2>/dev/null
    wait "$PULSE_PID" 2>/dev/null
  fi
}
trap 'e2e_cleanup; stop_pulse' EXIT
HOME=$PULSE_DIR XDG_RUNTIME_DIR=$PULSE_DIR XDG_CONFIG_HOME=$PULSE_DIR \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-level=error \
  -L "module-native-protocol-unix socket=$PULSE_DIR/native auth-anonymous=1" \
  -L "module-null-sink sink_name=vexmoor_test rate=44100 channels=2" >"$WORK/pulse.log" 2>&1 &
PULSE_PID=$!
for _ in $(seq 100); do
  pactl list short sinks 2>/dev/null | grep -q vexmoor_test && break
  kill -0 "$PULSE_PID" 2>/dev/null || fail "pulseaudio ended: $(cat "$WORK/pulse.log")"
  sleep 0.1
done
pactl list short sinks 2>/dev/null | grep -q vexmoor_test || fail "no null sink after 10 s"

# Records the sink's monitor for $2 seconds into $WORK/$1.raw; prints the
# path. Raw samples: a WAV header is written last, and a recorder stopped on
# a loaded machine may not get that far.
record() { # name seconds
  local f="$WORK/$1.raw"
  timeout "$2" parec -d vexmoor_test.monitor --rate=44100 --channels=2 --format=s16le \
    --raw >"$f" 2>/dev/null
  [ -s "$f" ] || fail "nothing recorded from the sink's monitor"
  echo "$f"
}
# The recording $1 must be the music $2 playing; prints where it starts in it.
expect_music() { # recording reference what
  local got
  got=$($SOUND match "$1" "$2") || fail "$3: not heard (match $got; level $($SOUND level "$1"))"
  echo "${got#* }"
}
# ... and not the music $2.
expect_not_music() { # recording reference what
  local got
  got=$($SOUND match "$1" "$2") && fail "$3 (match $got)"
}

start_game
expect_scene 5 "the title" $(title_draws 0)
rec=$(record title 3)
expect_music "$rec" "$WORK/ref-title.wav" "the title music" >/dev/null || exit 1
note "the title music plays at start (rms dB, peak: $($SOUND level "$rec"))"

press Return
expect_scene 5 "the shop" $(shop_draws 12000 0)
rec=$(record shop 3)
expect_music "$rec" "$WORK/ref-shop.wav" "the shop's music" >/dev/null || exit 1
expect_not_music "$rec" "$WORK/ref-title.wav" "the title music still plays in the shop"
$SOUND peak "$rec" 0.4 >/dev/null && fail "a peak over 0.4 with only the shop's music ($($SOUND level "$rec"))"
note "the shop's music replaces it (rms dB, peak: $($SOUND level "$rec"))"

# A click on buy one, in the middle of a recording.
move_to 300 100
record click 3 >/dev/null &
recorder=$!
# The click once the recorder has begun: a busy machine may start it late.
until [ -s "$WORK/click.raw" ] || ! kill -0 "$recorder" 2>/dev/null; do sleep 0.05; done
click_at 300 100
wait "$recorder"
rec=$WORK/click.raw
$SOUND peak "$rec" 0.45 >/dev/null || fail "no selection sound over the music on a shop click ($($SOUND level "$rec"))"
note "a shop click adds the selection sound (rms dB, peak: $($SOUND level "$rec"))"
move_to 320 470

# Another window takes the focus: silence until the game has it back.
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')"
deadline=$((SECONDS + 10))
until $SOUND silent "$(record wait-silence 0.5)" >/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the sound goes on while the window is inactive"
done
rec=$(record inactive 1.5)
$SOUND silent "$rec" >/dev/null || fail "sound while the window is inactive ($($SOUND level "$rec"))"
note "digital silence while the window is inactive"
xdotool windowfocus "$WID"
deadline=$((SECONDS + 10))
while $SOUND silent "$(record wait-sound 0.5)" >/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "no sound 10 s after the window was active again"
done
rec=$(record back 3)
at=$(expect_music "$rec" "$WORK/ref-shop.wav" "the shop's music once the window is active again") || exit 1
# Resumed, not started over: it had played for more than the 5 s recorded before.
$PY -c "import sys; sys.exit(0 if float('$at') > 4 else 1)" ||
  fail "the shop's music started over ($at s into it) instead of going on"
note "the shop's music back, $at s into it"

press Escape
expect_exit_code 0
note "PASS: title music, shop music, selection sound, silence while inactive, and back"
