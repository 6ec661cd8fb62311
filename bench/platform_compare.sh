#!/usr/bin/env bash
# Runs the bare SDL2 program and the platform-based one in turn, each in a
# private Xvfb (software renderer, as on a machine without a GPU), with the
# game's asset set, and prints their figures side by side.
# Usage: bench/platform_compare.sh [build dir] [seconds per run, default 60]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-60}
assets=$root/file
for p in platform_bare platform_frame; do
  [ -x "$build/bench/$p" ] || { echo "build $p first (cmake --build $build --target $p)"; exit 1; }
done
[ -f "$assets/mainBGM.mp3" ] || { echo "no asset set in $assets"; exit 1; }

display=""
for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

# BENCH_T0_NS is taken just before exec, so time to first frame includes
# loading the program and its libraries.
run() {
  DISPLAY=$display python3 -c '
import os, sys, time
os.environ["BENCH_T0_NS"] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))
os.execv(sys.argv[1], sys.argv[1:])' "$build/bench/$1" "$assets" "$seconds" 2>/dev/null
}

echo "Run length: $seconds s per program (60 s is the full measurement), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
bare=$(run platform_bare)
plat=$(run platform_frame)
echo "$bare"
echo "$plat"
python3 - "$bare" "$plat" <<'PY'
import sys
def parse(line):
    return {k: v for k, v in (f.split("=", 1) for f in line.split()[1:])}
b, p = parse(sys.argv[1]), parse(sys.argv[2])
def num(d, k): return float(d[k])
rows = [
    ("time to first frame (ms)", "first_frame_ms", lambda bv, pv: f"{pv / bv:.2f}x (limit 1.3x)"),
    ("peak memory (MB)", "peak_rss_mb", lambda bv, pv: f"+{pv - bv:.1f} MB (limit +15 MB)"),
    ("CPU per frame (ms)", "cpu_ms_per_frame", lambda bv, pv: f"{pv / bv:.2f}x (limit 1.25x)"),
    ("frame interval mean (ms)", "interval_mean_ms", lambda bv, pv: f"{(pv - 1000 / 60) / (1000 / 60) * 100:+.3f}% of 16.667 (limit 0.05%)"),
    ("frame interval p99 (ms)", "interval_p99_ms", lambda bv, pv: "limit 17.5 ms"),
    ("frame interval max (ms)", "interval_max_ms", lambda bv, pv: ""),
]
print(f"{'':28}{'bare SDL2':>12}{'platform':>12}   platform vs limit")
for name, key, judge in rows:
    bv, pv = num(b, key), num(p, key)
    print(f"{name:28}{bv:12.3f}{pv:12.3f}   {judge(bv, pv)}")
print(f"renderer: bare {b['renderer']}, platform {p['renderer']}; frames: {b['frames']} / {p['frames']}")
PY
