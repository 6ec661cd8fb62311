# The soak: random keys and clicks over every screen for a while, the
# program's resident memory sampled each second from /proc. Fails on a crash
# (the program ending by itself), a hang (no CPU time used for 10 s, or no
# exit within 5 s of Escape at the end), or memory growth after the warm-up.
# Run as: bash soak.sh <vexmoor-binary> <repo-root> [seconds (600)]
# (tools/soak.sh runs it under its own Xvfb; test_soak.sh for one minute.)
source "$(dirname "$0")/lib.sh"
TEST_NAME=soak
SECONDS_TO_RUN=${3:-600}
# Memory may settle during the first minute (or third of a short run); after
# that it must not grow by more than this.
WARMUP=$((SECONDS_TO_RUN >= 180 ? 60 : SECONDS_TO_RUN / 3))
GROWTH_LIMIT_KB=${SOAK_GROWTH_LIMIT_KB:-2048}
SEED=${SOAK_SEED:-$(( $(date +%s) % 32768 ))}
RANDOM=$SEED

use_shipped_files
start_game
declare -A SEEN=()
expect_scene 5 "the title" $(title_draws 0)
SEEN[title]=1
note "soak of ${SECONDS_TO_RUN} s, seed $SEED, warm-up ${WARMUP} s, growth limit ${GROWTH_LIMIT_KB} kB"

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$GAME_PID/status" 2>/dev/null; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat" 2>/dev/null; }
alive() {
  game_running && return 0
  local rc=0; wait "$GAME_PID" || rc=$?; GAME_PID=""
  fail "the program ended by itself (exit code $rc) after $((SECONDS - t0)) s; seed $SEED"
}

# A random point away from the quit buttons of the title and failed screens.
random_point() {
  local x y
  while :; do
    x=$((RANDOM % 640)); y=$((RANDOM % 480))
    if [ $x -lt 240 ] || [ $x -gt 380 ] || [ $y -lt 345 ] || [ $y -gt 425 ]; then break; fi
  done
  echo "$x $y"
}
# The soak never clicks where the title's or the failed screen's quit button
# lies: the game would end as asked, which is no fault.
eval "$(declare -f click_at | sed '1s/click_at/lib_click_at/')"
click_at() {
  if [ "$1" -gt 240 ] && [ "$1" -lt 380 ] && [ "$2" -gt 345 ] && [ "$2" -lt 425 ]; then
    fail "soak driver bug: click at ($1, $2) on a quit button"
  fi
  lib_click_at "$@"
}
ARROWS=(Left Right Up Down)
steer() { # seconds: one or two arrows held together
  local a=${ARROWS[RANDOM % 4]} b=${ARROWS[RANDOM % 4]}
  xdotool keydown "$a" keydown "$b"; sleep "$1"; xdotool keyup "$a" keyup "$b"
}
random_click() { local p; p=$(random_point); click_at ${p% *} ${p#* } "0.0$((RANDOM % 9 + 1))"; }
# Anything at all: keys, clicks on every button of every screen (but quit),
# arrows, mouse moves.
any_action() {
  local r=$((RANDOM % 100)) p
  if [ $r -lt 14 ]; then press Return 0.08
  elif [ $r -lt 18 ]; then press space 0.08
  elif [ $r -lt 40 ]; then steer "0.$((RANDOM % 7 + 1))"
  elif [ $r -lt 50 ]; then click_at $((20 + RANDOM % 190)) $((210 + RANDOM % 75)) 0.06   # buy all
  elif [ $r -lt 62 ]; then click_at $((210 + RANDOM % 215)) $((50 + RANDOM % 95)) 0.06  # buy one
  elif [ $r -lt 66 ]; then  # sell one, on the part away from the quit buttons
    if [ $((RANDOM % 2)) = 0 ]; then click_at $((210 + RANDOM % 28)) $((340 + RANDOM % 95)) 0.06
    else click_at $((384 + RANDOM % 42)) $((340 + RANDOM % 95)) 0.06; fi
  elif [ $r -lt 68 ]; then click_at $((425 + RANDOM % 195)) $((210 + RANDOM % 75)) 0.06 # sell all
  elif [ $r -lt 74 ]; then click_at $((445 + RANDOM % 180)) $((400 + RANDOM % 60)) 0.06 # start
  elif [ $r -lt 80 ]; then click_at $((235 + RANDOM % 145)) $((195 + RANDOM % 45)) "0.0$((RANDOM % 9 + 1))" # title start
  elif [ $r -lt 92 ]; then random_click
  elif [ $r -lt 97 ]; then p=$(random_point); move_to ${p% *} ${p#* }; sleep 0.1
  else sleep 0.3
  fi
}
# Mostly what moves the run on from the screen on view, so that every screen
# comes round again and again; sometimes anything at all.
act_on() { # screen
  [ $((RANDOM % 100)) -lt 20 ] && { any_action; return; }
  case $1 in
    title|tutorial|controls|failed)
      case $((RANDOM % 4)) in
        0) press Return 0.08 ;; 1) press space 0.08 ;;
        2) [ "$1" = failed ] && click_at $((245 + RANDOM % 120)) $((245 + RANDOM % 50)) 0.06 ||
             click_at $((235 + RANDOM % 145)) $((195 + RANDOM % 45)) "0.0$((RANDOM % 9 + 1))" ;;
        3) random_click ;;
      esac ;;
    shop)
      # A few trades, then a start: a short stage (lost on time) or a long one.
      local i
      for i in $(seq $((RANDOM % 4))); do any_action; done
      if [ $((RANDOM % 2)) = 0 ]; then
        click_at $((425 + RANDOM % 195)) $((210 + RANDOM % 75)) 0.06            # sell all
        for i in $(seq $((1 + RANDOM % 4))); do click_at $((210 + RANDOM % 215)) $((50 + RANDOM % 95)) 0.05; done
      else
        click_at $((20 + RANDOM % 190)) $((210 + RANDOM % 75)) 0.06             # buy all
      fi
      case $((RANDOM % 3)) in
        0) press Return 0.08 ;; 1) press space 0.08 ;; 2) click_at $((445 + RANDOM % 180)) $((400 + RANDOM % 60)) 0.06 ;;
      esac ;;
    game-clear) random_click ;;
    play) steer "0.$((RANDOM % 9 + 1))" ;;
    *) any_action ;;
  esac
}

# Resident memory once a second, from a sampler of its own, on the tick of a
# clock so that the samples do not drift.
t0=$SECONDS
( next=$(date +%s%N)
  while kill -0 "$GAME_PID" 2>/dev/null; do
    echo "$((SECONDS - t0)) $(rss_kb)"
    next=$((next + 1000000000)); wait_ns=$((next - $(date +%s%N)))
    [ $wait_ns -gt 0 ] && sleep "$((wait_ns / 1000000000)).$(printf '%09d' $((wait_ns % 1000000000)))"
  done ) >"$WORK/rss.txt" 2>/dev/null &
sampler=$!
last_cpu=$(cpu_ticks); last_cpu_t=$SECONDS
looks=0
while [ $((SECONDS - t0)) -lt "$SECONDS_TO_RUN" ]; do
  alive
  if [ $((SECONDS - last_cpu_t)) -ge 10 ]; then
    c=$(cpu_ticks)
    [ "$c" -gt "$last_cpu" ] || fail "no CPU time used for 10 s: the program hangs (seed $SEED)"
    last_cpu=$c; last_cpu_t=$SECONDS
  fi
  s=$($IMG classify "$(shot look)" "$FILES")
  [ "$s" = other ] && [ "${SEEN[other]:-0}" -lt 5 ] && cp "$WORK/look.png" "$WORK/other-${SEEN[other]:-0}.png"
  SEEN[$s]=$(( ${SEEN[$s]:-0} + 1 )); looks=$((looks + 1))
  act_on "$s"
done
alive
ticks=$(cpu_ticks)
kill "$sampler" 2>/dev/null; wait "$sampler" 2>/dev/null

# Held longer than the longest pause (300 ms), in which a key is not seen.
press Escape 0.8
expect_exit_code 0 5

# The figures.
[ -n "${SOAK_RSS_OUT:-}" ] && cp "$WORK/rss.txt" "$SOAK_RSS_OUT"
read -r n first at_warm max_after last slope < <(awk -v w="$WARMUP" '
  NR == 1 { first = $2 }
  $1 <= w { at_warm = $2 }
  $1 >= w { if ($2 > max) max = $2; n2++; sx += $1; sy += $2; sxx += $1 * $1; sxy += $1 * $2 }
  { last = $2; n++ }
  END { d = n2 * sxx - sx * sx; slope = d > 0 ? (n2 * sxy - sx * sy) / d * 60 : 0
        printf "%d %d %d %d %d %.1f\n", n, first, at_warm, max, last, slope }' "$WORK/rss.txt")
growth=$((max_after - at_warm))
hz=$(getconf CLK_TCK)
screens=$(for k in "${!SEEN[@]}"; do echo "$k:${SEEN[$k]}"; done | sort | tr '\n' ' ')
echo "soak: ${SECONDS_TO_RUN} s, seed $SEED, $n RSS samples"
echo "soak: RSS first ${first} kB, at ${WARMUP} s ${at_warm} kB, max after ${max_after} kB, last ${last} kB"
echo "soak: growth after warm-up ${growth} kB (limit ${GROWTH_LIMIT_KB} kB), trend after warm-up ${slope} kB/min"
echo "soak: CPU time $((ticks * 100 / hz / 100)).$(printf '%02d' $((ticks * 100 / hz % 100))) s over $((SECONDS - t0)) s"
echo "soak: screens seen ($looks looks, one before each action): $screens"
[ "$n" -ge $((SECONDS_TO_RUN - 5)) ] || fail "only $n memory samples in ${SECONDS_TO_RUN} s"
[ "$growth" -le "$GROWTH_LIMIT_KB" ] || fail "resident memory grew by ${growth} kB after the warm-up"
# A long soak must have come round every screen that random play reaches
# (the game-clear screen needs five stages flown well; it is counted if seen).
required="title shop play"
[ "$SECONDS_TO_RUN" -ge 300 ] && required="title tutorial shop controls stage-start play failed stage-success buy-notice"
for s in $required; do
  [ -n "${SEEN[$s]:-}" ] || fail "the soak never reached the $s screen (seed $SEED)"
done
note "PASS: no crash, no hang, no growth; Escape at the end -> exit code 0"
