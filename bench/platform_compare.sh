#!/usr/bin/env bash
# Runs the bare SDL2 program and the platform-based one in turn, each in a
# private Xvfb (software renderer, as on a machine without a GPU), with the
# game's asset set, and prints their figures side by side.
# With a second build directory (the code before a change), its platform
# runs too, interleaved, and its figures are printed beside.
# Usage: bench/platform_compare.sh [build dir] [seconds per run, default 60] [old build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-60}
old=""
[ -n "${3:-}" ] && old=$(cd "$3" && pwd)
assets=$root/file
for p in platform_bare platform_frame; do
  [ -x "$build/bench/$p" ] || { echo "build $p first (cmake --build $build --target $p)"; exit 1; }
done
[ -f "$assets/mainBGM.mp3" ] || { echo "no asset set in $assets"; exit 1; }

. "$(dirname "$0")/../tools/xvfb.sh"
start_xvfb 150 199
trap stop_xvfb EXIT

# BENCH_T0_NS is taken just before exec, so time to first frame includes
# loading the program and its libraries.
run() {
  local program=$1
  shift
  local dir=$build
  if [ "$program" = old_frame ]; then dir=$old; program=platform_frame; fi
  DISPLAY=$display python3 -c '
import os, sys, time
os.environ["BENCH_T0_NS"] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))
os.execv(sys.argv[1], sys.argv[1:])' "$dir/bench/$program" "$assets" "$seconds" "$@" 2>/dev/null
}

echo "Run length: $seconds s per program (60 s is the full measurement), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
# Start-up is a single short event and varies from launch to launch: take
# the median of several launches of each, alternating.
launches=9
starts_bare=()
starts_plat=()
starts_music=()
starts_old=()
first() { sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p'; }
for _ in $(seq $launches); do
  starts_bare+=("$(seconds=0.1 run platform_bare | first)")
  starts_plat+=("$(seconds=0.1 run platform_frame | first)")
  starts_music+=("$(seconds=0.1 SDL_AUDIODRIVER=dummy run platform_frame music | first)")
  [ -n "$old" ] && starts_old+=("$(seconds=0.1 run old_frame | first)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "time to first frame, median of $launches launches: bare $(median "${starts_bare[@]}") ms," \
     "platform $(median "${starts_plat[@]}") ms, platform with a (dummy) audio device $(median "${starts_music[@]}") ms"
echo "  bare:     ${starts_bare[*]}"
echo "  platform: ${starts_plat[*]}"
echo "  + audio:  ${starts_music[*]}"
[ -n "$old" ] && echo "  before:   ${starts_old[*]}"
bare=$(run platform_bare)
plat=$(run platform_frame)
before=""
[ -n "$old" ] && before=$(run old_frame)
# The platform again with SDL's dummy audio device (this machine may have
# none) and the stage music playing: the cost of loading, decoding and
# mixing sound.
music=$(SDL_AUDIODRIVER=dummy run platform_frame music)
echo "$bare"
echo "$plat"
echo "${music/platform/platform+music}"
python3 - "$bare" "$plat" "$music" "$(median "${starts_bare[@]}")" "$(median "${starts_plat[@]}")" \
  "$(median "${starts_music[@]}")" "$before" "$([ -n "$old" ] && median "${starts_old[@]}")" <<'PY'
import sys
def parse(line):
    return {k: v for k, v in (f.split("=", 1) for f in line.split()[1:])}
b, p, m = parse(sys.argv[1]), parse(sys.argv[2]), parse(sys.argv[3])
# Start-up: the medians of the separate launches, not the one long run.
b["first_frame_ms"], p["first_frame_ms"], m["first_frame_ms"] = sys.argv[4], sys.argv[5], sys.argv[6]
def num(d, k): return float(d[k])
rows = [
    ("time to first frame (ms, median)", "first_frame_ms", lambda bv, pv: f"{pv / bv:.2f}x (limit 1.3x)"),
    ("peak memory (MB)", "peak_rss_mb", lambda bv, pv: f"+{pv - bv:.1f} MB (limit +15 MB)"),
    ("CPU per frame (ms)", "cpu_ms_per_frame", lambda bv, pv: f"{pv / bv:.2f}x (limit 1.25x)"),
    ("frame interval mean (ms)", "interval_mean_ms", lambda bv, pv: f"{(pv - 1000 / 60) / (1000 / 60) * 100:+.3f}% of 16.667 (limit 0.05%)"),
    ("frame interval p99 (ms)", "interval_p99_ms", lambda bv, pv: "limit 17.5 ms"),
    ("frame interval max (ms)", "interval_max_ms", lambda bv, pv: ""),
]
o = parse(sys.argv[7]) if sys.argv[7] else None
if o:
    o["first_frame_ms"] = sys.argv[8]
print(f"{'':33}{'bare SDL2':>12}{'platform':>12}   platform vs limit" + ("                        before: platform, vs bare" if o else ""))
for name, key, judge in rows:
    bv, pv = num(b, key), num(p, key)
    line = f"{name:33}{bv:12.3f}{pv:12.3f}   {judge(bv, pv)}"
    if o:
        line = f"{line:80}{num(o, key):10.3f}   {judge(bv, num(o, key))}"
    print(line)
print(f"renderer: bare {b['renderer']}, platform {p['renderer']}; frames: {b['frames']} / {p['frames']}")
print(f"with a (dummy) audio device and the stage music playing: first frame {num(m, 'first_frame_ms'):.1f} ms, "
      f"peak memory {num(m, 'peak_rss_mb'):.1f} MB (+{num(m, 'peak_rss_mb') - num(b, 'peak_rss_mb'):.1f} MB over bare), "
      f"CPU per frame {num(m, 'cpu_ms_per_frame'):.3f} ms ({num(m, 'cpu_ms_per_frame') / num(b, 'cpu_ms_per_frame'):.2f}x bare)")
PY
