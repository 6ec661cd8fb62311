#!/usr/bin/env bash
# Two builds of the real program side by side in one run, each under its own
# private Xvfb with the shipped file/: every screen's CPU share (software
# renderer, as on a machine without a GPU) and the frame pacing where a screen
# lasts, then the same course under SDL's opengl and opengles2 render drivers;
# screenshots of each deterministic screen compared pixel for pixel between
# the builds and between the drivers. Start-up and peak memory: with a build
# directory holding bench/platform_frame, bench/platform_compare.sh runs too.
#
# Usage: bench/screens_compare.sh <new build dir> <old build dir> [seconds per screen (10)]
#   (e.g. the old build from `git worktree add /tmp/old <commit>` and
#    `cmake -S /tmp/old -B /tmp/old/build -DVEXMOOR_TESTS=OFF && cmake --build /tmp/old/build -j2`)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
new=$(cd "$1" && pwd)
old=$(cd "$2" && pwd)
secs=${3:-10}
out=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-screens.XXXXXX")
BENCH_DIR=$root/bench

# One course through the screens: course <label> <binary> <render driver> <seconds>.
# Writes $out/<label>/<screen>.png and $out/<label>/figures. A course that
# loses its way (a key held too long on a loaded machine) is run again.
course() {
  local label=$1 binary=$2 driver=$3 s=$4
  mkdir -p "$out/$label"
  local attempt
  for attempt in 1 2 3; do
    one_course "$@" && return
    echo "course $label, attempt $attempt failed: $(grep FAIL "$out/$label/log" | head -1)"
  done
}

one_course() {
  local label=$1 binary=$2 driver=$3 s=$4
  (
    . "$root/tools/xvfb.sh"
    start_xvfb 341 390
    export DISPLAY=$display
    [ "$driver" = software ] && unset SDL_RENDER_DRIVER || export SDL_RENDER_DRIVER=$driver
    source "$root/tests/e2e/lib.sh" "$binary" "$root"
    TEST_NAME=$label
    trap 'e2e_cleanup; kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null' EXIT
    figures=$out/$label/figures
    : >"$figures"
    ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
    keep() { cp "$LAST_SHOT" "$out/$label/$1.png"; }
    # CPU share of the game over s seconds (and the pacing with "pacing").
    cpu() { # screen seconds [pacing]
      local g0 t0 g1 t1 p=""
      g0=$(ticks "$GAME_PID"); t0=$(date +%s%N)
      if [ "${3:-}" = pacing ]; then
        p=$($PY "$BENCH_DIR/frame_intervals.py" "$WID" "$2" "$1" |
            sed -n 's/.*mean \([0-9.]*\) p50.* p99 \([0-9.]*\) max.*/\1 \2/p')
      else
        sleep "$2"
      fi
      g1=$(ticks "$GAME_PID"); t1=$(date +%s%N)
      awk -v g=$((g1 - g0)) -v hz="$(getconf CLK_TCK)" -v ns=$((t1 - t0)) -v l="$1" -v p="$p" \
        'BEGIN { printf "%s %.1f %s\n", l, 100 * g / hz / (ns / 1e9), p }' >>"$figures"
    }
    t0=$(date +%s%N)
    use_shipped_files
    start_game
    expect_scene 5 "the title" $(title_draws 0)
    echo "startup_ms $(( ($(date +%s%N) - t0) / 1000000 ))" >>"$figures"
    keep title
    cpu title "$s" pacing
    click_at 300 220 0.05
    expect_scene 3 "the tutorial" tutorial.png@320,240,5
    keep tutorial
    cpu tutorial "$s"
    press space
    expect_scene 3 "the shop" $(shop_draws 12000 0)
    keep shop
    cpu shop "$s" pacing
    move_to 530 430
    wait_for 3 red 390 350 640 395 40 || fail "no hint"
    keep shop_hint
    move_to 320 470
    click_at 100 250 0.05
    move_to 320 470
    wait_for 3 digits "$FILES" 40 565 250 5 && wait_for 3 digits "$FILES" 0 165 250 5 ||
      fail "buy all did not give 0 money and 40 s"
    expect_scene 3 "the shop after buy-all" $(shop_draws 0 40)
    keep shop_buy_all
    press Return
    expect_scene 3 "the controls screen" sousa.png@320,240,5
    keep controls
    cpu controls "$s"
    press Return
    # The stage start lasts 60 frames: one screenshot, and the CPU over 0.6 s.
    expect_scene 2 "the stage start" stage_start.png@320,240,5 number.png:1:10:8:16@460,120,8
    keep stage_start
    cpu stage_start 0.6
    expect_sprites 3 "the play HUD" stage.png@80,35,3
    # The rocket held at its bottom bound, below nearly every rock: each
    # rock hit would slow the world down and could cost the stage.
    keydown Down
    local ps=$((s < 15 ? s : 15))   # stage 1 ends by distance after about 19 s
    cpu play "$ps" pacing
    keyup Down
    expect_scene 30 "the stage success" back.png@320,240,5 success.png@320,240,5
    keep stage_success
    cpu stage_success 0.5
    expect_scene 3 "the buy notice" back.png@320,240,5 Buy.png@320,240,5
    keep buy_notice
    cpu buy_notice 0.5
    echo "peak_rss_mb $(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$GAME_PID/status")" >>"$figures"
    press Escape
    expect_exit_code 0
    # Again from the title: one second bought, the stage lost on time.
    start_game
    expect_scene 5 "the title" $(title_draws 0)
    enter_shop
    click_at 300 100 0.05; move_to 320 470
    wait_for 3 digits "$FILES" 1 565 250 5 || fail "could not buy one second"
    press Return
    expect_scene 3 "the controls screen" sousa.png@320,240,5
    press Return
    expect_scene 15 "the failed screen" Failed....png@320,240,5 retry.png@320,240,5 Quit.png@320,240,5
    keep failed
    cpu failed "$s"
    press Escape
    expect_exit_code 0
  ) >"$out/$label/log" 2>&1
}

echo "Screens of two builds, $secs s per screen; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "  new: $new/vexmoor"
echo "  old: $old/vexmoor"
# Software renderer, measured: the two builds in turn, twice each.
course new-software "$new/vexmoor" software "$secs"
course old-software "$old/vexmoor" software "$secs"
for driver in opengl opengles2; do
  course "new-$driver" "$new/vexmoor" "$driver" 1
  course "old-$driver" "$old/vexmoor" "$driver" 1
done

/usr/bin/python3 - "$out" <<'PY'
import os, sys
from PIL import Image, ImageChops
out = sys.argv[1]
def figures(label):
    f = {}
    try:
        for line in open(f"{out}/{label}/figures"):
            p = line.split()
            f[p[0]] = p[1:]
    except OSError:
        pass
    return f
new, old = figures("new-software"), figures("old-software")
limits = {"title": 10, "play": 8}
print(f"\n{'CPU share, % of one core':28}{'old':>8}{'new':>8}{'new/old':>9}   goal")
for screen in ["title", "tutorial", "shop", "controls", "stage_start", "play", "stage_success", "buy_notice", "failed"]:
    if screen in new and screen in old:
        o, n = float(old[screen][0]), float(new[screen][0])
        print(f"{screen:28}{o:8.1f}{n:8.1f}{(n / o if o else 0):9.2f}   <= {limits.get(screen, 10)}%")
print(f"\n{'frame interval (ms)':28}{'old mean':>9}{'old p99':>9}{'new mean':>9}{'new p99':>9}")
for screen in ["title", "shop", "play"]:
    if screen in new and screen in old and len(new[screen]) == 3 and len(old[screen]) == 3:
        print(f"{screen:28}{old[screen][1]:>9}{old[screen][2]:>9}{new[screen][1]:>9}{new[screen][2]:>9}")
for key, name in [("startup_ms", "launch to the title on screen (ms)"), ("peak_rss_mb", "peak memory (MB)")]:
    if key in new and key in old:
        print(f"{name:40}old {old[key][0]:>7}   new {new[key][0]:>7}")
print("\nScreenshots compared pixel for pixel (reference: old build, software renderer):")
ref = f"{out}/old-software"
labels = sorted(d for d in os.listdir(out) if os.path.isdir(f"{out}/{d}"))
bad = 0
for shot in sorted(p for p in os.listdir(ref) if p.endswith(".png")):
    a = Image.open(f"{ref}/{shot}").convert("RGB")
    row = []
    for label in labels:
        if label == "old-software":
            continue
        path = f"{out}/{label}/{shot}"
        if not os.path.exists(path):
            row.append(f"{label}: missing")
            bad += 1
            continue
        diff = ImageChops.difference(a, Image.open(path).convert("RGB"))
        n = sum(1 for p in diff.getdata() if p != (0, 0, 0))
        bad += n > 0
        row.append(f"{label}: {'same' if n == 0 else f'{n} pixels differ'}")
    print(f"  {shot[:-4]:14} " + "; ".join(row))
print("all screenshots identical" if bad == 0 else f"{bad} differences", f"(screenshots in {out})")
PY

# Start-up to the first frame and peak memory against the bare SDL2 program,
# both builds interleaved in one run (needs bench/platform_frame and
# platform_bare built in each).
if [ -x "$new/bench/platform_frame" ] && [ -x "$new/bench/platform_bare" ] && [ -x "$old/bench/platform_frame" ]; then
  echo
  echo "bench/platform_compare.sh (10 s per run), the platform now and before:"
  bash "$root/bench/platform_compare.sh" "$new" 10 "$old" | sed -n '/^time to first frame, median/,$p'
fi
